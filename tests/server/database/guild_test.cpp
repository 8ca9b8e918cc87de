// Guild rows: written with a member's save, rewritten whole, found again at a load, removed.
#include "database_fixture.h"
#include "world/game_world.h"
#include "world/guild_system.h"

namespace dm::test {
namespace {

Guild MakeGuild(const std::string& name, std::vector<std::pair<std::string, GuildRank>> members,
                std::string notice = "Hunt at dawn") {
    Guild g;
    g.name = name;
    g.notice = std::move(notice);
    // The member list is optional, so it is made present here even when no members are given.
    g.members.emplace();
    // Members start at level 1 and offline; LoadGuild is expected to replace both from the
    // character rows and the online players.
    for (auto& [member, rank] : members) g.members->push_back({member, 1, false, rank});
    return g;
}

class GuildTest : public DatabaseTest {
protected:
    // group_concat over no rows gives NULL, which Value would return as the text "NULL"; coalesce
    // turns it into an empty string. The guild name is pasted into the SQL, so it must contain no
    // single quote.
    std::string MemberRows(const std::string& guild) {
        return SideConnection(file).Value(
            "SELECT coalesce(group_concat(character || ':' || rank), '') FROM character_guild WHERE guild='" + guild +
            "'");
    }
};

TEST_F(GuildTest, AMemberSaveWritesTheGuildAndASaveRewritesItsMembers) {
    SaveNew("Bob", "a", [](Player& p) {
        p.guild =
            MakeGuild("Wolves", {{"Bob", GuildRank::Master}, {"Amy", GuildRank::Member}, {"Cid", GuildRank::Vice}});
    });
    // The rank is stored as a number: Master 2, Vice 1, Member 0.
    EXPECT_EQ(MemberRows("Wolves"), "Bob:2,Amy:0,Cid:1");
    EXPECT_EQ(SideConnection(file).Value("SELECT notice FROM guild_info WHERE name='Wolves'"), "Hunt at dawn");
    EXPECT_TRUE(db->GuildExists("Wolves").value());
    EXPECT_FALSE(db->GuildExists("Bears").value());

    // Amy left: the next save of the guild drops her row.
    ASSERT_TRUE(
        db->SaveGuild(MakeGuild("Wolves", {{"Bob", GuildRank::Master}, {"Cid", GuildRank::Vice}}, "New notice")).ok());
    EXPECT_EQ(MemberRows("Wolves"), "Bob:2,Cid:1");
    EXPECT_EQ(SideConnection(file).Value("SELECT notice FROM guild_info WHERE name='Wolves'"), "New notice");
}

TEST_F(GuildTest, ACharacterWhoseFormerGuildIsNeverSavedAgainStillFindsIt) {
    SaveNew("Bob", "a", [](Player& p) {
        p.guild = MakeGuild("Wolves", {{"Bob", GuildRank::Member}, {"Amy", GuildRank::Master}});
    });
    // Bob leaves in memory and is saved outside any guild: nothing rewrites the Wolves' rows.
    SaveNew("Bob", "a", [](Player& p) { p.guild = Guild::Empty(); });
    // With the registry emptied, the load can find the guild only through the rows left in the
    // file.
    db->guilds().clear();
    auto p = Load("Bob");
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->guild.get().name);
    EXPECT_EQ(*p->guild.get().name, "Wolves");
    // The loaded record went into the registry, and the next load of a member takes it from there.
    ASSERT_EQ(db->guilds().count("Wolves"), 1u);
    // The file still has "Hunt at dawn", so the changed notice can reach Bob only from the
    // registry.
    db->guilds()["Wolves"].notice = "from the registry";
    auto again = Load("Bob");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->guild.get().notice, std::optional<std::string>("from the registry"));
}

TEST_F(GuildTest, AMemberRemovedWhileOfflineIsInNoGuildAtItsNextLoad) {
    SaveNew("Bob", "b", [](Player& p) {
        p.guild = MakeGuild("Wolves", {{"Amy", GuildRank::Master}, {"Bob", GuildRank::Member}});
    });
    // Amy kicks Bob while he is offline; nobody has saved the guild since, so his row is still there.
    h.world.guilds().guilds["Wolves"] = MakeGuild("Wolves", {{"Amy", GuildRank::Master}});
    auto bob = Load("Bob");
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->guild.get(), Guild::Empty());
}

