// The balance of the shipped content, played by the real combat code: every level of every class has a
// monster that pays it, no level takes more than three times as long as the one before, and the pace the
// tool reports for a made-up world follows that world's content (a monster-less band shows as a fault).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/content_balance.h"
#include "content/content.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

class ContentBalanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app::RegisterAllKinds();
        SetCurrentContent(Content::FromFolder(test::SourceDir() / "data"));
        rows_ = new std::vector<app::BalanceRow>(app::PlayBalance());
    }
    static void TearDownTestSuite() {
        delete rows_;
        rows_ = nullptr;
    }
    static std::vector<app::BalanceRow>* rows_;
};
std::vector<app::BalanceRow>* ContentBalanceTest::rows_ = nullptr;

TEST_F(ContentBalanceTest, EveryLevelOfEveryClassHasAPayingMonsterAndNoWall) {
    ASSERT_EQ(rows_->size(), 90u);  // three classes, levels 1 to 30
    for (const std::string& fault : app::BalanceFaults(*rows_)) ADD_FAILURE() << fault;
    for (const app::BalanceRow& r : *rows_) {
        SCOPED_TRACE(r.className + " " + std::to_string(r.level));
        EXPECT_GT(r.experiencePerHour, 0);
        EXPECT_GT(r.secondsToKill, 0);
        // A paying monster lies within nine levels below and five above.
        EXPECT_GE(r.monsterLevel, r.level - 9);
        EXPECT_LE(r.monsterLevel, r.level + 5);
        EXPECT_EQ(r.secondsToNextLevel > 0, r.level < 30);
    }
}

TEST_F(ContentBalanceTest, EachBandWearsItsTierOfGear) {
    for (const app::BalanceRow& r : *rows_) {
        SCOPED_TRACE(r.className + " " + std::to_string(r.level));
        EXPECT_LE(r.gearTier, r.level);
        EXPECT_GE(r.gearTier, r.level - 8);  // no band waits long for its next tier
    }
}

TEST_F(ContentBalanceTest, TheTableHasALinePerClassAndLevel) {
    const std::string table = app::FormatBalance(*rows_);
    size_t lines = 0;
    for (char c : table) lines += c == '\n';
    EXPECT_EQ(lines, rows_->size() + 2);  // the heading and its rule
    EXPECT_NE(table.find("| Warrior | 1-5 | 1 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| Mage | 30 | 30 |"), std::string::npos) << table;
}

// The faults themselves, on rows made up to show each kind once.
TEST(BalanceFaults, NamesALevelWithoutMonsterAndAWallButNotTheLastLevel) {
    auto row = [](int32_t level, const char* monster, double toNext) {
        app::BalanceRow r;
        r.className = "Warrior";
        r.level = level;
        r.monster = monster;
        r.secondsToNextLevel = toNext;
        return r;
    };
    const std::vector<app::BalanceRow> rows = {row(1, "Rat", 60), row(2, "Rat", 180), row(3, "Rat", 541),
                                               row(4, "", 0), row(5, "Wolf", 100), row(6, "Wolf", 0)};
    const std::vector<std::string> faults = app::BalanceFaults(rows);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "Warrior level 3 takes 9 min, more than three times level 2's 3 min");
    EXPECT_EQ(faults[1], "Warrior level 4: no monster pays experience");
    EXPECT_TRUE(app::BalanceFaults({row(1, "Rat", 60), row(2, "Rat", 180)}).empty());  // three times is allowed
}

TEST(LevelBand, FollowsTheTiersOfGear) {
    const std::pair<int32_t, const char*> cases[] = {{1, "1-5"}, {5, "1-5"}, {6, "6-11"}, {17, "12-17"}, {29, "24-29"}, {30, "30"}};
    for (const auto& [level, band] : cases) EXPECT_EQ(app::LevelBand(level), band) << level;
}

// A world whose only monster is a level-2 wolf: from level 12 on nothing pays, and the tool says so.
TEST(ContentBalance, AWorldWithoutStrongMonstersHasLevelsThatNothingPays) {
    app::RegisterAllKinds();
    test::TempDir dir;
    const auto data = test::SourceDir() / "data";
    std::filesystem::copy(data, dir.Path() / "data", std::filesystem::copy_options::recursive);
    // Keep the wolves alone in the scene: every other monster placement goes.
    const auto scenePath = dir.Path() / "data" / "scenes" / "Drossmoor.json";
    std::ifstream in(scenePath);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string scene = text.str();
    for (const char* kind : {"RiverRat", "WildBoar", "Bandit", "BanditArcher", "CanyonBat", "CanyonSkeleton", "BoneCaster",
                             "GullySpider", "CanyonImp", "StoneGolem", "EmberHound", "AshWraith", "CinderSpider",
                             "MagmaGolem", "DemonWarlord", "PyreLord"}) {
        const std::string from = std::string("\"template\": \"") + kind + "\"";
        for (size_t at = scene.find(from); at != std::string::npos; at = scene.find(from, at))
            scene.replace(at, from.size(), "\"template\": \"PlainsWolf\"");
    }
    std::ofstream(scenePath) << scene;
    SetCurrentContent(Content::FromFolder(dir.Path() / "data"));
    app::BalanceOptions quick;
    quick.fightsPerMonster = 1;
    const std::vector<app::BalanceRow> rows = app::PlayBalance(quick);
    SetCurrentContent(Content::FromFolder(data));
    for (const app::BalanceRow& r : rows) {
        SCOPED_TRACE(r.className + " " + std::to_string(r.level));
        EXPECT_EQ(r.monster.empty(), r.level >= 12);  // a wolf pays only up to nine levels above it
        if (!r.monster.empty()) {
            EXPECT_EQ(r.monster, "PlainsWolf");
        }
    }
    size_t unpaid = 0;
    for (const std::string& fault : app::BalanceFaults(rows)) unpaid += fault.ends_with(": no monster pays experience");
    EXPECT_EQ(unpaid, 3u * 19u);  // levels 12 to 30 of each class
}

}  // namespace
}  // namespace dm
