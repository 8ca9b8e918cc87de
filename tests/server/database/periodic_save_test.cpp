// The periodic save writes only the rows that changed since it last wrote a character. Whatever happens
// between two saves, the file must end up as a save of every row leaves it: the players are saved
// periodically into the fixture's file and each of them whole (CharacterSave) into a second file, and
// the two files must hold the same rows.
#include "database_fixture.h"

namespace dm::test {
namespace {

// Every row the saves write, as text in key order; the save time is left out.
std::vector<std::string> Dump(const std::filesystem::path& file) {
    static const char* const kQueries[] = {
        "SELECT 'characters', name, account, class, x, y, z, level, health, mana, strength, intelligence, experience, "
        "skillExperience, gold, coins, online, deleted, respawn FROM characters ORDER BY name",
        "SELECT 'inventory', * FROM character_inventory ORDER BY character, slot",
        "SELECT 'equipment', * FROM character_equipment ORDER BY character, slot",
        "SELECT 'skills', * FROM character_skills ORDER BY character, name",
        "SELECT 'buffs', * FROM character_buffs ORDER BY character, name",
        "SELECT 'quests', * FROM character_quests ORDER BY character, name",
        "SELECT 'storage', * FROM character_storage ORDER BY account, slot",
        "SELECT 'daily', * FROM character_dailyRewards ORDER BY account, rowid",
        "SELECT 'account', name, goldInStorage, storageSize FROM accounts ORDER BY name",
    };
    SideConnection side(file);
    std::vector<std::string> rows;
    for (const char* query : kQueries)
        for (const auto& row : side.Rows(query)) {
            std::string text;
            for (const auto& column : row) text += column + "|";
            rows.push_back(text);
        }
    return rows;
}

const char* const kPassword = "0C60C80F961F0E71F3A9B524AF6012062FE037A6";

// Something in every list: two stacks and a sword with runes, an equipped sword, Strike learned with a
// cooldown, the Shield buff, a quest under way, two daily rewards, a storage with a rune.
void Outfit(Player& p, double now) {
    p.level = 5;
    p.SetGold(300);
    p.inventory.Set(0, Slot("Potion", 20));
    p.inventory.Set(2, Slot("Sword", 1, 4, 2, {3, 5, 0, 0, 0, 0, 0}));
    p.inventory.Set(5, Slot("Rune", 4));
    p.equipment.Set(0, Slot("Sword", 1, 1, 1, {6, 0, 0, 0, 0, 0, 0}));
    Skill strike = p.skills[0];
    strike.level = 2;
    strike.cooldownEnd = now + 2.5;
    p.skills.Set(0, strike);
    Buff shield(*dynamic_cast<const BuffSkill*>(&SkillNamed("Shield")), 2, now);
    p.buffs.Add(shield);
    Quest hunt(*ScriptableQuest::dict()->FindByName("WolfHunt"));
    hunt.progress = 1;
    p.quests.Add(hunt);
    p.dailyRewards.Add({12, 0});
    p.dailyRewards.Add({13, 1});
    p.storageSize = 4;
    p.goldInStorage = 50;
    for (int i = 0; i < 4; ++i) p.storage.Add(ItemSlot{});
    p.storage.Set(1, Slot("Rune", 3, 0, 1, {2, 0, 0, 0, 0, 0, 0}));
}

template <typename T>
void Change(SyncList<T>& list, int32_t index, const std::function<void(T&)>& change) {
    T value = list[static_cast<size_t>(index)];
    change(value);
    list.Set(index, value);
}

class PeriodicSaveTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        mirror = std::make_unique<Database>(h.world, mirrorFile);
        ASSERT_TRUE(mirror->Connect().ok());
        // Ben and Cid share an account, so its storage and daily rewards are written twice a save.
        const std::pair<const char*, const char*> characters[] = {
            {"Ann", "acct-1"}, {"Ben", "acct-2"}, {"Cid", "acct-2"}};
        for (const auto& [name, account] : characters) {
            Login(account);
            players.push_back(NewCharacter(name, account));
            Outfit(*players.back(), h.world.Now());
        }
        Login("acct-moved");
        ASSERT_TRUE(SaveBoth());
    }

    void Login(const std::string& account) {
        ASSERT_TRUE(db->TryLogin(account, kPassword));
        ASSERT_TRUE(mirror->TryLogin(account, kPassword));
    }

    std::vector<Player*> Online() {
        std::vector<Player*> out;
        for (auto& p : players) out.push_back(p.get());
        return out;
    }

