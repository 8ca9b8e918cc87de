// Hostile clients against a real server over ENet on 127.0.0.1: a client that floods every command kind
// from the world, one that floods lobby messages before it logged in, and ones that send garbage after
// the login. Each time the server's work per frame stays bounded (counted, never timed), the flooder is
// closed with a few log lines, and an honest client beside it keeps playing, never losing a message.
// The budgets run on the server's manual clock, which a frame advances by 20 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/message_batch.h"
#include "engine/net/replication_messages.h"
#include "protocol/add_player.h"
#include "server/replication/client_budgets.h"
#include "session_fixture.h"

namespace dm::test {
namespace {

class HostileClientTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        SetClientMessageBudgets(server.net.Messages());
        net::ServerOptions options;
        options.bindAddress = "127.0.0.1";
        options.stopGraceSeconds = 0.1;
        options.receive = limits;
        options.messagesPerPoll = 4096;
        options.loginDeadline = 10;
        options.connectionsPerAddress = 32;
        options.unsentCeiling = 16 * 1024 * 1024;
        options.clock = &server.clock;
        ASSERT_TRUE(server.net.Start(options));
        ASSERT_NO_FATAL_FAILURE(EnterWorld(honest, "Honest"));
        honestId = NewestConnection();
    }

    // Frames of both sides until `done`, keeping the most the server took from ENet in one frame.
    bool Run(const std::vector<Client*>& clients, const std::function<bool()>& done) {
        std::vector<Client*> all = clients;
        all.push_back(&honest);
        return Pump(server, all, [&] {
            const net::PollStats& poll = server.net.LastPoll();
            mostMessagesInAFrame = std::max(mostMessagesInAFrame, poll.messages);
            mostTakenInAFrame = std::max(mostTakenInAFrame, poll.messages - poll.dropped);
            ++frames;
            HonestPlays();
            return done();
        });
    }
    // What the honest client does every frame besides its movement reports: it targets, and the server
    // changes its gold now and then, which must reach it.
    void HonestPlays() {
        Player* mine = honest.manager.localPlayer();
        Player* theirs = server.manager->PlayerOf(honestId);
        if (!mine || !theirs) return;
        if (frames % 10 == 0) honest.replication.Command<&Player::CmdSetTarget>(*mine, mine->id());
        if (frames % 25 == 0) theirs->SetGold(theirs->gold() + 1);
    }
    void EnterWorld(Client& c, const std::string& character) {
        ASSERT_TRUE(c.net.Connect("127.0.0.1", server.net.Port()));
        ASSERT_TRUE(Pump(server, {&c, &honest}, [&] { return c.manager.state == NetworkState::Lobby; }));
        ASSERT_TRUE(c.manager.RequestCharacterCreate(character, 0));
        ASSERT_TRUE(Pump(server, {&c, &honest}, [&] { return c.manager.characters().size() == 1; }));
        ASSERT_TRUE(c.manager.RequestCharacterSelect(0));
        ASSERT_TRUE(Pump(server, {&c, &honest}, [&] { return c.manager.localPlayer() != nullptr; }));
    }
    net::ConnectionId NewestConnection() const {
        const auto ids = server.net.ConnectionIds();
        return ids.empty() ? net::kNoConnection : ids.back();
    }
    std::vector<std::string> LinesAbout(net::ConnectionId id) const {
        const std::string tag = "connection " + std::to_string(id) + " (";
        std::vector<std::string> lines;
        for (const auto& line : log.Lines())
            if (line.text.find(tag) != std::string::npos) lines.push_back(line.text);
        return lines;
    }
    // The drops the closing line counts; -1 when there is no such line.
    long DroppedWhenClosed(net::ConnectionId id) const {
        const std::string who = "connection " + std::to_string(id) + " (";
        const std::string closing = "keeps sending more than its budget: closing after dropping ";
        for (const auto& line : log.Lines()) {
            const size_t at = line.text.find(closing);
            if (line.text.find(who) == std::string::npos || at == std::string::npos) continue;
            return std::stol(line.text.substr(at + closing.size()));
        }
        return -1;
    }
    // The honest client is still in the world, lost nothing, and the server still hears it and answers.
    void ExpectHonestPlaysOn() {
        net::Connection* connection = server.net.Find(honestId);
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->MessagesDropped(), 0u);
        Player* mine = honest.manager.localPlayer();
        Player* theirs = server.manager->PlayerOf(honestId);
        ASSERT_TRUE(mine && theirs);
        const int64_t gold = theirs->gold() + 100;
        theirs->SetGold(gold);
        theirs->SetTarget(nullptr);
        ASSERT_TRUE(Run({}, [&] { return mine->gold() == gold && theirs->target() == theirs; }));
        EXPECT_EQ(honest.manager.state, NetworkState::World);
    }
    // Bounds that hold for every flood: a frame takes in no more than the connection's burst besides the
    // honest client's few; what it reads at all stays within the frame's share and what one packet can
    // hold before its sender is closed (the burst and the forgiven drops: the rest is not read).
    void ExpectFramesBounded() {
        const auto burst = static_cast<size_t>(limits.messages.burst);
        EXPECT_LE(mostTakenInAFrame, burst + 20);
        EXPECT_LE(mostMessagesInAFrame, 4096u + burst + static_cast<size_t>(limits.forgivenDrops.burst) + 1);
    }

    log::LogCapture log;
    MonotonicClock netClock;
    Server server;
    net::ReceiveLimits limits = ClientReceiveLimits();
    Client honest{netClock, "honest", "secret12"};
    net::ConnectionId honestId = net::kNoConnection;
    size_t mostMessagesInAFrame = 0;
    size_t mostTakenInAFrame = 0;
    uint64_t frames = 0;
};

