// PlayerChat: parsing and submitting on the client, the channel rules on the server, and the lines the
// calls add on the receiving clients.
#include "world/player/player_chat.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/item_lookup.h"
#include "world/player/player.h"

namespace dm {

namespace {

// Turns a typed line into at most one channel command and, on the server, turns that command into
// calls that add lines on the receivers' side. OnSubmit picks the channel by prefix and passes the
// parsed message to the `send` it was given. The Cmd methods check the server role and the length
// first, then the channel's own condition, and call the Rpc or Target methods on the speaker's or
// a receiver's chat. Those calls end in AddLine, as info lines do, so the inbox is filled in one
// place.
bool IsBlank(const std::string& s) {
    // An empty string counts as blank too, since all_of holds for an empty range. The range from
    // '\t' to '\r' takes in the tab and the line breaks.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// compare cuts the range at the end of `s`, so a text shorter than the prefix simply differs: "/"
// does not start with "/w". An empty prefix matches every text.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Characters as players count them: UTF-8 code points (a continuation byte starts none).
size_t CodePoints(const std::string& s) {
    // Each byte that is not of the form 10xxxxxx counts once: "né" is three bytes, the last one a
    // continuation, and gives 2.
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Both conditions matter: CmdMsgParty dereferences `members` on the strength of this check alone.
bool InParty(const Player& p) { return p.party.get().partyId > 0 && p.party.get().members.has_value(); }

// Tells only that the guild has a name; `members` may still be unset, so CmdMsgGuild tests it
// separately.
bool InGuild(const Player& p) {
    const auto& name = p.guild.get().name;
    return name && !IsBlank(*name);
}

// The online player of exactly that name (letter case counts), or nullptr.
Player* OnlinePlayer(GameWorld& world, const std::string& name) {
    auto& online = world.onlinePlayers();
    auto it = online.find(name);
    return it == online.end() ? nullptr : it->second;
}

}  // namespace

PlayerChat* PlayerChat::RemoteReceiverOf(WorldObject& object) {
    auto* player = dynamic_cast<Player*>(&object);
    return player ? &player->chat : nullptr;
}

void PlayerChat::ApplySettings(const PlayerChatSettings& settings) {
    allChatRequiredItem = settings.allChatRequiredItem;
    maxLength = settings.maxLength;
}

// ---- parsing ----

std::string PlayerChat::ParseGeneral(const std::string& command, const std::string& msg) {
    // The blank belongs to the prefix, so "/p hi" gives "hi", while "/pizza hi" and a bare "/p"
    // give "".
    const std::string start = command + " ";
    return StartsWith(msg, start) ? msg.substr(start.size()) : "";
}

std::pair<std::string, std::string> PlayerChat::ParsePM(const std::string& command, const std::string& pm) {
    const std::string rest = ParseGeneral(command, pm);
    // The first blank ends the name and the message keeps its own: "/w Ann hi there" gives "Ann"
    // and "hi there". With two blanks after "/w" the name comes out empty, which OnSubmit rejects.
    const size_t blank = rest.find(' ');
    if (rest.empty() || blank == std::string::npos) return {"", ""};
    return {rest.substr(0, blank), rest.substr(blank + 1)};
}

// ---- client side ----

std::string PlayerChat::OnSubmit(const std::string& text, const ChatCommandPath& send) {
    // A blank line ends here, before the hooks run.
    if (IsBlank(text)) return "";
    std::string prefix;
    // Tested ahead of the general "/" branch, which has no whisper case and would drop the line.
    if (StartsWith(text, whisper.command)) {
        const auto [name, message] = ParsePM(whisper.command, text);
        if (IsBlank(name) || IsBlank(message)) {
            log::Info("invalid whisper format: {}/{}", name, message);
        } else if (name == player.name()) {
            log::Info("cant whisper to self");
        } else {
            send(ChatCommand::Whisper, name, message);
            prefix = whisper.command + " " + name + " ";
        }
    } else if (StartsWith(text, "/")) {
        // Shared by party and guild. The prefix is returned even if nothing was sent, so a bare
        // "/p" leaves "/p " in the input.
        auto channel = [&](const ChannelInfo& c, ChatCommand command) {
            const std::string message = ParseGeneral(c.command, text);
            if (!IsBlank(message)) send(command, "", message);
            prefix = c.command + " ";
        };
        if (StartsWith(text, party.command)) {
            channel(party, ChatCommand::Party);
        } else if (StartsWith(text, guild.command)) {
            channel(guild, ChatCommand::Guild);
        } else if (StartsWith(text, all.command)) {
            const std::string message = ParseGeneral(all.command, text);
            if (!IsBlank(message)) {
                // Asked here so that the player gets a reason at once; CmdMsgAll asks again on the
                // server and drops the message silently. The prefix stays only after a real send.
                if (CarriesAllChatItem()) {
                    send(ChatCommand::All, "", message);
                    prefix = all.command + " ";
                } else {
                    AddMsgInfo("You need to have the " + AllChatItemName() + " to use All chat.");
                }
            }
        }
    } else {
        send(ChatCommand::Local, "", text);
    }
    // Runs for refused lines and unknown slash commands as well, with the text as typed, not the
    // parsed message.
    Hooks().InvokeMany<PlayerChat, const std::string&>(kClassName, *this, "OnSubmit_", text);
    return prefix;
}

void PlayerChat::OnStartLocalPlayer() {
    for (const char* line : kChatWelcomeLines) AddMsgInfo(line);
    Hooks().InvokeMany<PlayerChat>(kClassName, *this, "OnLocalPlayerStarted_");
}

void PlayerChat::AddMsgInfo(const std::string& message) {
    ChatMessage line{"", info.identifierIn, message, "", info.textTemplate};
    line.messageIsMarkup = true;  // the game's own line
    AddLine(std::move(line));
}

bool PlayerChat::CarriesAllChatItem() const {
    if (!allChatRequiredItem.IsSet()) return false;
    for (const ItemSlot& slot : player.inventory) {
        if (IsEmptySlot(slot)) continue;
        const ScriptableItem* data = FindItemDefinition(slot.item);
        // Items match by definition name, so any stack of that item will do.
        if (data && data->Name() == allChatRequiredItem.Name()) return true;
    }
    return false;
}

std::string PlayerChat::AllChatItemName() const { return allChatRequiredItem.Name(); }

// ---- server side ----

bool PlayerChat::FitsMaxLength(const std::string& message) const {
    // The clamp keeps a negative `maxLength` from turning into a huge unsigned limit; at 0 or
    // below only an empty message fits.
    return CodePoints(message) <= static_cast<size_t>(std::max(0, maxLength));
}

void PlayerChat::CmdMsgLocal(const std::string& message) {
    if (!player.IsServer() || !FitsMaxLength(message)) return;
    RpcMsgLocal(player.name(), message);
}

void PlayerChat::CmdMsgAll(const std::string& message) {
    if (!player.IsServer() || !FitsMaxLength(message) || !CarriesAllChatItem()) return;
    const std::string sender = player.name();
    for (const auto& [name, p] : player.world().onlinePlayers()) p->chat.TargetMsgGlobal(sender, message);
}

void PlayerChat::CmdMsgParty(const std::string& message) {
    if (!player.IsServer() || !FitsMaxLength(message) || !InParty(player)) return;
    const std::string sender = player.name();
    // Members who are offline are not found and are skipped. The speaker's own line comes from the
    // same loop, through their entry in the list.
    for (const std::string& member : *player.party.get().members)
        if (Player* p = OnlinePlayer(player.world(), member)) p->chat.TargetMsgParty(sender, message);
}

void PlayerChat::CmdMsgGuild(const std::string& message) {
    if (!player.IsServer() || !FitsMaxLength(message) || !InGuild(player)) return;
    const auto& members = player.guild.get().members;
    if (!members) return;
    const std::string sender = player.name();
    for (const GuildMember& member : *members)
        if (Player* p = OnlinePlayer(player.world(), member.name)) p->chat.TargetMsgGuild(sender, message);
}

void PlayerChat::CmdMsgWhisper(const std::string& playerName, const std::string& message) {
    if (!player.IsServer() || !FitsMaxLength(message)) return;
    Player* receiver = OnlinePlayer(player.world(), playerName);
    // No line is added on either side when the name is not online, so the sender's "(TO)" line
    // appears only if a receiver was found.
    if (!receiver) return;
    receiver->chat.TargetMsgWhisperFrom(player.name(), message);
    TargetMsgWhisperTo(playerName, message);
}

// ---- calls ----

std::string PlayerChat::ReplyTo(const std::string& name) const { return whisper.command + " " + name + " "; }

void PlayerChat::AddLine(ChatMessage line) {
    // Without a world there is no inbox, and the line is dropped.
    if (player.HasWorld()) player.world().chatInbox().Add(std::move(line));
}

void PlayerChat::RpcMsgLocal(const std::string& sender, const std::string& message) {
    player.world().Broadcast<&PlayerChat::RpcMsgLocal>(player, [&] {
        const std::string& identifier = sender != player.name() ? local.identifierIn : local.identifierOut;
        AddLine({sender, identifier, message, ReplyTo(sender), local.textTemplate});
    }, sender, message);
}

void PlayerChat::TargetMsgGlobal(const std::string& sender, const std::string& message) {
    player.world().TargetCall<&PlayerChat::TargetMsgGlobal>(player, [&] {
        AddLine({sender, all.identifierIn, message, ReplyTo(sender), all.textTemplate});
    }, sender, message);
}

void PlayerChat::TargetMsgParty(const std::string& sender, const std::string& message) {
    player.world().TargetCall<&PlayerChat::TargetMsgParty>(player, [&] {
        AddLine({sender, party.identifierIn, message, ReplyTo(sender), party.textTemplate});
    }, sender, message);
}

void PlayerChat::TargetMsgGuild(const std::string& sender, const std::string& message) {
    player.world().TargetCall<&PlayerChat::TargetMsgGuild>(player, [&] {
        AddLine({sender, guild.identifierIn, message, ReplyTo(sender), guild.textTemplate});
    }, sender, message);
}

void PlayerChat::TargetMsgWhisperFrom(const std::string& sender, const std::string& message) {
    player.world().TargetCall<&PlayerChat::TargetMsgWhisperFrom>(player, [&] {
        AddLine({sender, whisper.identifierIn, message, ReplyTo(sender), whisper.textTemplate});
    }, sender, message);
}

void PlayerChat::TargetMsgWhisperTo(const std::string& receiver, const std::string& message) {
    player.world().TargetCall<&PlayerChat::TargetMsgWhisperTo>(player, [&] {
        // The receiver's name stands where the other calls put the sender's, so a whisper to Ann
        // is shown under "Ann" with "(TO)", and its reply prefix is "/w Ann ".
        AddLine({receiver, whisper.identifierOut, message, ReplyTo(receiver), whisper.textTemplate});
    }, receiver, message);
}

void PlayerChat::TargetMsgInfo(const std::string& message) {
    // Goes through AddMsgInfo, so the message is treated as markup like the welcome lines.
    player.world().TargetCall<&PlayerChat::TargetMsgInfo>(player, [&] { AddMsgInfo(message); }, message);
}

}  // namespace dm