    // The periodic save into the fixture's file, and each player saved whole into the mirror.
    ::testing::AssertionResult SaveBoth() {
        if (DbStatus s = db->CharacterSaveMany(Online(), true); !s)
            return ::testing::AssertionFailure() << "periodic save: " << s.error();
        if (::testing::AssertionResult mirrored = SaveMirror(); !mirrored) return mirrored;
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult SaveMirror() {
        for (auto& p : players)
            if (DbStatus s = mirror->CharacterSave(*p, true); !s)
                return ::testing::AssertionFailure() << "whole save: " << s.error();
        return ::testing::AssertionSuccess();
    }

    void ExpectTheSameRows() { EXPECT_EQ(Dump(file), Dump(mirrorFile)); }

    // Freezes a table's rows with a trigger, as an operator might with the sqlite3 shell.
    void Freeze(const std::string& when) {
        const ShellResult r = Shell("CREATE TRIGGER frozen " + when + " BEGIN SELECT RAISE(ABORT, 'frozen'); END;\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    void Thaw() {
        const ShellResult r = Shell("DROP TRIGGER frozen;\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }

    std::filesystem::path mirrorFile = dir.Path() / "mirror" / "Database.sqlite";
    std::unique_ptr<Database> mirror;
    std::vector<std::unique_ptr<Player>> players;
};

struct Happening {
    const char* what;
    std::function<void(Player&, ManualClock&)> apply;
};

// Applied one after another to every player, each followed by a save: every kind of change a list
// can undergo, on top of all the changes before it.
const Happening kHappenings[] = {
    {"nothing", [](Player&, ManualClock&) {}},
    {"a stack's amount",
     [](Player& p, ManualClock&) { Change<ItemSlot>(p.inventory, 0, [](ItemSlot& s) { s.amount = 7; }); }},
    {"a slot emptied", [](Player& p, ManualClock&) { p.inventory.Set(5, ItemSlot{}); }},
    {"an item into an empty slot", [](Player& p, ManualClock&) { p.inventory.Set(9, Slot("Rune", 2)); }},
    {"two slots swapped",
     [](Player& p, ManualClock&) {
         const ItemSlot first = p.inventory[0];
         p.inventory.Set(0, p.inventory[2]);
         p.inventory.Set(2, first);
     }},
    {"a slot whose amount went to 0",
     [](Player& p, ManualClock&) { Change<ItemSlot>(p.inventory, 9, [](ItemSlot& s) { s.amount = 0; }); }},
    {"the same item back in that slot",
     [](Player& p, ManualClock&) { Change<ItemSlot>(p.inventory, 9, [](ItemSlot& s) { s.amount = 2; }); }},
    {"a rune within the upgrade",
     [](Player& p, ManualClock&) { Change<ItemSlot>(p.inventory, 0, [](ItemSlot& s) { (*s.upgradeIND)[1] = 4; }); }},
    {"a rune entry beyond the upgrade",
     [](Player& p, ManualClock&) { Change<ItemSlot>(p.inventory, 0, [](ItemSlot& s) { (*s.upgradeIND)[5] = 9; }); }},
    {"an upgrade above the rune array",
     [](Player& p, ManualClock&) { Change<ItemSlot>(p.inventory, 0, [](ItemSlot& s) { s.upgrade = 9; }); }},
    {"runes past the array's end",
     [](Player& p, ManualClock&) {
         Change<ItemSlot>(p.inventory, 0, [](ItemSlot& s) {
             s.upgradeIND->push_back(8);
             s.upgradeIND->push_back(1);
         });
     }},
    {"the upgrade back within the array",
     [](Player& p, ManualClock&) { Change<ItemSlot>(p.inventory, 0, [](ItemSlot& s) { s.upgrade = 2; }); }},
    {"summoned values",
     [](Player& p, ManualClock&) {
         Change<ItemSlot>(p.inventory, 9, [](ItemSlot& s) {
             s.item.summonedHealth = 40;
             s.item.summonedExperience = int64_t{1} << 35;
         });
     }},
    {"summoned values of equipment, which keeps none",
     [](Player& p, ManualClock&) { Change<ItemSlot>(p.equipment, 0, [](ItemSlot& s) { s.item.summonedLevel = 3; }); }},
    {"an equipment slot's holes",
     [](Player& p, ManualClock&) { Change<ItemSlot>(p.equipment, 0, [](ItemSlot& s) { s.upgradeHoles = 2; }); }},
    {"an equipment slot filled", [](Player& p, ManualClock&) { p.equipment.Set(1, Slot("Sword", 1)); }},
    {"time passing: cooldown and buff time run down", [](Player&, ManualClock& clock) { clock.Advance(0.25); }},
    {"a cooldown run out and the buff with it", [](Player&, ManualClock& clock) { clock.Advance(40); }},
    {"a skill cast",
     [](Player& p, ManualClock& clock) {
         Change<Skill>(p.skills, 0, [&](Skill& s) { s.castTimeEnd = clock.Now() + 1; });
     }},
    {"a skill learned", [](Player& p, ManualClock&) { Change<Skill>(p.skills, 1, [](Skill& s) { s.level = 1; }); }},
    {"a skill's level", [](Player& p, ManualClock&) { Change<Skill>(p.skills, 1, [](Skill& s) { s.level = 3; }); }},
    {"a skill unlearned", [](Player& p, ManualClock&) { Change<Skill>(p.skills, 0, [](Skill& s) { s.level = 0; }); }},
    {"the buff removed", [](Player& p, ManualClock&) { p.buffs.Clear(); }},
    {"the buff cast again",
     [](Player& p, ManualClock& clock) {
         p.buffs.Add(Buff(*dynamic_cast<const BuffSkill*>(&SkillNamed("Shield")), 3, clock.Now()));
     }},
    {"a quest's progress", [](Player& p, ManualClock&) { Change<Quest>(p.quests, 0, [](Quest& q) { ++q.progress; }); }},
    {"a quest taken",
     [](Player& p, ManualClock&) { p.quests.Insert(0, Quest(*ScriptableQuest::dict()->FindByName("Delivery"))); }},
    {"a quest completed",
     [](Player& p, ManualClock&) { Change<Quest>(p.quests, 0, [](Quest& q) { q.completed = true; }); }},
    {"a quest dropped", [](Player& p, ManualClock&) { p.quests.RemoveAt(1); }},
    {"a daily reward claimed",
     [](Player& p, ManualClock&) {
         p.dailyRewards.Set(0, {12, 1});
     }},
    {"a daily reward earned",
     [](Player& p, ManualClock&) {
         p.dailyRewards.Add({14, 0});
     }},
    {"the daily rewards reset", [](Player& p, ManualClock&) { p.dailyRewards.Clear(); }},
    {"gold in storage", [](Player& p, ManualClock&) { p.goldInStorage = p.goldInStorage.get() + 25; }},
    {"a storage slot", [](Player& p, ManualClock&) { p.storage.Set(3, Slot("Potion", 5)); }},
    {"the storage grown",
     [](Player& p, ManualClock&) {
         p.storageSize = 6;
         p.storage.Add(ItemSlot{});
         p.storage.Add(Slot("Sword", 1));
     }},
    {"the character moved to another account", [](Player& p, ManualClock&) { p.account = "acct-moved"; }},
    {"storage changed under the new account", [](Player& p, ManualClock&) { p.storage.Set(1, ItemSlot{}); }},
    {"a level and a position",
     [](Player& p, ManualClock&) {
         p.level = 6;
         p.transform().SetPosition(p.position() + Vector3{1, 0, 2});
     }},
};

TEST_F(PeriodicSaveTest, EveryChangeBetweenTwoSavesReachesTheFile) {
    for (const Happening& happening : kHappenings) {
        SCOPED_TRACE(happening.what);
        for (auto& p : players) happening.apply(*p, h.clock);
        ASSERT_TRUE(SaveBoth());
        ExpectTheSameRows();
    }
}

TEST_F(PeriodicSaveTest, UnchangedRowsAreNotWrittenAgain) {
    std::vector<std::string> statements;
    db->SetStatementObserver([&](const std::string& sql) { statements.push_back(sql); });
    ASSERT_TRUE(db->CharacterSaveMany(Online(), true).ok());
    Change<ItemSlot>(players[1]->inventory, 0, [](ItemSlot& s) { s.amount = 3; });
    ASSERT_TRUE(db->CharacterSaveMany(Online(), true).ok());
    db->SetStatementObserver({});
    std::vector<std::string> lists;
    for (const std::string& sql : statements)
        if (sql.find("character_") != std::string::npos) lists.push_back(sql);
    // The first save found nothing changed; the second the one slot. The characters' own rows are
    // written every time (the save time).
    ASSERT_EQ(lists.size(), 1u) << ::testing::PrintToString(lists);
    EXPECT_EQ(lists[0].rfind("UPDATE character_inventory", 0), 0u) << lists[0];
    ASSERT_TRUE(SaveMirror());
    ExpectTheSameRows();
}

TEST_F(PeriodicSaveTest, AChangeWhoseSaveFailedIsWrittenByTheNextOne) {
    // A refusal at the start, in the middle and at the very end of the save, each after some rows of
    // the changes were written in the transaction.
    const char* const refusals[] = {
        "BEFORE UPDATE ON character_inventory",
        "BEFORE UPDATE ON character_quests",
        "BEFORE INSERT ON character_dailyRewards WHEN NEW.account = 'acct-2'",
        "BEFORE UPDATE ON character_storage WHEN NEW.account = 'acct-2'",
    };
    int32_t round = 0;
    for (const char* refusal : refusals) {
        SCOPED_TRACE(refusal);
        ++round;
        for (auto& p : players) {
            Change<ItemSlot>(p->inventory, 2, [&](ItemSlot& s) { s.amount = 30 + round; });
            Change<Quest>(p->quests, 0, [&](Quest& q) { q.progress = round; });
            p->dailyRewards.Add({round, 0});
            Change<ItemSlot>(p->storage, 1, [&](ItemSlot& s) { s.amount = 10 + round; });
        }
        Freeze(refusal);
        {
            log::LogCapture quiet;
            ASSERT_FALSE(db->CharacterSaveMany(Online(), true).ok());
        }
        Thaw();
        // Nothing changed in memory since the failed save.
        ASSERT_TRUE(SaveBoth());
        ExpectTheSameRows();
    }
}

TEST_F(PeriodicSaveTest, AFailedSaveWithoutTransactionLeavesNothingRememberedThatItChanged) {
    // A save of its own, without a transaction, writes the inventory and fails at the storage: the
    // inventory rows are in the file although the save failed.
    Change<ItemSlot>(players[0]->inventory, 0, [](ItemSlot& s) { s.amount = 9; });
    Freeze("BEFORE DELETE ON character_storage");
    {
        log::LogCapture quiet;
        ASSERT_FALSE(db->CharacterSave(*players[0], true, false).ok());
    }
    Thaw();
    ASSERT_EQ(SideConnection(file).Value("SELECT amount FROM character_inventory WHERE character='Ann' AND slot=0"),
              "9");
    // The player drops back to the amount of the last periodic save.
    Change<ItemSlot>(players[0]->inventory, 0, [](ItemSlot& s) { s.amount = 20; });
    ASSERT_TRUE(SaveBoth());
    ExpectTheSameRows();
}

TEST_F(PeriodicSaveTest, RowsRemovedFromOutsideComeBackWhenTheyChangeAndAtTheLogout) {
    SideConnection(file).Exec("DELETE FROM character_inventory WHERE character='Ann'");
    Change<ItemSlot>(players[0]->inventory, 0, [](ItemSlot& s) { s.amount = 11; });
    ASSERT_TRUE(db->CharacterSaveMany(Online(), true).ok());
    SideConnection side(file);
    EXPECT_EQ(side.Value("SELECT group_concat(slot || ':' || amount) FROM character_inventory WHERE character='Ann'"),
              "0:11");
    // The logout save writes every row.
    ASSERT_TRUE(db->CharacterSave(*players[0], false).ok());
    ASSERT_TRUE(mirror->CharacterSave(*players[0], false).ok());
    ExpectTheSameRows();
}

TEST_F(PeriodicSaveTest, ACharacterBackInTheWorldIsWrittenWholeWhateverChangedWhileItWasAway) {
    ASSERT_TRUE(db->CharacterSave(*players[0], false).ok());  // the logout
    // While Ann is away an operator hands her a sword where the last periodic save left the slot empty,
    // takes a stack away, and changes her account's storage.
    SideConnection side(file);
    side.Exec("INSERT INTO character_inventory VALUES ('Ann', 7, 'Sword', 1, 0, 0, 0, 0, 0, '')");
    side.Exec("DELETE FROM character_inventory WHERE character='Ann' AND slot=5");
    side.Exec("UPDATE character_storage SET amount=1 WHERE account='acct-1'");
    auto back = Load("Ann");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->inventory[7].amount, 1);
    players[0] = std::move(back);
    players[0]->inventory.Set(8, Slot("Potion", 2));
    ASSERT_TRUE(SaveBoth());
    ExpectTheSameRows();
}

}  // namespace
}  // namespace dm::test