// Every wired command once, in turn.
void EveryCommandKind(ClientReplication& r, Player& me, int round) {
    const int32_t i = round % 4, j = (round + 1) % 4;
    r.Command<&Player::CmdMoved>(me, Vector3{static_cast<float>(round), 0, 3});
    r.Command<&Player::CmdUseSkill>(me, 0);
    r.Command<&Player::CmdSetTarget>(me, me.id());
    r.Command<&Player::CmdCancelAction>(me);
    r.Command<&Player::CmdRespawn>(me);
    r.Command<&Player::CmdIncreaseStrength>(me);
    r.Command<&Player::CmdIncreaseIntelligence>(me);
    r.Command<&Player::CmdIncreaseExpMultiplier>(me);
    r.Command<&Player::CmdUpgradeSkill>(me, 0);
    r.Command<&Player::CmdTakeLootGold>(me);
    r.Command<&Player::CmdTakeLootItem>(me, 0);
    r.Command<&Player::CmdSwapInventoryTrash>(me, i);
    r.Command<&Player::CmdSwapTrashInventory>(me, i);
    r.Command<&Player::CmdSwapInventoryInventory>(me, i, j);
    r.Command<&Player::CmdInventorySplit>(me, i, j);
    r.Command<&Player::CmdInventoryMerge>(me, i, j);
    r.Command<&Player::CmdUseInventoryItem>(me, i);
    r.Command<&Player::CmdSwapInventoryEquip>(me, i, 0);
}

TEST_F(HostileClientTest, CommandFloodsAreDroppedAndTheFlooderClosedWhileAnHonestClientPlays) {
    struct Flood {
        const char* name;
        int rounds;
        std::function<void(ClientReplication&, Player&, int round)> send;
        const char* dropped;  // the kinds the closing line counts
    };
    const std::vector<Flood> floods = {
        {"CmdMoved to points all over", 5000,
         [](ClientReplication& r, Player& me, int round) {
             r.Command<&Player::CmdMoved>(me, Vector3{static_cast<float>(round % 97), 0, static_cast<float>(round % 89)});
         },
         "CmdMoved)"},
        {"CmdUseSkill", 5000, [](ClientReplication& r, Player& me, int) { r.Command<&Player::CmdUseSkill>(me, 0); },
         "CmdUseSkill)"},
        {"CmdSwapInventoryInventory", 5000,
         [](ClientReplication& r, Player& me, int) { r.Command<&Player::CmdSwapInventoryInventory>(me, 0, 1); },
         "CmdSwapInventoryInventory)"},
        {"CmdMsgWhisper to a player online", 5000,
         [](ClientReplication& r, Player& me, int) {
             r.Command<&PlayerChat::CmdMsgWhisper>(me, std::string("Honest"), std::string("buy gold now"));
         },
         "CmdMsgWhisper)"},
        // Each kind within its own budget for a while: the budget of all commands is what stops them.
        {"every command kind in turn", 250, EveryCommandKind, "CommandMsg)"},
    };
    int n = 0;
    for (const Flood& flood : floods) {
        SCOPED_TRACE(flood.name);
        Client flooder(netClock, "flooder" + std::to_string(n), "secret12");
        ASSERT_NO_FATAL_FAILURE(EnterWorld(flooder, "Flooder" + std::to_string(n)));
        ++n;
        const net::ConnectionId flooderId = NewestConnection();
        const size_t linesBefore = log.Lines().size();
        Player& me = *flooder.manager.localPlayer();
        for (int round = 0; round < flood.rounds; ++round) flood.send(flooder.replication, me, round);
        ASSERT_TRUE(Run({&flooder}, [&] {
            return flooder.net.State() == net::ClientState::Disconnected && !server.net.Find(flooderId);
        }));
        ASSERT_FALSE(flooder.popups.empty());
        EXPECT_EQ(flooder.popups.back(), "Disconnected.");

        // Closed by its budget, after the drops it is forgiven: the closing line counts them by kind.
        const long dropped = DroppedWhenClosed(flooderId);
        EXPECT_GT(dropped, 0);
        EXPECT_LE(dropped,
                  static_cast<long>(limits.forgivenDrops.burst + limits.forgivenDrops.perSecond * 0.02 * frames) + 1);
        EXPECT_TRUE(log.Contains(std::to_string(dropped) + " " + flood.dropped)) << ::testing::PrintToString(LinesAbout(flooderId));
        EXPECT_LE(LinesAbout(flooderId).size(), 12u);
        // Nothing else wrote a line for each command either: what was handled is within the budgets.
        EXPECT_LE(log.Lines().size() - linesBefore, 60u);
        ExpectFramesBounded();
        ExpectHonestPlaysOn();
        // A whisper flood reaches its addressee only as far as the chat budget lets it through.
        const net::Budget chat = CommandBudget(RemoteId::CmdMsgWhisper);
        EXPECT_LE(honest.world.chatInbox().Received(),
                  static_cast<size_t>(chat.burst + chat.perSecond * 0.02 * static_cast<double>(frames)) + 1);
    }
}

