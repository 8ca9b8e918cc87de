// Dungeons end to end: two bots of the real program form a party in town, take the teleporter to the
// canyon, walk into the dungeon's portal over loopback ENet and are put into one shared copy, fight its
// monsters and leave; the server's next occupancy check destroys the copy with everything it spawned, and
// the world holds as many entities as before the copy was made.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>

#include "program_server.h"
#include "support/temp_dir.h"

namespace dm::test {
namespace {

TEST(DungeonBots, APartyWalksIntoOneCopyFightsLeavesAndTheCopyGoesWithItsObjects) {
    TempDir dir;
    ProgramServer server(dir);
    const std::string address = server.WaitForAddress();
    ASSERT_FALSE(address.empty()) << server.process.Output();

    ChildProcess bots(DROSSMOOR_PROGRAM,
                      {"bots", "--server", address, "--count", "2", "--seconds", "100", "--prefix", "delver",
                       "--dungeon", "--content", DataDir()},
                      dir.Path() / "bots.log");
    EXPECT_EQ(bots.Wait(240), 0) << bots.Output();
    std::smatch m;
    const std::string summary = bots.Output();
    ASSERT_TRUE(std::regex_search(summary, m, std::regex(R"(dungeon copies entered: (\d+), left: (\d+), monsters fought there: (\d+))")))
        << summary;
    EXPECT_EQ(m[1], "2");
    EXPECT_EQ(m[2], "2");
    EXPECT_GT(std::stoi(m[3]), 0);
    EXPECT_NE(summary.find("parties joined: 2"), std::string::npos) << summary;

    // The copy's destruction is in the log once both have left and a check has run.
    ASSERT_TRUE(server.process.WaitForLine("destroyed because no members of party", 60)) << server.process.Output();
    ASSERT_TRUE(server.process.WaitForLine(" took ", 10)) << server.process.Output();
    server.Stop();
    const std::string log = server.process.Output();
    // Both bots entered through the portal into the one copy of their party's key.
    std::smatch made;
    ASSERT_TRUE(std::regex_search(log, made, std::regex(R"(Teleporting delver\d to new instance=(CanyonCrypt\(\d+\)) with partyId=(\d+))")))
        << log;
    const std::string copy = made[1];
    EXPECT_NE(log.find("to existing instance=" + copy + " with partyId=" + std::string(made[2])), std::string::npos) << log;
    std::smatch spawned, took;
    ASSERT_TRUE(std::regex_search(log, spawned, std::regex("Instance " + std::regex_replace(copy, std::regex(R"([()])"), R"(\$&)") +
                                                           R"( spawned (\d+) networked objects)")))
        << log;
    ASSERT_TRUE(std::regex_search(
        log, took,
        std::regex(R"(took (\d+) networked objects with it; the world holds (\d+) entities, (\d+) before it was made)")))
        << log;
    EXPECT_EQ(spawned[1], took[1]) << "everything the copy spawned went with it";
    EXPECT_EQ(took[2], took[3]) << "the world is back to its count";
    EXPECT_EQ(log.find("Creating CanyonCrypt Instance", log.find("Creating CanyonCrypt Instance") + 1), std::string::npos)
        << "one copy for the party";
}

}  // namespace
}  // namespace dm::test
