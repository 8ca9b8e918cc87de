// A character saved and loaded again: every field, every list, the account-wide rows, and what the file
// holds in between.
#include "database_fixture.h"

namespace dm::test {
namespace {

using CharacterRoundTripTest = DatabaseTest;

// Bob, level 7, with something in every list: a stack of potions with summoned values, a sword with two
// runes, an equipped sword, Strike learned at level 3 with cooldown left, the Shield buff running, one
// quest under way and one done, two daily rewards and a storage with gold and a rune.
void Equip(Player& p, double now) {
    p.level = 7;
    p.SetGold(12345);
    p.coins = 77;
    p.strength = 3;
    p.intelligence = 2;
    p._experience = 420;
    p.skillExperience = 99;
    p.respawnLocation = 2;
    ItemSlot potions = Slot("Potion", 20);
    potions.item.summonedHealth = 80;
    potions.item.summonedLevel = 4;
    // 2^40 is 1099511627776, far above the 32-bit range, so a step that narrows this field on save
    // or load shows up as a wrong value.
    potions.item.summonedExperience = int64_t{1} << 40;
    p.inventory.Set(3, potions);
    p.inventory.Set(0, Slot("Sword", 1, 4, 2, {3, 5, 0, 0, 0, 0, 0}));
    p.equipment.Set(1, Slot("Sword", 1, 1, 1, {6, 0, 0, 0, 0, 0, 0}));
    // This is a copy, so the edits reach the player only through the Set below. Index 0 is Strike
    // because NewCharacter adds skills in the order of the Warrior's skillTemplates.
    Skill strike = p.skills[0];
    strike.level = 3;
    // End times are absolute on the world clock, but the file holds the seconds left: 2.5 and 0.75
    // here.
    strike.cooldownEnd = now + 2.5;
    strike.castTimeEnd = now + 0.75;
    p.skills.Set(0, strike);
    Buff shield(*dynamic_cast<const BuffSkill*>(&SkillNamed("Shield")), 2, now);
    // Shield's definition lasts 30 seconds; 12 is set instead, so a load that restarts the buff
    // can be told from one that keeps the time left.
    shield.buffTimeEnd = now + 12;
    p.buffs.Add(shield);
    // WolfHunt goes in before Delivery, the reverse of name order, which lets the tests tell row
    // order from list order.
    Quest hunt(*ScriptableQuest::dict()->FindByName("WolfHunt"));
    hunt.progress = 4;
    p.quests.Add(hunt);
    Quest delivery(*ScriptableQuest::dict()->FindByName("Delivery"));
    delivery.completed = true;
    p.quests.Add(delivery);
    p.dailyRewards.Add({12, 0});
    p.dailyRewards.Add({13, 1});
    p.storageSize = 5;
    p.goldInStorage = 700;
    for (int i = 0; i < 5; ++i) p.storage.Add(ItemSlot{});
    p.storage.Set(2, Slot("Rune", 3, 0, 1, {2, 0, 0, 0, 0, 0, 0}));
    // Full health with the buff's bonus: only a load that puts the buff back first can give it back.
    p.SetHealth(p.healthMax());
    p.SetMana(150);
}

TEST_F(CharacterRoundTripTest, EveryFieldAndListComesBack) {
    // The login creates the accounts row, which holds goldInStorage and storageSize, so it comes
    // before the save that fills them.
    ASSERT_TRUE(db->TryLogin("acct", "0C60C80F961F0E71F3A9B524AF6012062FE037A6"));
    auto saved = NewCharacter("Bob", "acct", "Warrior", {12, 0, -7});
    Equip(*saved, h.world.Now());
    ASSERT_TRUE(db->CharacterSave(*saved, true).ok());

    h.clock.Set(5000);  // the network time of another run of the server
    auto p = Load("Bob");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name(), "Bob");
    EXPECT_EQ(p->account, "acct");
    EXPECT_EQ(p->className, "Warrior");
    EXPECT_EQ(p->level.get(), 7);
    EXPECT_EQ(p->gold(), 12345);
    EXPECT_EQ(p->coins.get(), 77);
    EXPECT_EQ(p->strength.get(), 3);
    EXPECT_EQ(p->intelligence.get(), 2);
    EXPECT_EQ(p->experience(), 420);
    EXPECT_EQ(p->skillExperience.get(), 99);
    EXPECT_EQ(p->respawnLocation.get(), 2);
    EXPECT_NEAR(p->position().x, 12, 0.01);
    EXPECT_NEAR(p->position().z, -7, 0.01);

    // Only filled slots have rows in the file, so the load must still build all 30 slots and leave
    // the others empty.
    ASSERT_EQ(p->inventory.Count(), 30);
    EXPECT_EQ(p->inventory[3], saved->inventory[3]);
    EXPECT_EQ(p->inventory[0], saved->inventory[0]);
    for (int i = 4; i < 30; ++i) EXPECT_EQ(p->inventory[i].amount, 0) << i;
    ASSERT_EQ(p->equipment.Count(), 8);
    EXPECT_EQ(p->equipment[1], saved->equipment[1]);

