// The light bots of load runs end to end: the real program's server and `drossmoor bots --light` over
// loopback ENet. Each bot logs in (its account registered, its character made), enters the world, walks
// out to the monsters and casts; the server keeps their characters where they walked.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "program_server.h"
#include "support/temp_dir.h"

namespace dm::test {
namespace {

TEST(LightBots, EveryLightBotLogsInEntersWalksAndCasts) {
    TempDir dir;
    ProgramServer server(dir);
    const std::filesystem::path& database = server.database;
    const std::string address = server.WaitForAddress();
    ASSERT_FALSE(address.empty()) << server.process.Output();

    // Six bots: two of each class, whose attacks reach 2 to 12 units.
    ChildProcess bots(DROSSMOOR_PROGRAM,
                      {"bots", "--light", "--server", address, "--count", "6", "--seconds", "45", "--prefix", "light",
                       "--content", DataDir()},
                      dir.Path() / "bots.log");
    EXPECT_EQ(bots.Wait(150), 0) << bots.Output();
    const std::string out = bots.Output();
    EXPECT_NE(out.find("bots: 6 of 6 did what they set out to do"), std::string::npos) << out;
    EXPECT_NE(out.find("(6 bots)"), std::string::npos) << "every bot reached the world: " << out;
    EXPECT_NE(out.find(", 0 state(s) that did not read"), std::string::npos) << out;
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    server.Stop();

    // Saved where they walked: every one left the town's start positions (all within 10 units of (50, 300))
    // for the hunting grounds.
    EXPECT_EQ(Sqlite(database, "SELECT count(*) FROM characters WHERE name LIKE 'light%'"), "6");
    EXPECT_EQ(Sqlite(database, "SELECT count(*) FROM characters WHERE name LIKE 'light%' AND "
                               "(x - 50) * (x - 50) + (z - 300) * (z - 300) > 30 * 30"),
              "6");
}

}  // namespace
}  // namespace dm::test
