// Item upgrading over real ENet with a real SQLite file: a client sends the window's six entries, the
// server enchants the blade, the client hears the outcome and sees the new slot, and the logout save
// writes the rune into the file while the rune and the gem are gone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "session_fixture.h"
#include "world/items/item_kinds.h"

namespace dm::test {
namespace {

// The lobby's classes with a bag of four; a gem of increase 4 with base 100 and difficulty 10 gives a
// value of 100000: the enchantment always succeeds.
std::shared_ptr<Content> UpgradeContent() {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    RegisterItemKinds();
    auto source = std::make_shared<MemorySource>();
    source->Add("items/Blade.json", R"({"kind": "WeaponItem", "category": "Weapon", "maxStack": 1,
                                         "CanEnchant": true, "damageBonus": 40, "Runes": ["DamageRune"]})");
    source->Add("items/DamageRune.json", R"({"kind": "TovUpgradeItem", "subGroup": "Rune", "maxStack": 5})");
    source->Add("items/Opal.json",
                R"({"kind": "TovUpgradeItem", "maxStack": 5, "GemType": 1, "GemChanceIncrease": 4})");
    source->Add("settings/Upgrade.json", R"({"kind": "Upgrade", "DefaultBaseChance": 100, "DifficultyOfEnchantment": 10,
        "showSuccessfullyEnchantmentOnChat": true, "showSuccessfullyEnchantmentAmount": 1,
        "Runes": [{"RuneName": "Extract"}, {"RuneName": "Defense"},
                  {"RuneName": "Damage", "Rune": "DamageRune", "UpgradeEffect": [25, 50, 75, 100, 125, 150, 175]}]})");
    for (const char* name : {"Warrior", "Archer", "Mage"})
        source->Add(std::string("templates/") + name + ".json",
                    R"({"kind": "Player", "healthMax": 300, "inventorySize": 4,
                        "equipmentInfo": [{"requiredCategory": "Weapon"}]})");
    return std::make_shared<Content>(source);
}

// Rows of the character's bag in the file: "slot name amount upgrade upgradeInd|".
std::string InventoryRows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) return "cannot open";
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT slot, name, amount, upgrade, upgradeInd FROM character_inventory "
                       "WHERE character='Smith' AND amount > 0 ORDER BY slot",
                       -1, &row, nullptr);
    while (sqlite3_step(row) == SQLITE_ROW) {
        for (int c = 0; c < 5; ++c) out += std::string(c ? " " : "") + reinterpret_cast<const char*>(sqlite3_column_text(row, c));
        out += "|";
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
    return out;
}

TEST(UpgradeSessionTest, AnEnchantmentReachesTheClientAndTheFile) {
    log::LogCapture log;
    MonotonicClock netClock;
    Server server;
    Client client(netClock, "alice", "secret12");
    SetCurrentContent(UpgradeContent());  // after the fixtures, which set their own
    ASSERT_TRUE(server.Start() && server.net.Start({"127.0.0.1", 0}));
    ASSERT_TRUE(client.net.Connect("127.0.0.1", server.net.Port()));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return client.manager.state == NetworkState::Lobby; }));
    ASSERT_TRUE(client.manager.RequestCharacterCreate("Smith", 0));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return client.manager.characters().size() == 1; }));
    ASSERT_TRUE(client.manager.RequestCharacterSelect(0));
    ASSERT_TRUE(Pump(server, {&client}, [&] {
        return client.manager.state == NetworkState::World && client.manager.localPlayer() && !server.net.ConnectionIds().empty();
    }));
    Player& theirs = *server.manager->PlayerOf(server.net.ConnectionIds().front());
    Player& mine = *client.manager.localPlayer();

    const auto& items = *ScriptableItem::dict();
    theirs.inventory.Set(0, ItemSlot(Item(*items.Find(GetStableHashCode("Blade"))), 1, 3, 0, std::vector<int32_t>(7, 0)));
    theirs.inventory.Set(1, ItemSlot(Item(*items.Find(GetStableHashCode("DamageRune"))), 2));
    theirs.inventory.Set(2, ItemSlot(Item(*items.Find(GetStableHashCode("Opal"))), 1));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return mine.inventory.Count() == 4 && mine.inventory[2].amount == 1; }));

    client.replication.Command<&Player::CmdUpgradeItem>(mine, std::vector<int32_t>{0, 1, 2, -1, -1, -1});
    ASSERT_TRUE(Pump(server, {&client}, [&] { return mine.upgradeResults == 1 && mine.inventory[0].upgrade == 1; }));
    EXPECT_EQ(mine.upgradeResult.message, "Upgrade successful!");
    EXPECT_TRUE(mine.upgradeResult.success);
    EXPECT_EQ(mine.upgradeResult.announcement, "Successfully enchanted Blade to +1");
    EXPECT_EQ(mine.inventory[0].upgradeIND, (std::vector<int32_t>{2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(mine.inventory[1].amount, 1);
    EXPECT_EQ(mine.inventory[2].amount, 0);

    client.net.Disconnect();
    ASSERT_TRUE(Pump(server, {&client}, [&] { return log.Contains("saved:Smith"); }));
    server.manager->StopServer();
    server.database.Close();
    // The blade holds the damage rune (index 2) in its first socket; one rune is left, the gem is gone.
    EXPECT_EQ(InventoryRows(server.database.databaseFile()), "0 Blade 1 1 2;|1 DamageRune 1 0 |");
}

}  // namespace
}  // namespace dm::test
