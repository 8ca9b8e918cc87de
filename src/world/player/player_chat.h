#pragma once
// PlayerChat: the chat part of every player object, a networked class of its own on the player's net id.
// Its client side parses what the local player typed and sends one command; its server side checks the
// length and forwards the text to the right players with target or broadcast calls; the receiving clients
// add a line to their world's ChatInbox, which the chat window takes. Info lines are the sixth channel:
// the game's own lines to one player (Player::Info).
//
// Channels: local (every observer of the speaker), all (every online player, for carriers of
// `allChatRequiredItem`), party, guild (the members online, from the player's party and guild records),
// whisper (one online player, by the exact name). Every argument of a command is untrusted: a message over
// `maxLength` characters is dropped, a name that is not exactly an online player's does nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "content/definition.h"
#include "content/scriptable_item.h"
#include "world/chat_message.h"

namespace dm {

class Player;
class WorldObject;

// One channel: the prefix typed for it, the identifiers shown after the sender's name on lines the player
// sent and received, and the style of its lines.
struct ChannelInfo {
    std::string command;
    std::string identifierOut;
    std::string identifierIn;
    std::string textTemplate;
};

// The command a submitted line becomes, and how the client sends it (its one command path); the name is
// empty but for a whisper.
enum class ChatCommand : uint8_t { Local, All, Party, Guild, Whisper };
using ChatCommandPath =
    std::function<void(ChatCommand command, const std::string& playerName, const std::string& message)>;

// The authored chat settings of a character class ("chat" in its template).
struct PlayerChatSettings {
    // Carrying one lets a player use all chat; unset: nobody can.
    DefinitionRef<ScriptableItem> allChatRequiredItem;
    int32_t maxLength = 70;  // characters (code points)
};

class PlayerChat {
public:
    // The class name of its hook lists and its networked class.
    static constexpr char kClassName[] = "PlayerChat";
    static constexpr int32_t kDefaultMaxLength = 70;

    explicit PlayerChat(Player& owner) : player(owner) {}
    PlayerChat(const PlayerChat&) = delete;
    PlayerChat& operator=(const PlayerChat&) = delete;

    // The commands and calls of this class run on the chat of the player object they were made on.
    static PlayerChat* RemoteReceiverOf(WorldObject& object);

    ChannelInfo whisper{"/w", "(TO)", "(FROM)", "whisper"};
    ChannelInfo local{"", "", "", "local"};
    ChannelInfo party{"/p", "(Party)", "(Party)", "party"};
    ChannelInfo guild{"/g", "(Guild)", "(Guild)", "guild"};
    ChannelInfo info{"", "(Info)", "(Info)", "info"};
    ChannelInfo all{"/a", "(All)", "(All)", "all"};
    DefinitionRef<ScriptableItem> allChatRequiredItem;
    int32_t maxLength = kDefaultMaxLength;
    Player& player;

    void ApplySettings(const PlayerChatSettings& settings);

    // ---- parsing (pure) ----
    // The rest of `msg` after `command` and one blank; "" when msg does not start so.
    static std::string ParseGeneral(const std::string& command, const std::string& msg);
    // The name and the message of "/w NAME MESSAGE"; both "" when either is missing.
    static std::pair<std::string, std::string> ParsePM(const std::string& command, const std::string& pm);

    // ---- client side ----
    // Sends what the local player typed on its channel and returns the text to leave in the input: the
    // channel's prefix after a party, guild, all or whisper line (with the name), "" otherwise. Then runs
    // the "OnSubmit_" hooks of PlayerChat with the text.
    std::string OnSubmit(const std::string& text, const ChatCommandPath& send);
    // The local player's object started on its client: the five welcome lines, then the
    // "OnLocalPlayerStarted_" hooks of PlayerChat.
    void OnStartLocalPlayer();
    // An info line on this client only.
    void AddMsgInfo(const std::string& message);
    // Whether a non-empty inventory slot holds `allChatRequiredItem`; the server asks its own copy.
    bool CarriesAllChatItem() const;
    // The name of `allChatRequiredItem` as players read it.
    std::string AllChatItemName() const;

    // ---- commands; every argument is untrusted ----
    void CmdMsgLocal(const std::string& message);
    void CmdMsgAll(const std::string& message);
    void CmdMsgParty(const std::string& message);
    void CmdMsgGuild(const std::string& message);
    void CmdMsgWhisper(const std::string& playerName, const std::string& message);

    // ---- calls, each adding one line on the receiving client ----
    void RpcMsgLocal(const std::string& sender, const std::string& message);
    void TargetMsgGlobal(const std::string& sender, const std::string& message);
    void TargetMsgParty(const std::string& sender, const std::string& message);
    void TargetMsgGuild(const std::string& sender, const std::string& message);
    void TargetMsgWhisperFrom(const std::string& sender, const std::string& message);
    void TargetMsgWhisperTo(const std::string& receiver, const std::string& message);
    void TargetMsgInfo(const std::string& message);

    // ---- hook lists of PlayerChat ----
    //   OnSubmit_: const std::string& (the submitted text)
    //   OnLocalPlayerStarted_: none

private:
    // The server's length rule, shared by every command.
    bool FitsMaxLength(const std::string& message) const;
    // The reply prefix of a line from `name`: a whisper back.
    std::string ReplyTo(const std::string& name) const;
    void AddLine(ChatMessage line);
};

// The welcome lines a local player's chat starts with, in order.
inline constexpr const char* kChatWelcomeLines[] = {
    "Welcome to the Drossmoors!",
    "Use /w NAME to send someone a private message.",
    "Use /p for party chat.",
    "Use /g for guild chat.",
    "<i>Talk about the game</i> with the players of Drossmoor at <b>drossmoor.example/community</b>.",
};

}  // namespace dm
