// A real client buys from an NPC over ENet on 127.0.0.1: the NPC reaches the client as an Npc of its
// template, the client targets it and buys, the server checks and applies it, and after the server has
// stopped the SQLite file holds the bought units and the gold that is left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/object_template.h"
#include "engine/core/log.h"
#include "session_fixture.h"
#include "world/npc/npc.h"
#include "world/npc/npc_template.h"

namespace dm::test {
namespace {

std::shared_ptr<Content> ShopContent() {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    RegisterNpcKinds();
    auto source = std::make_shared<MemorySource>();
    source->Add("items/Sword.json", R"({"kind": "ScriptableItem", "maxStack": 1})");
    source->Add("items/Tonic.json",
                R"({"kind": "ScriptableItem", "maxStack": 20, "buyPrice": 12, "sellPrice": 3, "sellable": true})");
    source->Add("templates/Grocer.json",
                R"({"kind": "Npc", "welcome": "Fresh tonics!", "saleItems": ["Sword", "Tonic"]})");
    for (const char* name : {"Warrior", "Archer", "Mage"})
        source->Add(std::string("templates/") + name + ".json",
                    R"({"kind": "Player", "healthMax": 300, "inventorySize": 4,
                        "equipmentInfo": [{"requiredCategory": "Weapon", "defaultItem": {"item": "Sword"}}]})");
    return std::make_shared<Content>(source);
}

TEST(NpcShopTest, AClientBuysOverEnetAndTheFileKeepsThePurchase) {
    MonotonicClock netClock;
    Server server;
    SetCurrentContent(ShopContent());
    auto* grocer = dynamic_cast<Npc*>(
        server.world.Instantiate(*ObjectTemplate::dict()->FindByName("Grocer"), {4.5f, 0, 4}));
    ASSERT_NE(grocer, nullptr);
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
    Client client(netClock, "alice", "secret12");
    ASSERT_TRUE(EnterWithNewCharacter(server, client, "Hero", {&client}));
    Player* mine = client.manager.localPlayer();
    ASSERT_NE(mine, nullptr);
    Player* theirs = server.manager->PlayerOf(server.net.ConnectionIds().front());
    ASSERT_NE(theirs, nullptr);
    theirs->SetGold(100);

    // The NPC arrives as an Npc with its template's services.
    Npc* copy = nullptr;
    ASSERT_TRUE(Pump(server, {&client}, [&] {
        copy = dynamic_cast<Npc*>(client.replication.Find(grocer->id()));
        return copy && mine->gold() == 100;
    }));
    EXPECT_EQ(copy->welcome, "Fresh tonics!");
    EXPECT_EQ(copy->health(), copy->healthMax());

    ASSERT_TRUE(SendCommand<&Player::CmdSetTarget>(&client.replication, *mine, copy->id()));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return theirs->target() == grocer; }));
    // Refused ones first: more than a stack, holes the NPC does not give, a sale index past the list.
    SendCommand<&Player::CmdNpcBuyItem>(&client.replication, *mine, 1, 21, 0);
    SendCommand<&Player::CmdNpcBuyItem>(&client.replication, *mine, 1, 5, 3);
    SendCommand<&Player::CmdNpcBuyItem>(&client.replication, *mine, 2, 1, 0);
    SendCommand<&Player::CmdNpcBuyItem>(&client.replication, *mine, 1, 5, 0);
    const Item tonic(*ScriptableItem::dict()->FindByName("Tonic"));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return mine->InventoryCount(tonic) == 5; }));
    EXPECT_EQ(theirs->InventoryCount(tonic), 5);
    EXPECT_EQ(theirs->gold(), 40);
    ASSERT_TRUE(Pump(server, {&client}, [&] { return mine->gold() == 40; }));

    log::LogCapture log;
    client.net.Disconnect();
    ASSERT_TRUE(Pump(server, {&client}, [&] { return log.Contains("saved:Hero"); }));
    server.manager->StopServer();
    server.database.Close();

    // A restart: a new connection to the file loads what was bought.
    Database reader(server.world, server.database.databaseFile());
    ASSERT_TRUE(reader.Connect().ok());
    std::unique_ptr<Player> stored = reader.CharacterLoad("Hero", server.manager->GetPlayerClasses(), true);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->gold(), 40);
    EXPECT_EQ(stored->InventoryCount(tonic), 5);
}

}  // namespace
}  // namespace dm::test
