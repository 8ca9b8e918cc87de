// A real client summons its pet over ENet on 127.0.0.1: the pet reaches the client as a Pet owned by
// the client's player, the client switches its auto attack off and dismisses it, and after the server
// has stopped the SQLite file holds the pet's health and experience in the item's row.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "session_fixture.h"
#include "world/items/item_kinds.h"
#include "world/pet/pet.h"
#include "world/pet/pet_templates.h"

namespace dm::test {
namespace {

std::shared_ptr<Content> PetContent() {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    RegisterItemKinds();
    RegisterPetKinds();
    auto source = std::make_shared<MemorySource>();
    source->Add("items/Sword.json", R"({"kind": "ScriptableItem", "maxStack": 1})");
    source->Add("items/Whistle.json", R"({"kind": "PetItem", "maxStack": 1, "summonTemplate": "Cub"})");
    source->Add("templates/Cub.json", R"({"kind": "Pet", "healthMax": 90, "maxLevel": 5})");
    for (const char* name : {"Warrior", "Archer", "Mage"})
        source->Add(std::string("templates/") + name + ".json",
                    R"({"kind": "Player", "healthMax": 300, "inventorySize": 4,
                        "equipmentInfo": [{"requiredCategory": "Weapon", "defaultItem": {"item": "Sword"}}]})");
    return std::make_shared<Content>(source);
}

TEST(PetSessionTest, AClientSummonsItsPetOverEnetAndTheFileKeepsThePetsState) {
    MonotonicClock netClock;
    Server server;
    SetCurrentContent(PetContent());
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
    Client client(netClock, "alice", "secret12");
    ASSERT_TRUE(EnterWithNewCharacter(server, client, "Hero", {&client}));
    Player* mine = client.manager.localPlayer();
    ASSERT_NE(mine, nullptr);
    Player* theirs = server.manager->PlayerOf(server.net.ConnectionIds().front());
    ASSERT_NE(theirs, nullptr);
    const Item whistle(*ScriptableItem::dict()->FindByName("Whistle"));
    ASSERT_EQ(whistle.summonedHealth, 90);
    theirs->inventory.Set(0, ItemSlot(whistle, 1));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return mine->inventory.Count() > 0 && mine->inventory[0].amount == 1; }));

    ASSERT_TRUE(SendCommand<&Player::CmdUseInventoryItem>(&client.replication, *mine, 0));
    Pet* copy = nullptr;
    ASSERT_TRUE(Pump(server, {&client}, [&] {
        copy = dynamic_cast<Pet*>(client.replication.Find(mine->_activePet.get()));
        return copy != nullptr;
    }));
    EXPECT_EQ(copy->owner(), mine);
    EXPECT_EQ(copy->health(), 90);
    EXPECT_TRUE(copy->autoAttack.get());
    auto* pet = dynamic_cast<Pet*>(theirs->activePet());
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(theirs->inventory[0].item.summoned, pet->id());

    ASSERT_TRUE(SendCommand<&Player::CmdPetSetAutoAttack>(&client.replication, *mine, false));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return !copy->autoAttack.get(); }));
    EXPECT_FALSE(pet->autoAttack.get());

    pet->SetHealth(41);
    pet->SetExperience(17);
    ASSERT_TRUE(SendCommand<&Player::CmdPetUnsummon>(&client.replication, *mine));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return mine->activePet() == nullptr; }));
    EXPECT_EQ(theirs->inventory[0].item.summonedHealth, 41);

    log::LogCapture log;
    client.net.Disconnect();
    ASSERT_TRUE(Pump(server, {&client}, [&] { return log.Contains("saved:Hero"); }));
    server.manager->StopServer();
    server.database.Close();

    Database reader(server.world, server.database.databaseFile());
    ASSERT_TRUE(reader.Connect().ok());
    std::unique_ptr<Player> stored = reader.CharacterLoad("Hero", server.manager->GetPlayerClasses(), true);
    ASSERT_NE(stored, nullptr);
    ASSERT_GT(stored->inventory.Count(), 0);
    const Item& kept = stored->inventory[0].item;
    EXPECT_EQ(stored->inventory[0].amount, 1);
    EXPECT_EQ(kept.summonedHealth, 41);
    EXPECT_EQ(kept.summonedLevel, 1);
    EXPECT_EQ(kept.summonedExperience, 17);
}

}  // namespace
}  // namespace dm::test
