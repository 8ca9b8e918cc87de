// The seed inputs of the replication fuzz target (tests/fuzz/corpus/fuzz_replication) still say what they
// were written to say: each decodes without closing the link and leaves the copies it was made for. A
// change of the wire format that left them behind would quietly blunt the fuzzer.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "replication_fixture.h"
#include "support/temp_dir.h"

namespace dm::test {
namespace {

std::vector<uint8_t> ReadSeed(const std::string& name) {
    std::ifstream in(SourceDir() / "tests/fuzz/corpus/fuzz_replication" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hands the seed's packets to `client` as if `server` had sent them; false when one closed the link.
bool Play(const std::vector<uint8_t>& script, ServerSide& server, ClientSide& client) {
    if (!client.net.ConnectLocal(server.net) || !PumpUntil(server, {&client}, [&] { return client.connected; }))
        return false;
    net::Connection& link = *client.net.ServerConnection();
    for (size_t pos = 0; pos + 2 <= script.size();) {
        const size_t length = script[pos] | size_t{script[pos + 1]} << 8;
        if (pos + 2 + length > script.size()) return false;
        link.Deliver(client.net.Messages(), std::span(script).subspan(pos + 2, length));
        if (!link.IsOpen()) return false;
        pos += 2 + length;
    }
    return true;
}

TEST(FuzzSeeds, EachSeedDecodesToTheCopiesItWasWrittenFor) {
    struct Case {
        const char* seed;
        std::vector<ObjectId> copies;  // left at the end
        ObjectId owned;
        bool frame;  // a client frame at the end, for what waited for the destroy pass
    };
    const Case cases[] = {
        {"monster_spawn_delta_call_destroy", {}, kNoObject, false},
        {"player_owned_lists_and_records", {7}, 7, false},
        {"skill_effects", {5, 9}, kNoObject, false},
        {"respawn_under_the_same_id", {5}, kNoObject, true},
        {"unknown_template_and_object", {}, kNoObject, false},
    };
    log::LogCapture quiet;
    for (const Case& c : cases) {
        const std::vector<uint8_t> script = ReadSeed(c.seed);
        ASSERT_FALSE(script.empty()) << c.seed;
        ServerSide server;
        ClientSide client;
        ASSERT_TRUE(Play(script, server, client)) << c.seed;
        // The respawn seed's skills are unlearned: a frame asks the content for the bonuses of learned ones.
        if (c.frame) client.Frame();
        EXPECT_EQ(client.replication.CopyCount(), c.copies.size()) << c.seed;
        for (ObjectId id : c.copies) EXPECT_NE(client.replication.Find(id), nullptr) << c.seed << " object " << id;
        EXPECT_EQ(client.replication.Owned() ? client.replication.Owned()->id() : kNoObject, c.owned) << c.seed;
    }
}

TEST(FuzzSeeds, ThePlayerSeedCarriesEveryKindOfValue) {
    const std::vector<uint8_t> script = ReadSeed("player_owned_lists_and_records");
    ServerSide server;
    ClientSide client;
    ASSERT_TRUE(Play(script, server, client));
    auto* ana = client.Copy<TestPlayer>(7);
    ASSERT_NE(ana, nullptr);
    EXPECT_EQ(ana->name(), "Ana");
    EXPECT_EQ(ana->_health.get(), 80);
    EXPECT_EQ(ana->gold(), 300);
    EXPECT_EQ(ana->strength.get(), 3);
    EXPECT_TRUE(ana->guild.get() == Guild::Empty());
    EXPECT_EQ(ana->skills[0].level, 2);
    ASSERT_EQ(ana->inventory.size(), 2u);
    EXPECT_EQ(ana->inventory[0].amount, 5);
    ASSERT_EQ(ana->quests.size(), 1u);
    EXPECT_TRUE(ana->quests[0].completed);
    EXPECT_EQ(ana->tradeOfferItems[1], 2);
    EXPECT_EQ(ana->clipsToPlay, (std::vector<std::string>{"Death"}));  // RpcClientOnDeath ran on the copy
}

}  // namespace
}  // namespace dm::test
