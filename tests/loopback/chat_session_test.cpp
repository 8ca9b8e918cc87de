// Real clients chatting through a real server over loopback ENet: local lines reach every observer, a
// whisper only its exact addressee, party lines the members the party record names, info lines their
// player, and a line over the maximum length nobody.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/chat_commands.h"
#include "engine/core/text_markup.h"
#include "session_fixture.h"

namespace dm::test {
namespace {

class ChatSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
        for (const char* name : {"Ann", "Bob", "Cid"}) {
            clients.push_back(std::make_unique<Client>(netClock, std::string("acc") + name, "secret12"));
            Client& c = *clients.back();
            ASSERT_TRUE(EnterWithNewCharacter(server, c, name, All()));
        }
        // Everyone sees everyone: they stand at the one start position.
        ASSERT_TRUE(Pump(server, All(), [&] {
            for (auto& c : clients)
                if (c->world.onlinePlayers().size() != 3) return false;
            return true;
        }));
        for (auto& c : clients) c->world.chatInbox().Take();
    }

    std::vector<Client*> All() {
        std::vector<Client*> all;
        for (auto& c : clients) all.push_back(c.get());
        return all;
    }
    Client& Of(size_t i) { return *clients[i]; }
    Player& Me(size_t i) { return *clients[i]->manager.localPlayer(); }
    // Types `text` into client i's chat; the prefix left in the input.
    std::string Say(size_t i, const std::string& text) {
        return Me(i).chat.OnSubmit(text, ClientChatCommands(&Of(i).replication, Me(i)));
    }
    // The lines client i shows, as read, once `count` arrived.
    std::vector<std::string> Heard(size_t i, size_t count) {
        EXPECT_TRUE(Pump(server, All(), [&] { return Of(i).world.chatInbox().Waiting() >= count; }))
            << "client " << i << " waits for " << count << " line(s)";
        std::vector<std::string> shown;
        for (const ChatMessage& m : Of(i).world.chatInbox().Take()) shown.push_back(PlainText(m.Construct()));
        return shown;
    }
    // A local line from client `from` that everyone hears: whatever that client sent before it has been
    // handled by the server and its calls have arrived. What each client heard up to it is in heard[i].
    void Settle(size_t from) {
        const std::string marker = Me(from).name() + ": --";
        Say(from, "--");
        for (size_t i = 0; i < clients.size(); ++i) {
            heard[i].clear();
            ASSERT_TRUE(Pump(server, All(), [&] {
                for (const ChatMessage& m : Of(i).world.chatInbox().Take()) heard[i].push_back(PlainText(m.Construct()));
                return !heard[i].empty() && heard[i].back() == marker;
            }));
            heard[i].pop_back();
        }
    }

    MonotonicClock netClock;
    Server server;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::string> heard[3];
};

TEST_F(ChatSessionTest, LocalLinesReachEveryObserverTheSpeakerIncluded) {
    EXPECT_EQ(Say(0, "hello <b>all</b>"), "");
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Heard(i, 1), std::vector<std::string>{"Ann: hello <b>all</b>"}) << i;
}

TEST_F(ChatSessionTest, AWhisperReachesOnlyTheExactName) {
    EXPECT_EQ(Say(0, "/w bob are you there"), "/w bob ");  // sent; the server finds no "bob"
    EXPECT_EQ(Say(0, "/w Bob psst"), "/w Bob ");
    EXPECT_EQ(Heard(1, 1), std::vector<std::string>{"Ann(FROM): psst"});
    EXPECT_EQ(Heard(0, 1), std::vector<std::string>{"Bob(TO): psst"});
    Settle(0);
    EXPECT_TRUE(heard[2].empty()) << "Cid heard no whisper";
    EXPECT_TRUE(heard[1].empty()) << "Bob heard nothing meant for bob";
}

TEST_F(ChatSessionTest, ALineOverTheMaximumLengthIsDroppedByTheServer) {
    // A modified client sends what the input field would have cut.
    SendCommand<&PlayerChat::CmdMsgLocal>(&Of(0).replication, Me(0), std::string(71, 'x'));
    SendCommand<&PlayerChat::CmdMsgLocal>(&Of(0).replication, Me(0), std::string(70, 'y'));
    // Commands arrive in order: once the 70 arrived, the 71 had its turn.
    EXPECT_EQ(Heard(2, 1), std::vector<std::string>{"Ann: " + std::string(70, 'y')});
}

TEST_F(ChatSessionTest, PartyLinesReachTheMembersOnlineAndInfoLinesTheirPlayer) {
    // The party system fills the members' records; here the server's records are set as it would.
    Party party;
    party.partyId = 1;
    party.members = std::vector<std::string>{"Ann", "Bob"};
    for (const char* member : {"Ann", "Bob"}) server.world.onlinePlayers().at(member)->party = party;
    ASSERT_TRUE(Pump(server, All(), [&] { return Me(0).party.get() == party; }));
    EXPECT_EQ(Say(0, "/p follow me"), "/p ");
    EXPECT_EQ(Heard(0, 1), std::vector<std::string>{"Ann(Party): follow me"});
    EXPECT_EQ(Heard(1, 1), std::vector<std::string>{"Ann(Party): follow me"});
    EXPECT_EQ(Say(2, "/p let me in"), "/p ");  // Cid is in no party: dropped

    server.world.onlinePlayers().at("Cid")->Info("You died and lost 5 experience.");
    EXPECT_EQ(Heard(2, 1), std::vector<std::string>{"(Info): You died and lost 5 experience."});
    Settle(2);
    EXPECT_TRUE(heard[0].empty()) << "nobody heard Cid's party line";
    EXPECT_TRUE(heard[1].empty());
}

}  // namespace
}  // namespace dm::test
