// Quests end to end: bots of the real program talk to the town's quest giver over loopback ENet, accept
// the wolf hunt, hunt, and hand it in; the quest rows are in the server's SQLite file, and a restarted
// server loads them with the character and writes them back.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "program_server.h"
#include "support/temp_dir.h"

namespace dm::test {
namespace {

const char kWolfCullingRows[] =
    "SELECT character || ':' || progress || ':' || completed FROM character_quests WHERE name = 'WolfCulling' "
    "ORDER BY character";

TEST(QuestBots, BotsAcceptAndCompleteAKillQuestAndTheRowsOutliveARestart) {
    TempDir dir;
    {
        ProgramServer server(dir, "server.log");
        const std::string address = server.WaitForAddress();
        ASSERT_FALSE(address.empty()) << server.process.Output();
        // The bots play until both have handed the quest in, then are asked to leave; --seconds is only
        // the bound of a run that goes wrong.
        ChildProcess bots(DROSSMOOR_PROGRAM,
                          {"bots", "--server", address, "--count", "2", "--seconds", "420", "--prefix", "quester",
                           "--quests", "--content", DataDir(), "--log-level", "info"},
                          dir.Path() / "bots.log");
        for (const char* bot : {"bot quester1: quests completed: 1", "bot quester2: quests completed: 1"})
            EXPECT_TRUE(bots.WaitForLine(bot, 430)) << bots.Output();
        bots.Signal(SIGINT);
        const auto botsExit = bots.Wait(60);
        EXPECT_EQ(botsExit, 0) << bots.Output();
        EXPECT_NE(bots.Output().find("quests accepted: 2, completed: 2"), std::string::npos) << bots.Output();
        server.Stop();
    }
    const std::string done = "quester1:5:1\nquester2:5:1";
    ASSERT_EQ(Sqlite(dir.Path() / "Database.sqlite", kWolfCullingRows), done);

    // A restarted server loads the completed quest with the character and saves it again on the way out.
    ProgramServer again(dir, "server2.log");
    const std::string address = again.WaitForAddress();
    ASSERT_FALSE(address.empty()) << again.process.Output();
    ChildProcess client(DROSSMOOR_PROGRAM,
                        {"client", "--headless", "--server", address, "--account", "quester1", "--password",
                         "botpassword", "--character", "quester1", "--seconds", "3"},
                        dir.Path() / "client.log");
    EXPECT_TRUE(client.WaitForLine("in the world as quester1", kStartSeconds)) << client.Output();
    client.Wait(60);
    again.Stop();
    EXPECT_EQ(Sqlite(dir.Path() / "Database.sqlite", kWolfCullingRows), done);
}

}  // namespace
}  // namespace dm::test
