// A real client summons its pet over ENet on 127.0.0.1: the pet reaches the client as a Pet owned by
// the client's player, the client switches its auto attack off and dismisses it, and after the server
// has stopped the SQLite file holds the pet's health and experience in the item's row. Owners who leave
// with their creatures out, by disconnecting or at the server's stop, keep what the creatures gained, and
// so does the periodic save of an owner who stays, should the server die after it.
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

// Builds the content in memory: a whistle that summons the pet Cub, reins that summon the mount
// Strider, and three player classes. The kinds are registered before the Content is made from JSON
// that names them.
std::shared_ptr<Content> PetContent() {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    RegisterItemKinds();
    RegisterPetKinds();
    auto source = std::make_shared<MemorySource>();
    source->Add("items/Sword.json", R"({"kind": "ScriptableItem", "maxStack": 1})");
    source->Add("items/Whistle.json", R"({"kind": "PetItem", "maxStack": 1, "summonTemplate": "Cub"})");
    // A recovery rate of 0, here and on the mount, keeps health where a test sets it, so exact
    // numbers can be compared after any number of frames.
    source->Add("templates/Cub.json", R"({"kind": "Pet", "healthMax": 90, "maxLevel": 5, "healthRecoveryRate": 0})");
    source->Add("items/Reins.json", R"({"kind": "MountItem", "maxStack": 1, "summonTemplate": "Strider"})");
    source->Add("templates/Strider.json", R"({"kind": "Mount", "healthMax": 250, "healthRecoveryRate": 0})");
    // The three classes are identical, so the class a character is created with makes no
    // difference. Four bag slots leave room for the whistle in 0 and the reins in 1.
    for (const char* name : {"Warrior", "Archer", "Mage"})
        source->Add(std::string("templates/") + name + ".json",
                    R"({"kind": "Player", "healthMax": 300, "inventorySize": 4,
                        "equipmentInfo": [{"requiredCategory": "Weapon", "defaultItem": {"item": "Sword"}}]})");
    return std::make_shared<Content>(source);
}

TEST(PetSessionTest, AClientSummonsItsPetOverEnetAndTheFileKeepsThePetsState) {
    MonotonicClock netClock;
    Server server;
    // The content must be current before the items below are looked up by name.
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
    // A new whistle already carries the full health of the Cub template, 90, before anything was
    // summoned.
    ASSERT_EQ(whistle.summonedHealth, 90);
    theirs->inventory.Set(0, ItemSlot(whistle, 1));
    // The item is given on the server and must reach the client first. Count is tested before the
    // index, since the client's bag may still be empty.
    ASSERT_TRUE(Pump(server, {&client}, [&] { return mine->inventory.Count() > 0 && mine->inventory[0].amount == 1; }));

    ASSERT_TRUE(SendCommand<&Player::CmdUseInventoryItem>(&client.replication, *mine, 0));
    Pet* copy = nullptr;
    // The player's synced field gives the pet's net id, but the pet itself may arrive later. Until
    // then the cast gives null and the pump goes on.
    ASSERT_TRUE(Pump(server, {&client}, [&] {
        copy = dynamic_cast<Pet*>(client.replication.Find(mine->_activePet.get()));
        return copy != nullptr;
    }));
    // The owner is the client's own player object, not the server's.
    EXPECT_EQ(copy->owner(), mine);
    EXPECT_EQ(copy->health(), 90);
    EXPECT_TRUE(copy->autoAttack.get());
    auto* pet = dynamic_cast<Pet*>(theirs->activePet());
    ASSERT_NE(pet, nullptr);
    // The item remembers the id of the pet it summoned.
    EXPECT_EQ(theirs->inventory[0].item.summoned, pet->id());

    ASSERT_TRUE(SendCommand<&Player::CmdPetSetAutoAttack>(&client.replication, *mine, false));
    // The client's copy is the last to change, as the command goes to the server and the new value
    // comes back, so the server's pet can be checked right after.
    ASSERT_TRUE(Pump(server, {&client}, [&] { return !copy->autoAttack.get(); }));
    EXPECT_FALSE(pet->autoAttack.get());

    // The values are set on the server's pet alone. The dismissal copies them to the item, whose
    // health goes from 90 to 41. Neither pet pointer is used after that.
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
    // 17 experience is not enough for a level, so the pet is stored at level 1 with all 17 kept.
    EXPECT_EQ(kept.summonedLevel, 1);
    EXPECT_EQ(kept.summonedExperience, 17);
}

