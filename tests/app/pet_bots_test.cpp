// Pets and mounts end to end: a bot of the real program with gold buys a pet item and a mount item from
// the town's merchant over loopback ENet, summons the pet, which fights beside it, rides the mount
// between fights, and leaves with both out; the item rows in the server's SQLite file hold what the pet
// gained, and a restarted server loads them and writes them back unchanged.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>

#include "program_server.h"
#include "support/temp_dir.h"

namespace dm::test {
namespace {

std::string RunBots(const TempDir& dir, const std::string& address, const std::string& seconds, bool pets,
                    const std::string& logName) {
    std::vector<std::string> args{"bots", "--server", address, "--count", "1", "--seconds", seconds,
                                  "--prefix", "tamer", "--content", DataDir()};
    if (pets) args.push_back("--pets");
    ChildProcess bots(DROSSMOOR_PROGRAM, args, dir.Path() / logName);
    // A visit too short for a cast counts as a bot that failed its hunt: only the long run must succeed.
    const auto exit = bots.Wait(pets ? 200 : 60);
    if (pets) {
        EXPECT_EQ(exit, 0) << bots.Output();
    }
    return bots.Output();
}

const char kCreatureRows[] =
    "SELECT name || ':' || summonedHealth || ':' || summonedLevel || ':' || summonedExperience FROM "
    "character_inventory WHERE character = 'tamer1' AND name IN ('MarshOwlFeather', 'PlainsPonyBridle') ORDER BY name";

TEST(PetBots, ABotBuysSummonsFightsRidesAndTheFileKeepsTheCreatures) {
    TempDir dir;
    std::string rows;
    {
        ProgramServer server(dir, "server.log");
        const std::string address = server.WaitForAddress();
        ASSERT_FALSE(address.empty()) << server.process.Output();
        // The character is made by a first short visit; then it is given the gold for the two items.
        RunBots(dir, address, "3", false, "bots1.log");
        ASSERT_TRUE(server.process.WaitForLine("saved:tamer1", 60)) << server.process.Output();
        Sqlite(server.database, "UPDATE characters SET gold = 3000 WHERE name = 'tamer1'");

        const std::string summary = RunBots(dir, address, "90", true, "bots2.log");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(summary, m, std::regex(R"(pets summoned: (\d+), pet fights: (\d+), mounts ridden: (\d+))")))
            << summary;
        EXPECT_GE(std::stoi(m[1]), 1);
        EXPECT_GE(std::stoi(m[2]), 1) << "the pet took up a fight";
        EXPECT_GE(std::stoi(m[3]), 1);
        EXPECT_NE(summary.find("purchases at merchants: 2"), std::string::npos) << summary;
        server.Stop();
        rows = Sqlite(server.database, kCreatureRows);
    }
    // The cheapest pet (the owl) and mount (the pony) were bought; what the pet went through while out (a
    // level or experience from its owner's kills, or wounds, or its death) is in its row although the bot
    // left with it out: the row is no longer a new owl's 80 health at level 1 with no experience.
    std::smatch m;
    ASSERT_TRUE(std::regex_match(rows, m, std::regex(R"(MarshOwlFeather:(\d+):(\d+):(\d+)\nPlainsPonyBridle:(\d+):1:0)")))
        << rows;
    EXPECT_TRUE(std::stoi(m[1]) < 80 || std::stoi(m[2]) > 1 || std::stoi(m[3]) > 0) << rows;
    EXPECT_LE(std::stoi(m[4]), 180);

    // A restarted server loads the creatures with the character and saves them back as they were.
    ProgramServer again(dir, "server2.log");
    const std::string address = again.WaitForAddress();
    ASSERT_FALSE(address.empty()) << again.process.Output();
    RunBots(dir, address, "3", false, "bots3.log");
    ASSERT_TRUE(again.process.WaitForLine("saved:tamer1", 60)) << again.process.Output();
    again.Stop();
    EXPECT_EQ(Sqlite(dir.Path() / "Database.sqlite", kCreatureRows), rows);
}

}  // namespace
}  // namespace dm::test