TEST_F(HostileClientTest, LobbyMessagesBeforeTheLoginCostAFewLinesAndCloseTheConnection) {
    net::NetClient raw(netClock);
    bool ended = false;
    std::optional<net::DisconnectReason> reason;
    raw.onDisconnected = [&](net::DisconnectReason r) {
        ended = true;
        reason = r;
    };
    ASSERT_TRUE(raw.Connect("127.0.0.1", server.net.Port()));
    ASSERT_TRUE(Run({}, [&] {
        raw.Poll();
        return raw.IsConnected() && NewestConnection() != honestId;
    }));
    const net::ConnectionId rawId = NewestConnection();
    for (int i = 0; i < 20000; ++i) {
        raw.Send(CharacterDeleteMsg{i % 4});
        if (i % 7 == 0) raw.Send(CharacterCreateMsg{"Name" + std::to_string(i), 0});
        if (i % 11 == 0) raw.Send(net::AddPlayerMsg{CharacterIndexBytes(0)});
    }
    ASSERT_TRUE(Run({}, [&] {
        raw.Poll();
        return ended && !server.net.Find(rawId);
    }));
    EXPECT_EQ(reason, net::DisconnectReason::OverBudget);
    // The handful of "needs a logged-in connection" lines, one closing line, the connect and the end.
    const std::vector<std::string> lines = LinesAbout(rawId);
    EXPECT_LE(lines.size(), 12u);
    const auto dropLines = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("needs a logged-in connection") != std::string::npos;
    });
    EXPECT_GE(dropLines, 1);
    EXPECT_LE(dropLines, static_cast<long>(limits.warningsPerInterval));
    EXPECT_GT(DroppedWhenClosed(rawId), 0);
    EXPECT_TRUE(server.manager->lobby().count(rawId) == 0);
    ExpectFramesBounded();
    ExpectHonestPlaysOn();
}

TEST_F(HostileClientTest, GarbageAfterTheLoginClosesTheConnectionWithOneLine) {
    struct Garbage {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    net::NetWriter unknownCommand;
    net::EncodeMessage(net::CommandMsg{1, 999, {}}, unknownCommand);
    const std::vector<Garbage> table = {
        {"an unknown message id", {0x77, 0x77, 1, 2, 3}, "unknown message id 30583; closing"},
        {"no message id", {0x01}, "has no message id; closing"},
        {"a command id that is none", unknownCommand.Take(), "999 is no command id; closing"},
        {"a batch entry of length 0", {0x03, 0x00, 0x00}, "a malformed message batch"},
        {"a login cut short", {0x00, 0x01, 0x05, 'a'}, "malformed LoginMsg"},
    };
    int n = 0;
    for (const Garbage& g : table) {
        SCOPED_TRACE(g.name);
        Client bad(netClock, "bad" + std::to_string(n), "secret12");
        ASSERT_NO_FATAL_FAILURE(EnterWorld(bad, "Bad" + std::to_string(n)));
        ++n;
        const net::ConnectionId badId = NewestConnection();
        ASSERT_NE(badId, honestId);
        bad.net.ServerConnection()->SendPacket(g.bytes);
        ASSERT_TRUE(Run({&bad}, [&] {
            return bad.net.State() == net::ClientState::Disconnected && !server.net.Find(badId);
        }));
        const std::vector<std::string> lines = LinesAbout(badId);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(g.line) != std::string::npos; }),
                  1)
            << ::testing::PrintToString(lines);
    }
    ExpectFramesBounded();
    ExpectHonestPlaysOn();
}

}  // namespace
}  // namespace dm::test