TEST_F(GuildTest, LoadGuildGivesMembersInRowOrderWithTheirLevels) {
    // Level 9 is in Amy's character row, while the guild record made below gives her 1.
    SaveNew("Amy", "a", [](Player& p) { p.level = 9; });
    SaveNew("Bob", "b", [](Player& p) {
        p.guild =
            MakeGuild("Wolves", {{"Bob", GuildRank::Master}, {"Amy", GuildRank::Vice}, {"Ghost", GuildRank::Member}});
    });
    // Bob is in the world at level 14; his row still says 1.
    auto bob = NewCharacter("Bob", "b");
    bob->level = 14;
    h.world.onlinePlayers()["Bob"] = bob.get();

    DbResult<Guild> loaded = db->LoadGuild("Wolves");
    // The map holds a raw pointer to the local bob, so it is emptied right after the load, before
    // an ASSERT can return early.
    h.world.onlinePlayers().clear();
    ASSERT_TRUE(loaded.ok());
    const Guild& g = loaded.value();
    EXPECT_EQ(g.name, std::optional<std::string>("Wolves"));
    EXPECT_EQ(g.notice, std::optional<std::string>("Hunt at dawn"));
    ASSERT_TRUE(g.members);
    const std::vector<GuildMember> expected = {
        {"Bob", 14, true, GuildRank::Master},
        {"Amy", 9, false, GuildRank::Vice},
        {"Ghost", 1, false, GuildRank::Member},  // no character row
    };
    EXPECT_EQ(*g.members, expected);

    // An unknown guild is not an error: the result is ok, with no notice and a member list that is
    // present but empty.
    DbResult<Guild> unknown = db->LoadGuild("Bears");
    ASSERT_TRUE(unknown.ok());
    EXPECT_FALSE(unknown.value().notice);
    EXPECT_TRUE(unknown.value().members->empty());
}

TEST_F(GuildTest, RemoveGuildDeletesItsInfoAndItsMembers) {
    ASSERT_TRUE(db->SaveGuild(MakeGuild("Wolves", {{"Bob", GuildRank::Master}})).ok());
    // The second guild shows that removal is limited to the given name.
    ASSERT_TRUE(db->SaveGuild(MakeGuild("Bears", {{"Amy", GuildRank::Master}})).ok());
    ASSERT_TRUE(db->RemoveGuild("Wolves").ok());
    EXPECT_FALSE(db->GuildExists("Wolves").value());
    EXPECT_EQ(MemberRows("Wolves"), "");
    EXPECT_EQ(MemberRows("Bears"), "Amy:2");
}

TEST_F(GuildTest, JoiningANewGuildBeforeTheOldOneIsSavedMovesTheRow) {
    ASSERT_TRUE(db->SaveGuild(MakeGuild("Wolves", {{"Amy", GuildRank::Master}, {"Bob", GuildRank::Member}})).ok());
    auto bob = NewCharacter("Bob", "b");
    bob->guild = MakeGuild("Bears", {{"Cid", GuildRank::Master}, {"Bob", GuildRank::Member}});
    // Only Bob is saved, so the Wolves' own record is not rewritten. His row must still leave them
    // when the Bears are written, or he would be listed in two guilds. Cid gets a row without
    // having a saved character.
    ASSERT_TRUE(db->CharacterSaveMany({bob.get()}, true).ok());
    EXPECT_EQ(MemberRows("Bears"), "Cid:2,Bob:0");
    EXPECT_EQ(MemberRows("Wolves"), "Amy:2");
}

// The guild system's store is this database: a name is taken when the file or the registry has it.
TEST_F(GuildTest, ANameIsTakenByAStoredGuildAndByOneOnlyInTheRegistry) {
    GuildSystem& guilds = h.world.guilds();
    ASSERT_EQ(guilds.store(), db.get());
    ASSERT_TRUE(db->SaveGuild(MakeGuild("Stored", {{"Amy", GuildRank::Master}})).ok());
    guilds.guilds.clear();
    EXPECT_FALSE(guilds.CreateGuild("Bob", 3, "Stored"));
    // Created and not saved: only the registry has it, and a second creation must not overwrite it.
    ASSERT_TRUE(guilds.CreateGuild("Bob", 3, "Fresh"));
    EXPECT_FALSE(db->GuildExists("Fresh").value());
    EXPECT_FALSE(guilds.CreateGuild("Cid", 5, "Fresh"));
    EXPECT_EQ(guilds.guilds.at("Fresh").master(), "Bob");
    // Names are stored as given; another spelling is another guild, as in the file.
    EXPECT_TRUE(guilds.CreateGuild("Cid", 5, "fresh"));
}

