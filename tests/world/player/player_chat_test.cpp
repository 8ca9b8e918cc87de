// PlayerChat: parsing, what a submitted line sends, the server's channel rules and the lines the calls
// add on a client.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/text_markup.h"
#include "player_fixture.h"
#include "world/player/player_chat.h"

namespace dm::test {
namespace {

// ---- parsing ----

struct ParseCase {
    // Goes through both parsers, whatever command it starts with.
    std::string text;
    std::string general;  // ParseGeneral("/p", text)
    // Both stay empty when the text is not a complete whisper command.
    std::string name, message;  // ParsePM("/w", text)
};

class ChatParsing : public ::testing::TestWithParam<ParseCase> {};

// Running both parsers on each row also shows that neither picks up the other's command: "/p
// hello" must give ParsePM an empty pair.
TEST_P(ChatParsing, SplitsCommandNameAndMessage) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(PlayerChat::ParseGeneral("/p", c.text), c.general);
    EXPECT_EQ(PlayerChat::ParsePM("/w", c.text), std::make_pair(c.name, c.message));
}

// The blank after the command is required, so "/phello" and "/wBob hi" give nothing. Just that one
// blank is removed: "/p  two blanks" keeps its second. A name ends at the blank behind it, which
// is why "/w Bob" yields no name but "/w Bob " yields Bob with an empty message.
INSTANTIATE_TEST_SUITE_P(
    Table, ChatParsing,
    ::testing::Values(ParseCase{"/p hello", "hello", "", ""}, ParseCase{"/phello", "", "", ""},
                      ParseCase{"/p ", "", "", ""}, ParseCase{"/p  two blanks", " two blanks", "", ""},
                      ParseCase{"/w Bob see you later", "", "Bob", "see you later"},
                      ParseCase{"/w Bob", "", "", ""}, ParseCase{"/wBob hi", "", "", ""},
                      ParseCase{"/w Bob ", "", "Bob", ""}, ParseCase{"hello", "", "", ""}));

// ---- submitting ----

struct Sent {
    // One call of the callback that OnSubmit receives.
    ChatCommand command;
    std::string name, message;
    // Compares member by member, which lets EXPECT_EQ compare whole vectors of calls.
    bool operator==(const Sent&) const = default;
};

struct SubmitCase {
    std::string label;
    std::string text;
    // When false, the slot still exists and names the item, but its amount is 0.
    bool carriesHorn;
    std::vector<Sent> sent;
    // What OnSubmit returns: the command part of the line, such as "/w Bob ", or empty.
    std::string prefix;
    std::string infoLine;  // the line the client adds itself, "" for none
};

// WithParamInterface adds the parameter to a fixture that already is a test; TestWithParam would
// bring in a second Test base.
class ChatSubmit : public PlayerTest, public ::testing::WithParamInterface<SubmitCase> {
protected:
    ChatSubmit() : PlayerTest({false, true}) {}
};

TEST_P(ChatSubmit, SendsOneCommandAndReturnsThePrefix) {
    const SubmitCase& c = GetParam();
    // The speaker's name matters to the table: "/w Ann hi" is the whisper to oneself.
    Player& ann = SpawnPlayer("Ann", {}, [&](Player& p) {
        p.chat.allChatRequiredItem = DefinitionRef<ScriptableItem>("Pebble");
        // Adding the slot in both cases makes the item check look at the amount. A check that only
        // searched for the item's name would wrongly pass the empty slot.
        p.inventory.Add(ItemSlot(Item(ItemNamed("Pebble")), c.carriesHorn ? 1 : 0));
    });
    // Throws away what spawning may have left, so the lines taken below come from OnSubmit.
    h.world.chatInbox().Take();
    std::vector<Sent> sent;
    // The callback takes the place of the real sending, so the test sees what would go out without
    // a server answering.
    const std::string prefix = ann.chat.OnSubmit(c.text, [&](ChatCommand command, const std::string& name,
                                                             const std::string& message) {
        sent.push_back({command, name, message});
    });
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(prefix, c.prefix);
    const auto lines = h.world.chatInbox().Take();
    if (c.infoLine.empty()) {
        EXPECT_TRUE(lines.empty());
    } else {
        // An assert, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message, c.infoLine);
        EXPECT_EQ(lines[0].identifier, "(Info)");
    }
}

// Sending and the returned prefix are independent. "/phello" and "/p   " send nothing yet return
// "/p ", so the channel is kept, while "/w Bob" without a message returns no prefix. All chat
// without a usable item sends nothing, returns no prefix and adds the info line, which names the
// required item. An unknown slash command is dropped and does not go out as local chat.
INSTANTIATE_TEST_SUITE_P(
    Table, ChatSubmit,
    ::testing::Values(
        SubmitCase{"Empty", "", false, {}, "", ""},
        SubmitCase{"Blank", "   ", false, {}, "", ""},
        SubmitCase{"Local", "hello all", false, {{ChatCommand::Local, "", "hello all"}}, "", ""},
        SubmitCase{"Party", "/p hello", false, {{ChatCommand::Party, "", "hello"}}, "/p ", ""},
        SubmitCase{"PartyWithoutBlank", "/phello", false, {}, "/p ", ""},
        SubmitCase{"PartyBlankMessage", "/p   ", false, {}, "/p ", ""},
        SubmitCase{"Guild", "/g meet at the well", false, {{ChatCommand::Guild, "", "meet at the well"}}, "/g ", ""},
        SubmitCase{"Whisper", "/w Bob hi", false, {{ChatCommand::Whisper, "Bob", "hi"}}, "/w Bob ", ""},
        SubmitCase{"WhisperWithoutMessage", "/w Bob", false, {}, "", ""},
        SubmitCase{"WhisperToSelf", "/w Ann hi", false, {}, "", ""},
        SubmitCase{"AllWithTheItem", "/a hi", true, {{ChatCommand::All, "", "hi"}}, "/a ", ""},
        SubmitCase{"AllWithOnlyAnEmptySlotOfTheItem", "/a hi", false, {}, "", "You need to have the Pebble to use All chat."},
        SubmitCase{"OtherSlashCommand", "/dance now", false, {}, "", ""}),
    [](const auto& info) { return info.param.label; });

// ---- the server ----

// What one target or broadcast call carried: on whom, which call, its string arguments.
struct Heard {
    std::string on;
    std::string call;
    std::vector<std::string> args;
    bool operator==(const Heard&) const = default;
};

// Three online players and a record of each chat call the server makes. The hook is set before the
// players spawn and the record is cleared afterwards, so a test starts from an empty list.
class ChatServer : public PlayerTest {
protected:
    ChatServer() {
        calls.onSend = [this](Entity& on, const RemoteCall& call) {
            Heard heard{on.name(), CallName(call), {}};
            // The arguments arrive as an untyped pointer, so their type is compared before the
            // cast. The tuple type must match exactly; for other types the args stay empty.
            if (*call.argsType == typeid(std::tuple<std::string, std::string>)) {
                const auto& [a, b] = *static_cast<const std::tuple<std::string, std::string>*>(call.args);
                heard.args = {a, b};
            } else if (*call.argsType == typeid(std::tuple<std::string>)) {
                heard.args = {std::get<0>(*static_cast<const std::tuple<std::string>*>(call.args))};
            }
            // Calls that CallName does not know are left out, so unrelated traffic cannot upset
            // the exact comparisons.
            if (!heard.call.empty()) heardCalls.push_back(heard);
        };
        ann = &SpawnPlayer("Ann");
        bob = &SpawnPlayer("Bob", {2, 0, 0});
        cid = &SpawnPlayer("Cid", {4, 0, 0});
        // Drops any chat calls made while the three were spawning.
        heardCalls.clear();
    }