// The slot of `item` in the stored character's bag; fails the test when there is none.
const ItemSlot* StoredSlot(const Player& stored, const std::string& item) {
    // The amount is tested first, so an empty slot is passed over without asking its item for
    // data. The returned pointer refers into the player's own bag and is valid only as long as
    // that player.
    for (int32_t i = 0; i < stored.inventory.Count(); ++i)
        if (stored.inventory[i].amount > 0 && stored.inventory[i].item.data().Name() == item) return &stored.inventory[i];
    // ADD_FAILURE marks the test as failed but does not stop it, so callers must still check for
    // null.
    ADD_FAILURE() << "no " << item << " in the stored bag";
    return nullptr;
}

// Two owners get the same creatures and the same numbers, then leave by different roads: Hero
// disconnects, Sage is still playing when the server stops. Both must end up with the same stored
// state.
TEST(PetSessionTest, OwnersWhoLeaveWithCreaturesOutKeepTheirStateInTheFile) {
    MonotonicClock netClock;
    Server server;
    SetCurrentContent(PetContent());
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
    Client leaver(netClock, "alice", "secret12"), stayer(netClock, "bob", "secret12");
    const std::vector<Client*> all{&leaver, &stayer};
    ASSERT_TRUE(EnterWithNewCharacter(server, leaver, "Hero", all));
    ASSERT_TRUE(EnterWithNewCharacter(server, stayer, "Sage", all));
    const Item whistle(*ScriptableItem::dict()->FindByName("Whistle"));
    const Item reins(*ScriptableItem::dict()->FindByName("Reins"));
    // Pairs the client's copy of a player, used to send commands, with the server's player, on
    // which state is set and checked.
    struct Owner {
        Client* client;
        const char* character;
        Player* mine = nullptr;
        Player* theirs = nullptr;
    } owners[] = {{&leaver, "Hero"}, {&stayer, "Sage"}};
    for (Owner& o : owners) {
        o.mine = o.client->manager.localPlayer();
        ASSERT_NE(o.mine, nullptr);
        o.theirs = server.world.onlinePlayers().at(o.character);
        o.theirs->inventory.Set(0, ItemSlot(whistle, 1));
        o.theirs->inventory.Set(1, ItemSlot(reins, 1));
        // Slot 1 was filled last, so seeing it on the client means both items are there.
        ASSERT_TRUE(Pump(server, all, [&] { return o.mine->inventory.Count() > 1 && o.mine->inventory[1].amount == 1; }));
        // A player summons: the pet, and the mount once a second has passed.
        ASSERT_TRUE(SendCommand<&Player::CmdUseInventoryItem>(&o.client->replication, *o.mine, 0));
        ASSERT_TRUE(Pump(server, all, [&] { return o.theirs->activePet() != nullptr; }));
        ASSERT_TRUE(Pump(server, all, [&] { return server.world.Now() >= o.theirs->nextRiskyActionTime.get(); }));
        ASSERT_TRUE(SendCommand<&Player::CmdUseInventoryItem>(&o.client->replication, *o.mine, 1));
        ASSERT_TRUE(Pump(server, all, [&] { return o.theirs->IsMounted(); }));
        auto* pet = dynamic_cast<Pet*>(o.theirs->activePet());
        ASSERT_NE(pet, nullptr);
        // What the creatures went through since the summon; nothing has written it back yet.
        pet->SetHealth(52);
        pet->SetExperience(23);
        o.theirs->activeMount()->SetHealth(171);
        // The item still holds the 90 from the summon. The 52 found in the file later can
        // therefore only come from the write-back on leaving.
        ASSERT_EQ(o.theirs->inventory[0].item.summonedHealth, 90);
    }

    log::LogCapture log;
    leaver.net.Disconnect();
    ASSERT_TRUE(Pump(server, all, [&] { return log.Contains("saved:Hero"); }));
    // The stayer is still in the world, creatures out, when the server stops.
    ASSERT_NE(server.world.onlinePlayers().at("Sage")->activePet(), nullptr);
    // Sage never disconnects, so the stop itself has to write the creatures' state into the items
    // and save them, before the database closes.
    server.manager->StopServer();
    server.database.Close();

    Database reader(server.world, server.database.databaseFile());
    ASSERT_TRUE(reader.Connect().ok());
    for (const char* character : {"Hero", "Sage"}) {
        // Names the character in any failure message, as both passes run the same checks.
        SCOPED_TRACE(character);
        std::unique_ptr<Player> stored = reader.CharacterLoad(character, server.manager->GetPlayerClasses(), true);
        ASSERT_NE(stored, nullptr);
        const ItemSlot* pet = StoredSlot(*stored, "Whistle");
        const ItemSlot* mount = StoredSlot(*stored, "Reins");
        // StoredSlot has already reported a missing item; this stops the test before a null
        // pointer is read.
        ASSERT_TRUE(pet && mount);
        EXPECT_EQ(pet->item.summonedHealth, 52);
        EXPECT_EQ(pet->item.summonedExperience, 23);
        EXPECT_EQ(pet->item.summonedLevel, 1);
        EXPECT_EQ(mount->item.summonedHealth, 171);
    }
}