    ASSERT_EQ(p->skills.Count(), 2);
    EXPECT_EQ(p->skills[0].level, 3);
    EXPECT_NEAR(p->skills[0].CooldownRemaining(5000), 2.5, 1e-4);
    EXPECT_NEAR(p->skills[0].CastTimeRemaining(5000), 0.75, 1e-4);
    // With the clock at 5000 the cooldown has to end at 5000 + 2.5 = 5002.5, which these two
    // checks bracket. An end time stored as an absolute number would fail them.
    EXPECT_TRUE(p->skills[0].IsOnCooldown(5002.4));
    EXPECT_FALSE(p->skills[0].IsOnCooldown(5002.6));
    EXPECT_EQ(p->skills[1].level, 0);  // never learned: no row, the template's record
    ASSERT_EQ(p->buffs.Count(), 1);
    EXPECT_EQ(p->buffs[0].level, 2);
    EXPECT_NEAR(p->buffs[0].BuffTimeRemaining(5000), 12, 1e-4);
    // The rows come back in the order of their key (character, name), not in the order of the list.
    ASSERT_EQ(p->quests.Count(), 2);
    EXPECT_EQ(p->quests[0], saved->quests[1]);  // Delivery
    EXPECT_EQ(p->quests[1], saved->quests[0]);  // WolfHunt

    EXPECT_EQ(p->health(), saved->health());
    EXPECT_EQ(p->mana(), 150);

    ASSERT_EQ(p->dailyRewards.Count(), 2);
    EXPECT_EQ(p->dailyRewards[0], (DailyRewardsStruct{12, 0}));
    EXPECT_EQ(p->dailyRewards[1], (DailyRewardsStruct{13, 1}));
    EXPECT_EQ(p->storageSize.get(), 5);
    EXPECT_EQ(p->goldInStorage.get(), 700);
    // One storage row is stored, for index 2; the other four slots have to come from storageSize.
    ASSERT_EQ(p->storage.Count(), 5);
    EXPECT_EQ(p->storage[2], saved->storage[2]);
}

// Reads the stored text directly, because a round trip alone would pass even if save and load
// shared the same wrong format. No login comes first: the storage and daily reward rows are still
// expected under the account name.
TEST_F(CharacterRoundTripTest, TheFileHoldsNamesRemainingSecondsAndUpgradeText) {
    auto saved = NewCharacter("Bob", "acct");
    Equip(*saved, h.world.Now());
    ASSERT_TRUE(db->CharacterSave(*saved, false).ok());
    SideConnection side(file);
    // The upgrade is 2, and the runes 3 and 5 each end with a semicolon, with the five zero places
    // dropped.
    EXPECT_EQ(side.Value("SELECT name || ',' || amount || ',' || upgrade || ',' || upgradeInd FROM character_inventory "
                         "WHERE character='Bob' AND slot=0"),
              "Sword,1,2,3;5;");
    EXPECT_EQ(side.Value("SELECT summonedExperience FROM character_inventory WHERE slot=3"), "1099511627776");
    // Value throws unless there is exactly one row, so the lack of a WHERE also proves that
    // Fireball, at level 0, was not stored.
    EXPECT_EQ(
        side.Value("SELECT name || ',' || level || ',' || castTimeEnd || ',' || cooldownEnd FROM character_skills"),
        "Strike,3,0.75,2.5");
    EXPECT_EQ(side.Value("SELECT name || ',' || level || ',' || buffTimeEnd FROM character_buffs"), "Shield,2,12.0");
    EXPECT_EQ(side.Value("SELECT group_concat(row) FROM (SELECT name || ':' || progress || ':' || completed AS row "
                         "FROM character_quests ORDER BY name)"),
              "Delivery:0:1,WolfHunt:4:0");
    EXPECT_EQ(side.Value("SELECT online || ',' || deleted || ',' || respawn FROM characters"), "0,0,2");
    EXPECT_EQ(side.Value("SELECT group_concat(day || ':' || get) FROM character_dailyRewards WHERE account='acct'"),
              "12:0,13:1");
    EXPECT_EQ(
        side.Value("SELECT name || ',' || amount || ',' || upgradeInd FROM character_storage WHERE account='acct'"),
        "Rune,3,2;");
}

TEST_F(CharacterRoundTripTest, LoadingPutsTheBuffBackBeforeTheHealth) {
    auto saved = NewCharacter("Bob", "acct");
    Equip(*saved, h.world.Now());
    // Equip set health to the maximum with Shield active, so this number is reachable only while
    // the buff counts.
    const int32_t withBuff = saved->health();
    ASSERT_TRUE(db->CharacterSave(*saved, false).ok());
    ASSERT_TRUE(Load("Bob"));

    // Without the buff's row the stored health is above the maximum and is clamped to it.
    SideConnection(file).Exec("DELETE FROM character_buffs");
    auto p = Load("Bob");
    ASSERT_TRUE(p);
    EXPECT_LT(p->healthMax(), withBuff);
    EXPECT_EQ(p->health(), p->healthMax());
}

TEST_F(CharacterRoundTripTest, ASaveRewritesEveryList) {
    auto p = NewCharacter("Bob", "acct");
    Equip(*p, h.world.Now());
    ASSERT_TRUE(db->CharacterSave(*p, false).ok());
    // Emptied inventory and storage slots stay in their lists, while the buff and the Delivery
    // quest leave theirs. Either way the old row must be gone after the next save.
    p->inventory.Set(3, ItemSlot{});
    p->buffs.RemoveAt(0);
    p->quests.RemoveAt(1);
    p->storage.Set(2, ItemSlot{});
    ASSERT_TRUE(db->CharacterSave(*p, false).ok());
    SideConnection side(file);
    // "0" is the sword's slot index here, not a count.
    EXPECT_EQ(side.Value("SELECT group_concat(slot) FROM character_inventory"), "0");
    EXPECT_EQ(side.Value("SELECT Count(*) FROM character_buffs"), "0");
    EXPECT_EQ(side.Value("SELECT group_concat(name) FROM character_quests"), "WolfHunt");
    EXPECT_EQ(side.Value("SELECT Count(*) FROM character_storage"), "0");
    EXPECT_EQ(side.Value("SELECT Count(*) FROM characters"), "1");
}

TEST_F(CharacterRoundTripTest, StorageAndDailyRewardsBelongToTheAccount) {
    ASSERT_TRUE(db->TryLogin("acct", "0C60C80F961F0E71F3A9B524AF6012062FE037A6"));
    auto bob = NewCharacter("Bob", "acct");
    Equip(*bob, h.world.Now());
    ASSERT_TRUE(db->CharacterSave(*bob, false).ok());
    // Amy, of the same account, enters the world with the account's rows, changes them and is saved;
    // Bob finds her changes at his next load.
    auto account = Load("Bob");
    ASSERT_TRUE(account);
    // NewCharacter leaves storage and dailyRewards empty, so Amy has to take over the account's
    // entries first: a save replaces the account's rows with the lists it is given.
    SaveNew("Amy", "acct", [&](Player& p) {
        p.storageSize = account->storageSize.get();
        p.goldInStorage = account->goldInStorage.get() + 50;
        for (const ItemSlot& slot : account->storage) p.storage.Add(slot);
        for (const DailyRewardsStruct& d : account->dailyRewards) p.dailyRewards.Add(d);
        p.dailyRewards.Add({14, 0});
    });
    auto back = Load("Bob");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->goldInStorage.get(), 750);
    EXPECT_EQ(back->dailyRewards.Count(), 3);
    EXPECT_EQ(back->storage[2], bob->storage[2]);
    // Three rows, not 2 + 3 = 5: Amy's save replaced the account's rewards instead of adding to
    // them.
    EXPECT_EQ(SideConnection(file).Value("SELECT Count(*) FROM character_dailyRewards"), "3");
}