    // Tells calls apart by the method they were made for. A new chat call must be added here, or
    // the tests will not see it.
    static std::string CallName(const RemoteCall& call) {
        if (call.Is<&PlayerChat::RpcMsgLocal>()) return "RpcMsgLocal";
        if (call.Is<&PlayerChat::TargetMsgGlobal>()) return "TargetMsgGlobal";
        if (call.Is<&PlayerChat::TargetMsgParty>()) return "TargetMsgParty";
        if (call.Is<&PlayerChat::TargetMsgGuild>()) return "TargetMsgGuild";
        if (call.Is<&PlayerChat::TargetMsgWhisperFrom>()) return "TargetMsgWhisperFrom";
        if (call.Is<&PlayerChat::TargetMsgWhisperTo>()) return "TargetMsgWhisperTo";
        if (call.Is<&PlayerChat::TargetMsgInfo>()) return "TargetMsgInfo";
        return "";
    }

    // Takes plain names, so a party can list someone who is not online, as the tests do with Dan.
    static Party PartyOf(std::vector<std::string> members) {
        Party p;
        p.partyId = 7;
        p.members = std::move(members);
        return p;
    }
    static Guild GuildOf(std::vector<std::string> members) {
        Guild g;
        g.name = "Wardens";
        // Creates the member list first; the loop below reaches it through the arrow and needs it
        // to exist.
        g.members.emplace();
        for (auto& m : members) g.members->push_back({m, 1, true, GuildRank::Member});
        return g;
    }

