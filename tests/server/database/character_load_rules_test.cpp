// What a load does with rows it cannot take as they are: clamped levels, skipped rows with their
// warnings, a position off the mesh, and names it cannot load.
#include "database_fixture.h"

namespace dm::test {
namespace {

using CharacterLoadRulesTest = DatabaseTest;

TEST_F(CharacterLoadRulesTest, LevelsAreClampedToOneAndTheMaximum) {
    // Warrior: maxLevel 20. Strike: maxLevel 5. Shield: maxLevel 4.
    const struct {
        // Wider than the int32_t level on purpose: the low 32 bits of 2^40 are zero, so narrowing
        // before clamping would give level 1 instead of the maximum. The stored 5 shows the three
        // limits apart: the character keeps 5, Strike just reaches its 5 and Shield is cut to 4.
        int64_t stored;
        int32_t character, skill, buff;
    } cases[] = {
        {0, 1, 1, 1},
        {-3, 1, 1, 1},
        {3, 3, 3, 3},
        {4, 4, 4, 4},
        {5, 5, 5, 4},
        {25, 20, 5, 4},
        {int64_t{1} << 40, 20, 5, 4},
    };
    // The character needs a skill row and a buff row, or the updates below would have nothing to
    // change. A skill is changed by copying it, editing the copy and setting it back.
    SaveNew("Bob", "acct", [](Player& p) {
        Skill strike = p.skills[0];
        strike.level = 1;
        p.skills.Set(0, strike);
        p.buffs.Add(Buff(*dynamic_cast<const BuffSkill*>(&SkillNamed("Shield")), 1, p.Now()));
    });
    SideConnection side(file);
    for (const auto& c : cases) {
        const std::string v = std::to_string(c.stored);
        // There is no WHERE clause, so every row of the three tables takes the value, and each
        // case overwrites the one before it.
        side.Exec("UPDATE characters SET level=" + v + "; UPDATE character_skills SET level=" + v +
                  "; UPDATE character_buffs SET level=" + v);
        auto p = Load("Bob", true);
        ASSERT_TRUE(p) << c.stored;
        EXPECT_EQ(p->level.get(), c.character) << c.stored;
        EXPECT_EQ(p->skills[0].level, c.skill) << c.stored;
        // An assertion rather than an expectation, since the next line indexes the list and must
        // not run when the buff was dropped.
        ASSERT_EQ(p->buffs.Count(), 1);
        EXPECT_EQ(p->buffs[0].level, c.buff) << c.stored;
    }
}

TEST_F(CharacterLoadRulesTest, RowsThatNameNothingAreSkippedAndTheRestLoads) {
    ASSERT_TRUE(db->TryLogin("acct", "0C60C80F961F0E71F3A9B524AF6012062FE037A6"));
    SaveNew("Bob", "acct", [](Player& p) {
        p.inventory.Set(1, Slot("Potion", 5));
        p.equipment.Set(0, Slot("Sword", 1));
        // Storage needs its empty slots before slot 1 can be set. Its rows carry the account's
        // name instead of the character's, as the inserts below show.
        p.storageSize = 3;
        for (int i = 0; i < 3; ++i) p.storage.Add(ItemSlot{});
        p.storage.Set(1, Slot("Rune", 2));
    });
    SideConnection side(file);
    // Written straight into the file, next to the valid rows saved above. The rows fail in
    // different ways: a slot outside the list (35 of 30, -1, 9 of 8, 7 of 3), a name without a
    // definition (Axe, Helm, Haste), or a skill that exists but is no buff (Fireball).
    side.Exec(
        "INSERT INTO character_inventory VALUES ('Bob', 35, 'Potion', 1, 0, 0, 0, 0, 0, '');"
        "INSERT INTO character_inventory VALUES ('Bob', 4, 'Axe', 1, 0, 0, 0, 0, 0, '');"
        "INSERT INTO character_inventory VALUES ('Bob', -1, 'Potion', 1, 0, 0, 0, 0, 0, '');"
        "INSERT INTO character_equipment VALUES ('Bob', 9, 'Sword', 1, 0, 0, '');"
        "INSERT INTO character_equipment VALUES ('Bob', 2, 'Helm', 1, 0, 0, '');"
        "INSERT INTO character_buffs VALUES ('Bob', 'Haste', 1, 5);"
        "INSERT INTO character_buffs VALUES ('Bob', 'Fireball', 1, 5);"
        "INSERT INTO character_skills VALUES ('Bob', 'Teleport', 2, 0, 0);"
        "INSERT INTO character_quests VALUES ('Bob', 'LostQuest', 1, 0);"
        "INSERT INTO character_storage VALUES ('acct', 7, 'Rune', 1, 0, 0, 0, 0, 0, '');"
        "INSERT INTO character_storage VALUES ('acct', 0, 'Pebble', 1, 0, 0, 0, 0, 0, NULL);");

    // Started only now, so that it holds what the load logs and nothing from the setup.
    log::LogCapture capture;
    auto p = Load("Bob");
    ASSERT_TRUE(p);
    const std::string hint = " Make sure that its definition is still in the content folder.";
    const std::vector<std::string> expected = {
        "LoadInventory: skipped slot 35 for Bob because it's bigger than size 30",
        "LoadInventory: skipped item Axe for Bob because it doesn't exist anymore." + hint,
        "LoadInventory: skipped slot -1 for Bob because it's negative",
        "LoadEquipment: skipped slot 9 for Bob because it's bigger than size 8",
        "LoadEquipment: skipped item Helm for Bob because it doesn't exist anymore." + hint,
        "LoadBuffs: skipped buff Haste for Bob because it doesn't exist anymore." + hint,
        "LoadBuffs: skipped buff Fireball for Bob because it is no buff skill anymore.",
    };
    // Both lists are sorted because the order of the warnings is not part of the rule; their exact
    // texts and their number are.
    std::vector<std::string> warnings = capture.Texts(spdlog::level::warn);
    std::sort(warnings.begin(), warnings.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(warnings, sorted);  // skills, quests and storage skip without a word

    EXPECT_EQ(p->inventory[1], Slot("Potion", 5));
    // A skipped item leaves an empty slot of amount 0 and the list keeps its size, while a skipped
    // buff or quest leaves no entry at all.
    EXPECT_EQ(p->inventory[4].amount, 0);
    EXPECT_EQ(p->equipment[0], Slot("Sword", 1));
    EXPECT_EQ(p->equipment[2].amount, 0);
    EXPECT_EQ(p->buffs.Count(), 0);
    EXPECT_EQ(p->quests.Count(), 0);
    ASSERT_EQ(p->storage.Count(), 3);
    EXPECT_EQ(p->storage[1], Slot("Rune", 2));
    EXPECT_EQ(p->storage[0].amount, 0);
}

TEST_F(CharacterLoadRulesTest, TheListsTakeTheSizesOfTheCharactersClass) {
    // Mage: 10 inventory slots and 2 equipment slots.
    auto mage = NewCharacter("Merlin", "acct", "Mage");
    // Slots 9 and 1 are the last that fit. The rows inserted below use 10 and 2, equal to the
    // sizes, and are the first to be refused.
    mage->inventory.Set(9, Slot("Potion", 3));
    mage->equipment.Set(1, Slot("Sword", 1));
    ASSERT_TRUE(db->CharacterSave(*mage, false).ok());
    // A temporary connection, closed at the end of this statement and so before the load.
    SideConnection(file).Exec(
        "INSERT INTO character_inventory VALUES ('Merlin', 10, 'Potion', 1, 0, 0, 0, 0, 0, '');"
        "INSERT INTO character_equipment VALUES ('Merlin', 2, 'Sword', 1, 0, 0, '');");
    log::LogCapture capture;
    auto p = Load("Merlin");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->inventory.Count(), 10);
    EXPECT_EQ(p->equipment.Count(), 2);
    EXPECT_EQ(p->inventory[9], Slot("Potion", 3));
    EXPECT_EQ(p->equipment[1], Slot("Sword", 1));
    EXPECT_EQ(capture.Texts(spdlog::level::warn),
              (std::vector<std::string>{"LoadInventory: skipped slot 10 for Merlin because it's bigger than size 10",
                                        "LoadEquipment: skipped slot 2 for Merlin because it's bigger than size 2"}));
}

TEST_F(CharacterLoadRulesTest, APositionOffTheMeshMovesToTheNearestStartPosition) {
    // The ground spans -60 ... 60; the start positions are (5, 0, 5) and (50, 0, -50).
    const struct {
        // The nearest start is measured from the saved point: (100, 0, -90) is about 64 from (50,
        // 0, -50) and about 134 from (5, 0, 5), so it goes to the former. The first case lies on
        // the mesh and must stay where it is.
        Vector3 saved, loaded;
    } cases[] = {
        {{12, 0, -7}, {12, 0, -7}},
        {{100, 0, -90}, {50, 0, -50}},
        {{-200, 0, 30}, {5, 0, 5}},
        {{10, 3, 10}, {5, 0, 5}},  // above the ground is off the mesh too
    };
    for (const auto& c : cases) {
        // The same name in every round, so each save replaces the position of the last.
        auto p = NewCharacter("Bob", "acct", "Warrior", c.saved);
        ASSERT_TRUE(db->CharacterSave(*p, false).ok());
        auto loaded = Load("Bob");
        ASSERT_TRUE(loaded);
        EXPECT_NEAR(loaded->position().x, c.loaded.x, 0.05) << c.saved.x;
        // Height gets a wider tolerance than x and z, as a navigation mesh only approximates the
        // ground's surface.
        EXPECT_NEAR(loaded->position().y, c.loaded.y, 0.3) << c.saved.x;
        EXPECT_NEAR(loaded->position().z, c.loaded.z, 0.05) << c.saved.x;
        EXPECT_TRUE(loaded->agent.isOnNavMesh()) << c.saved.x;
    }
}

TEST_F(CharacterLoadRulesTest, UnknownDeletedOrClasslessCharactersDoNotLoad) {
    SaveNew("Bob", "acct");
    SaveNew("Gone", "acct");
    ASSERT_TRUE(db->CharacterDelete("Gone").ok());
    SaveNew("Odd", "acct");
    // Changed in the file after a normal save, so the class name is the only thing wrong with this
    // character.
    SideConnection(file).Exec("UPDATE characters SET class='Paladin' WHERE name='Odd'");

    log::LogCapture capture;
    EXPECT_FALSE(Load("Nobody"));
    EXPECT_FALSE(Load("Gone"));
    // An unknown or deleted name is an ordinary answer and logs no error. This is checked before
    // Odd is loaded, because that load does log.
    EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
    EXPECT_FALSE(Load("Odd"));
    EXPECT_TRUE(capture.Contains("no class template named Paladin"));
    // Shows that loading works in this setup, so the failures above come from the characters
    // themselves.
    EXPECT_TRUE(Load("Bob"));
}

// ---- names ----

TEST_F(CharacterLoadRulesTest, NamesAreTheSameWithoutRegardToLetterCase) {
    SaveNew("Bob", "acct");
    EXPECT_TRUE(db->CharacterExists("bob").value());
    EXPECT_TRUE(db->CharacterExists("BOB").value());
    // The whole name has to match; a longer name that starts with a taken one is still free.
    EXPECT_FALSE(db->CharacterExists("Bobby").value());
    auto p = Load("bOB");
    ASSERT_TRUE(p);
    // The character carries the spelling it was saved with, not the one it was asked for by.
    EXPECT_EQ(p->name(), "Bob");
}

TEST_F(CharacterLoadRulesTest, ASaveDoesNotMoveACharacterInItsAccountsList) {
    // Mixed case, and created out of order: creation order would give Cid, amy, Bob, and a plain
    // byte comparison Bob, Cid, amy. Neither can pass for the expected list.
    for (const char* name : {"Cid", "amy", "Bob"}) SaveNew(name, "acct");
    const std::vector<std::string> before = db->CharactersForAccount("acct").value();
    SaveNew("amy", "acct");
    SaveNew("Cid", "acct");
    EXPECT_EQ(db->CharactersForAccount("acct").value(), before);
    EXPECT_EQ(before, (std::vector<std::string>{"amy", "Bob", "Cid"}));  // by name, without letter case
}

TEST_F(CharacterLoadRulesTest, ADeletedNameStaysTakenAndKeepsItsRows) {
    SaveNew("Bob", "acct", [](Player& p) { p.inventory.Set(0, Slot("Potion", 2)); });
    SaveNew("Amy", "acct");
    std::vector<std::string> names = db->CharactersForAccount("acct").value();
    std::sort(names.begin(), names.end());  // the file's order, which a save changes
    ASSERT_EQ(names, (std::vector<std::string>{"Amy", "Bob"}));

    ASSERT_TRUE(db->CharacterDelete("Bob").ok());
    // Deleting only marks the row, so the name still counts as existing in any letter case, while
    // the account's list and Load leave the character out.
    EXPECT_TRUE(db->CharacterExists("Bob").value());
    EXPECT_TRUE(db->CharacterExists("bob").value());
    EXPECT_EQ(db->CharactersForAccount("acct").value(), (std::vector<std::string>{"Amy"}));
    EXPECT_FALSE(Load("Bob"));
    SideConnection side(file);
    EXPECT_EQ(side.Value("SELECT deleted FROM characters WHERE name='Bob'"), "1");
    // The one filled slot is still stored, so the delete did not reach the character's other
    // tables.
    EXPECT_EQ(side.Value("SELECT Count(*) FROM character_inventory WHERE character='Bob'"), "1");
}

}  // namespace
}  // namespace dm::test