// Nobody leaves here: the save has to read the state of a pet that is still out and leave it out.
TEST(PetSessionTest, APeriodicSaveCarriesTheStateOfCreaturesThatStayOut) {
    MonotonicClock netClock;
    Server server;
    SetCurrentContent(PetContent());
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
    Client client(netClock, "alice", "secret12");
    ASSERT_TRUE(EnterWithNewCharacter(server, client, "Hero", {&client}));
    Player* mine = client.manager.localPlayer();
    ASSERT_NE(mine, nullptr);
    Player* theirs = server.world.onlinePlayers().at("Hero");
    theirs->inventory.Set(0, ItemSlot(Item(*ScriptableItem::dict()->FindByName("Whistle")), 1));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return mine->inventory.Count() > 0 && mine->inventory[0].amount == 1; }));
    ASSERT_TRUE(SendCommand<&Player::CmdUseInventoryItem>(&client.replication, *mine, 0));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return theirs->activePet() != nullptr; }));
    auto* pet = dynamic_cast<Pet*>(theirs->activePet());
    ASSERT_NE(pet, nullptr);
    pet->SetHealth(64);
    pet->SetExperience(9);

    // The save every few minutes, written out as far as the file; then the file is let go with no stop
    // and no logout save, as a process that died would.
    server.manager->SavePlayers();
    // The write must be finished before the close, so that the row is owed to the periodic save.
    // Flush gets up to 30 seconds and has to come back empty.
    ASSERT_TRUE(server.database.Flush(std::chrono::seconds(30)).empty());
    // The same object is expected, not just some pet, so dismissing and summoning again during the
    // save would fail.
    EXPECT_EQ(theirs->activePet(), pet) << "the pet stays out";
    server.database.Close();

    // The client is still connected and the server was not stopped, so the file holds just what
    // the periodic save wrote.
    Database reader(server.world, server.database.databaseFile());
    ASSERT_TRUE(reader.Connect().ok());
    std::unique_ptr<Player> stored = reader.CharacterLoad("Hero", server.manager->GetPlayerClasses(), true);
    ASSERT_NE(stored, nullptr);
    const ItemSlot* kept = StoredSlot(*stored, "Whistle");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->amount, 1);
    // 64 and 9 are the values set while the pet was out; a save that skipped the write-back would
    // leave the 90 from the summon.
    EXPECT_EQ(kept->item.summonedHealth, 64);
    EXPECT_EQ(kept->item.summonedExperience, 9);
}

}  // namespace
}  // namespace dm::test