TEST_F(CharacterRoundTripTest, CharacterSaveManyWritesEveryoneInOneTransaction) {
    std::vector<std::unique_ptr<Player>> players;
    std::vector<Player*> online;
    for (const char* name : {"Ann", "Ben", "Cid"}) {
        players.push_back(NewCharacter(name, std::string("acct-") + name));
        // The first letter's character code serves as gold, giving 65, 66 and 67, so a row written
        // from the wrong player is noticed.
        players.back()->SetGold(name[0]);
        online.push_back(players.back().get());
    }
    std::vector<std::string> transactions;
    db->SetStatementObserver([&](const std::string& sql) {
        if (sql == "BEGIN IMMEDIATE" || sql == "END") transactions.push_back(sql);
    });
    ASSERT_TRUE(db->CharacterSaveMany(online, true).ok());
    // The observer refers to a local vector while db outlives this test body, so it is removed
    // before the vector goes.
    db->SetStatementObserver({});
    // One transaction per player would give six entries.
    EXPECT_EQ(transactions, (std::vector<std::string>{"BEGIN IMMEDIATE", "END"}));
    EXPECT_EQ(SideConnection(file).Value("SELECT group_concat(row) FROM (SELECT name || ':' || gold || ':' || online "
                                         "AS row FROM characters ORDER BY name)"),
              "Ann:65:1,Ben:66:1,Cid:67:1");
}

TEST_F(CharacterRoundTripTest, OnlyAWorldLoadMarksTheCharacterOnline) {
    SaveNew("Bob", "acct");
    SideConnection side(file);
    EXPECT_EQ(side.Value("SELECT online FROM characters"), "0");
    ASSERT_TRUE(Load("Bob", true));
    EXPECT_TRUE(db->Flush(std::chrono::seconds(30)).empty());
    EXPECT_EQ(side.Value("SELECT online FROM characters"), "0");
    ASSERT_TRUE(Load("Bob", false));
    // The mark is written by the writer thread.
    EXPECT_TRUE(db->Flush(std::chrono::seconds(30)).empty());
    EXPECT_EQ(side.Value("SELECT online FROM characters"), "1");
}

}  // namespace
}  // namespace dm::test