TEST_F(GuildTest, ATerminatedGuildLeavesTheFileAfterTheSavesQueuedBeforeIt) {
    GuildSystem& guilds = h.world.guilds();
    auto bob = NewCharacter("Bob", "b");
    h.world.onlinePlayers()["Bob"] = bob.get();
    ASSERT_TRUE(guilds.CreateGuild("Bob", 3, "Wolves"));
    ASSERT_EQ(bob->guild.get().name, std::optional<std::string>("Wolves"));
    // The periodic save recorded the guild; the termination comes before the writer committed it.
    ASSERT_TRUE(db->QueueSaveMany({bob.get()}, true).ok());
    ASSERT_TRUE(guilds.TerminateGuild("Wolves", "Bob"));
    EXPECT_TRUE(db->Flush(std::chrono::seconds(10)).empty());
    h.world.onlinePlayers().clear();
    EXPECT_FALSE(db->GuildExists("Wolves").value());
    EXPECT_EQ(MemberRows("Wolves"), "");
    EXPECT_EQ(bob->guild.get(), Guild::Empty());
    auto loaded = Load("Bob");
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->guild.get().InUse());
}

struct DeletionCase {
    const char* name;
    std::vector<std::pair<std::string, GuildRank>> members;  // the stored guild; Bob is deleted
    std::string rowsAfter;                                    // "" and the guild is gone
    bool inRegistry;                                          // the guild is in use when Bob is deleted
};

void PrintTo(const DeletionCase& c, std::ostream* os) { *os << c.name; }

class GuildDeletionTest : public GuildTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(GuildDeletionTest, ADeletedCharacterLeavesItsGuild) {
    const DeletionCase& c = GetParam();
    SaveNew("Bob", "b");
    ASSERT_TRUE(db->SaveGuild(MakeGuild("Wolves", c.members)).ok());
    if (c.inRegistry) h.world.guilds().guilds["Wolves"] = db->LoadGuild("Wolves").value();
    ASSERT_TRUE(db->CharacterDelete("Bob").ok());
    h.world.guilds().RemoveDeletedCharacter("Bob");
    EXPECT_TRUE(db->Flush(std::chrono::seconds(10)).empty());
    EXPECT_EQ(MemberRows("Wolves"), c.rowsAfter);
    EXPECT_EQ(db->GuildExists("Wolves").value(), !c.rowsAfter.empty());
    EXPECT_EQ(h.world.guilds().guilds.count("Wolves"), c.rowsAfter.empty() ? 0u : 1u);
    if (!c.rowsAfter.empty()) {
        auto loaded = db->LoadGuild("Wolves");
        ASSERT_TRUE(loaded.ok());
        EXPECT_EQ(loaded.value().members, h.world.guilds().guilds.at("Wolves").members);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuildDeletionTest,
    ::testing::Values(
        DeletionCase{"member", {{"Amy", GuildRank::Master}, {"Bob", GuildRank::Member}}, "Amy:2", false},
        DeletionCase{"member of a guild in use", {{"Amy", GuildRank::Master}, {"Bob", GuildRank::Member}}, "Amy:2",
                     true},
        DeletionCase{"master hands over to the first vice",
                     {{"Bob", GuildRank::Master}, {"Amy", GuildRank::Member}, {"Cid", GuildRank::Vice}},
                     "Amy:0,Cid:2", false},
        DeletionCase{"master without vice hands over to the first member",
                     {{"Bob", GuildRank::Master}, {"Amy", GuildRank::Member}, {"Cid", GuildRank::Member}},
                     "Amy:2,Cid:0", true},
        DeletionCase{"master alone ends the guild", {{"Bob", GuildRank::Master}}, "", false}));

TEST_F(GuildTest, DeletingACharacterWithoutAGuildTouchesNoGuild) {
    SaveNew("Bob", "b");
    ASSERT_TRUE(db->SaveGuild(MakeGuild("Wolves", {{"Amy", GuildRank::Master}})).ok());
    ASSERT_TRUE(db->CharacterDelete("Bob").ok());
    h.world.guilds().RemoveDeletedCharacter("Bob");
    EXPECT_TRUE(db->Flush(std::chrono::seconds(10)).empty());
    EXPECT_EQ(MemberRows("Wolves"), "Amy:2");
}

}  // namespace
}  // namespace dm::test