    Player* ann = nullptr;
    Player* bob = nullptr;
    Player* cid = nullptr;
    std::vector<Heard> heardCalls;
};

// One on each side of the limit: 70 characters pass and 71 are dropped.
const std::string k70(70, 'x');
const std::string k71(71, 'x');

// A broadcast is recorded once, on the speaker, and not once for each observer. The target calls
// in the other tests are recorded once for each receiver.
TEST_F(ChatServer, LocalGoesToTheSpeakersObservers) {
    ann->chat.CmdMsgLocal("hello");
    EXPECT_EQ(heardCalls, (std::vector<Heard>{{"Ann", "RpcMsgLocal", {"Ann", "hello"}}}));
}

TEST_F(ChatServer, MaxLengthCountsCharactersAndDropsLongerLines) {
    struct Case {
        std::string message;
        bool passes;
    };
    // Separates counting characters from counting bytes. These 140 bytes must pass because they
    // are 70 characters; with one "x" more they are 71 characters in 141 bytes and must be
    // dropped.
    const std::string umlauts70 = [] {
        std::string s;
        for (int i = 0; i < 70; ++i) s += "\xC3\xA4";  // 70 characters, 140 bytes
        return s;
    }();
    for (const Case& c : {Case{k70, true}, Case{k71, false}, Case{umlauts70, true}, Case{umlauts70 + "x", false}}) {
        heardCalls.clear();
        // Meets the needs of each channel, so the length is the one reason left for a line to be
        // dropped.
        ann->party = PartyOf({"Ann", "Bob"});
        ann->guild = GuildOf({"Ann", "Bob"});
        ann->chat.allChatRequiredItem = DefinitionRef<ScriptableItem>("Pebble");
        // The bag outlives a round of the loop, so the item is added in the first round only.
        if (ann->inventory.Count() == 0) ann->inventory.Add(ItemSlot(Item(ItemNamed("Pebble")), 1));
        ann->chat.CmdMsgLocal(c.message);
        ann->chat.CmdMsgAll(c.message);
        ann->chat.CmdMsgParty(c.message);
        ann->chat.CmdMsgGuild(c.message);
        ann->chat.CmdMsgWhisper("Bob", c.message);
        // local 1, all 3, party 2, guild 2, whisper 2
        EXPECT_EQ(heardCalls.size(), c.passes ? 10u : 0u) << c.message.size() << " bytes";
    }
}

// A whisper that arrives makes two calls: one on the receiver with the sender's name, one on the
// sender with the receiver's name. The name is neither trimmed nor matched without case, so "Bob "
// and "bob" reach nobody, and the sender gets no call either.
TEST_F(ChatServer, WhisperNeedsTheExactNameOfAnOnlinePlayer) {
    struct Case {
        std::string to;
        std::vector<Heard> heard;
    };
    const std::vector<Case> cases = {
        {"Bob", {{"Bob", "TargetMsgWhisperFrom", {"Ann", "hi"}}, {"Ann", "TargetMsgWhisperTo", {"Bob", "hi"}}}},
        {"bob", {}},
        {"BOB", {}},
        {"Dan", {}},
        {"", {}},
        {"Bob ", {}},
    };
    for (const Case& c : cases) {
        heardCalls.clear();
        ann->chat.CmdMsgWhisper(c.to, "hi");
        EXPECT_EQ(heardCalls, c.heard) << "to '" << c.to << "'";
    }
}

TEST_F(ChatServer, PartyAndGuildReachTheirOnlineMembersTheSenderIncluded) {
    ann->party = PartyOf({"Ann", "Bob", "Dan"});  // Dan is offline
    ann->chat.CmdMsgParty("pull now");
    // Dan gets no call, and his absence does not stop the others from getting theirs.
    EXPECT_EQ(heardCalls, (std::vector<Heard>{{"Ann", "TargetMsgParty", {"Ann", "pull now"}},
                                              {"Bob", "TargetMsgParty", {"Ann", "pull now"}}}));
    heardCalls.clear();
    // Listed against the spawn order on purpose of the comparison below: the calls follow the
    // member list, so Cid comes before Ann.
    ann->guild = GuildOf({"Cid", "Ann"});
    ann->chat.CmdMsgGuild("notice up");
    EXPECT_EQ(heardCalls, (std::vector<Heard>{{"Cid", "TargetMsgGuild", {"Ann", "notice up"}},
                                              {"Ann", "TargetMsgGuild", {"Ann", "notice up"}}}));
}

// Bob lacks what each of the three channels asks for, and each command returns without a chat
// call, not even an info line.
TEST_F(ChatServer, NoPartyNoGuildNoItemNothingSent) {
    bob->chat.CmdMsgParty("anyone?");
    bob->chat.CmdMsgGuild("anyone?");
    bob->chat.allChatRequiredItem = DefinitionRef<ScriptableItem>("Pebble");
    bob->inventory.Add(ItemSlot(Item(ItemNamed("Pebble")), 0));  // the slot is empty
    bob->chat.CmdMsgAll("anyone?");
    EXPECT_TRUE(heardCalls.empty());
}

TEST_F(ChatServer, AllReachesEveryOnlinePlayerWhenTheServerSeesTheItem) {
    cid->chat.allChatRequiredItem = DefinitionRef<ScriptableItem>("Pebble");
    cid->inventory.Add(ItemSlot(Item(ItemNamed("Pebble")), 1));
    cid->chat.CmdMsgAll("market at noon");
    // Three players are online, so three calls mean that the sender hears the line too.
    ASSERT_EQ(heardCalls.size(), 3u);
    // Checks the call and its arguments but not the receiver, so the order of delivery is left
    // open.
    for (const Heard& heard : heardCalls) {
        EXPECT_EQ(heard.call, "TargetMsgGlobal");
        EXPECT_EQ(heard.args, (std::vector<std::string>{"Cid", "market at noon"}));
    }
}

// Info does two things: it sends the line to the player's own client and appends it to infoLines
// on the server.
TEST_F(ChatServer, InfoLinesGoToTheOwnersChat) {
    bob->Info("Inventory is full.");
    EXPECT_EQ(heardCalls, (std::vector<Heard>{{"Bob", "TargetMsgInfo", {"Inventory is full."}}}));
    EXPECT_EQ(bob->infoLines.back(), "Inventory is full.");
}

// ---- receiving on a client ----

class ChatReceive : public PlayerTest {
protected:
    ChatReceive() : PlayerTest({false, true}) {}
};

TEST_F(ChatReceive, EachCallAddsItsLine) {
    Player& ann = SpawnPlayer("Ann");
    Player& bob = SpawnPlayer("Bob");
    struct Case {
        std::function<void()> call;
        std::string sender, identifier, reply, style;
    };
    // The local call runs on Bob, the speaker, while the target calls run on Ann, the receiver.
    // Both whisper directions share one style and offer a reply to the other person, so the
    // identifier tells them apart. An info line has no sender and therefore no reply prefix.
    const std::vector<Case> cases = {
        {[&] { bob.chat.RpcMsgLocal("Bob", "hi"); }, "Bob", "", "/w Bob ", "local"},
        {[&] { ann.chat.TargetMsgGlobal("Bob", "hi"); }, "Bob", "(All)", "/w Bob ", "all"},
        {[&] { ann.chat.TargetMsgParty("Bob", "hi"); }, "Bob", "(Party)", "/w Bob ", "party"},
        {[&] { ann.chat.TargetMsgGuild("Bob", "hi"); }, "Bob", "(Guild)", "/w Bob ", "guild"},
        {[&] { ann.chat.TargetMsgWhisperFrom("Bob", "hi"); }, "Bob", "(FROM)", "/w Bob ", "whisper"},
        {[&] { ann.chat.TargetMsgWhisperTo("Bob", "hi"); }, "Bob", "(TO)", "/w Bob ", "whisper"},
        {[&] { ann.chat.TargetMsgInfo("hi"); }, "", "(Info)", "", "info"},
    };
    for (const Case& c : cases) {
        {
            // Marks the call as received for the length of this block. Without it the call would
            // add no line, as the end of the test shows.
            GameWorld::ReceivedCallScope received(h.world);
            c.call();
        }
        // Taking the lines also empties the inbox, so each round sees its own line alone.
        const auto lines = h.world.chatInbox().Take();
        ASSERT_EQ(lines.size(), 1u) << c.style;
        EXPECT_EQ(lines[0].sender, c.sender);
        EXPECT_EQ(lines[0].identifier, c.identifier);
        EXPECT_EQ(lines[0].message, "hi");
        EXPECT_EQ(lines[0].replyPrefix, c.reply);
        EXPECT_EQ(lines[0].textTemplate, c.style);
    }
    // Outside a received call a client runs nothing of a call.
    ann.chat.TargetMsgInfo("not received");
    EXPECT_EQ(h.world.chatInbox().Waiting(), 0u);
}

TEST(ChatMessageText, TheSenderIsBoldAndWhatPlayersTypeIsNeverMarkup) {
    struct Case {
        ChatMessage message;
        std::string construct;
        std::string shown;
    };
    ChatMessage info{"", "(Info)", "Do you really want to delete <b>Ann</b>?", "", "info"};
    // Lets the tags in the message through. The other messages leave it unset and have their text
    // escaped.
    info.messageIsMarkup = true;
    // The ampersand is escaped as well as the angle brackets: a typed "&lt;" becomes "&amp;lt;"
    // and is shown as typed, not as "<". A line break turns into a blank, which keeps a message on
    // one line. In the info row the tags around Ann work as markup, so they vanish from the shown
    // text.
    const std::vector<Case> cases = {
        {{"Bob", "(FROM)", "hi", "", "whisper"}, "<b>Bob(FROM):</b> hi", "Bob(FROM): hi"},
        {{"Bob", "(FROM)", "<b>loud</b> <i>x</i>", "", "whisper"},
         "<b>Bob(FROM):</b> &lt;b&gt;loud&lt;/b&gt; &lt;i&gt;x&lt;/i&gt;", "Bob(FROM): <b>loud</b> <i>x</i>"},
        {{"Bob", "", "a &lt; b & c", "", "local"}, "<b>Bob:</b> a &amp;lt; b &amp; c", "Bob: a &lt; b & c"},
        {{"Bob", "", "</b>unbold", "", "local"}, "<b>Bob:</b> &lt;/b&gt;unbold", "Bob: </b>unbold"},
        {{"Bob", "", "two\nlines", "", "local"}, "<b>Bob:</b> two lines", "Bob: two lines"},
        {info, "<b>(Info):</b> Do you really want to delete <b>Ann</b>?", "(Info): Do you really want to delete Ann?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message.Construct(), c.construct);
        // Undoing the markup must give back the typed characters, tags included.
        EXPECT_EQ(PlainText(c.message.Construct()), c.shown);
        // Whatever the player typed, only the sender part is bold.
        const auto runs = ParseMarkup(c.message.Construct());
        ASSERT_FALSE(runs.empty());
        EXPECT_TRUE(runs[0].bold);
        if (!c.message.messageIsMarkup) {
            // Starts at 1 because run 0 is the sender part, which has to be bold.
            for (size_t i = 1; i < runs.size(); ++i) {
                EXPECT_FALSE(runs[i].bold || runs[i].italic) << c.construct;
            }
        }
    }
}

TEST(ChatInbox, KeepsTheLastHundredLinesAndCountsAll) {
    ChatInbox inbox;
    for (int i = 0; i < 130; ++i) inbox.Add({"", "", std::to_string(i), "", "info"});
    EXPECT_EQ(inbox.Received(), 130u);
    const auto lines = inbox.Take();
    // An assert, since front() and back() need a list that is not empty.
    ASSERT_EQ(lines.size(), ChatInbox::kKept);
    EXPECT_EQ(lines.front().message, "30");
    EXPECT_EQ(lines.back().message, "129");
    EXPECT_EQ(inbox.Waiting(), 0u);
}

}  // namespace
}  // namespace dm::test
