// The account storage over real ENet with a real SQLite file: a client buys room, stores an item and
// deposits gold; after the server restarts on the same file the rows are there and the client's storage
// holds the item again, for every character of the account.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "session_fixture.h"

namespace dm::test {
namespace {

// The lobby's classes with a storage of 5-slot steps at 100 gold each and a ceiling of 1000 gold.
std::shared_ptr<Content> StorageContent() {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    auto source = std::make_shared<MemorySource>();
    source->Add("items/Sword.json", R"({"kind": "ScriptableItem", "maxStack": 1})");
    source->Add("items/Herb.json", R"({"kind": "ScriptableItem", "maxStack": 20})");
    source->Add("settings/Storage.json",
                R"({"kind": "StorageSettings", "BuyStoragePrice": [100, 100], "maxGoldInStorage": 1000})");
    for (const char* name : {"Warrior", "Archer", "Mage"})
        source->Add(std::string("templates/") + name + ".json",
                    R"({"kind": "Player", "healthMax": 300, "inventorySize": 4,
                        "equipmentInfo": [{"requiredCategory": "Weapon", "defaultItem": {"item": "Sword"}}]})");
    return std::make_shared<Content>(source);
}

// One server run on a copy of `file` (a new file when empty): a client of account "alice" logs in, makes
// the character `name` and enters the world as it.
struct Session {
    explicit Session(const std::filesystem::path& file, MonotonicClock& netClock) : client(netClock, "alice", "secret12") {
        SetCurrentContent(StorageContent());
        if (!file.empty()) std::filesystem::copy_file(file, server.database.databaseFile());
    }
    bool Enter(const std::string& name) {
        if (!server.Start() || !server.net.Start({"127.0.0.1", 0})) return false;
        if (!client.net.Connect("127.0.0.1", server.net.Port())) return false;
        if (!Pump(server, {&client}, [&] { return client.manager.state == NetworkState::Lobby; })) return false;
        const size_t before = client.manager.characters().size();
        if (!client.manager.RequestCharacterCreate(name, 0)) return false;
        if (!Pump(server, {&client}, [&] { return client.manager.characters().size() == before + 1; })) return false;
        int32_t index = -1;
        for (size_t i = 0; i < client.manager.characters().size(); ++i)
            if (client.manager.characters()[i].name == name) index = static_cast<int32_t>(i);
        if (index < 0 || !client.manager.RequestCharacterSelect(index)) return false;
        return Pump(server, {&client}, [&] { return client.manager.state == NetworkState::World; }) && mine() &&
               theirs();
    }
    // Leaves the world, waits for the logout save and closes the file.
    bool Leave(log::LogCapture& log, const std::string& name) {
        client.net.Disconnect();
        if (!Pump(server, {&client}, [&] { return log.Contains("saved:" + name); })) return false;
        server.manager->StopServer();
        server.database.Close();
        return true;
    }
    template <auto Method, typename... Args>
    void Send(Args... args) {
        client.replication.Command<Method>(*mine(), args...);
    }
    Player* mine() { return client.manager.localPlayer(); }
    Player* theirs() {
        const auto ids = server.net.ConnectionIds();
        return ids.empty() ? nullptr : server.manager->PlayerOf(ids.front());
    }

    Server server;
    Client client;
};

// Rows of the storage table: (slot, name, amount) as text, and the account's storage columns.
std::string StorageRows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) return "cannot open";
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT 'slot', slot, name, amount FROM character_storage WHERE account='alice' UNION ALL "
                       "SELECT 'account', storageSize, '', goldInStorage FROM accounts WHERE name='alice' ORDER BY 1",
                       -1, &row, nullptr);
    while (sqlite3_step(row) == SQLITE_ROW) {
        for (int c = 0; c < 4; ++c) out += std::string(c ? " " : "") + reinterpret_cast<const char*>(sqlite3_column_text(row, c));
        out += ";";
    }
    sqlite3_finalize(row);
    sqlite3_close(db);
    return out;
}

TEST(StorageSessionTest, AStoredItemIsInTheFileAndBackInTheStorageAfterARestart) {
    log::LogCapture log;
    MonotonicClock netClock;
    std::filesystem::path file;
    TempDir kept;
    {
        Session first({}, netClock);
        ASSERT_TRUE(first.Enter("Hero"));
        Player& server = *first.theirs();
        server.SetGold(500);
        ASSERT_TRUE(Pump(first.server, {&first.client}, [&] { return first.mine()->gold() == 500; }));

        first.Send<&Player::CmdStorageBuy>(5, 100);
        ASSERT_TRUE(Pump(first.server, {&first.client}, [&] { return first.mine()->storage.Count() == 5; }));
        EXPECT_EQ(first.mine()->storageSize.get(), 5);
        EXPECT_EQ(server.gold(), 400);

        // The sword is the one item of the new character: it is worn. Take it off into the bag first.
        server.SwapInventoryEquip(0, 0);
        ASSERT_EQ(server.inventory[0].amount, 1);
        first.Send<&Player::CmdSwapInventoryStorage>(0, 3);
        first.Send<&Player::CmdStorageGoldTransfer>(int64_t{150}, int64_t{300});  // makes 50 gold: refused
        first.Send<&Player::CmdStorageGoldTransfer>(int64_t{300}, int64_t{100});
        ASSERT_TRUE(Pump(first.server, {&first.client},
                         [&] { return first.mine()->storage[3].amount == 1 && first.mine()->goldInStorage.get() == 100; }));
        EXPECT_EQ(first.mine()->storage[3].item.data().Name(), "Sword");
        EXPECT_EQ(first.mine()->inventory[0].amount, 0);
        EXPECT_EQ(server.gold(), 300);
        ASSERT_TRUE(first.Leave(log, "Hero"));
        file = kept.Path() / "Database.sqlite";
        std::filesystem::copy_file(first.server.database.databaseFile(), file);
    }
    EXPECT_EQ(StorageRows(file), "account 5  100;slot 3 Sword 1;");

    // The server restarts on that file; a second character of the account sees the same storage and
    // takes the sword out.
    Session second(file, netClock);
    ASSERT_TRUE(second.Enter("Alt"));
    Player* alt = second.mine();
    ASSERT_EQ(alt->name(), "Alt");
    ASSERT_EQ(alt->storage.Count(), 5);
    EXPECT_EQ(alt->storage[3].item.data().Name(), "Sword");
    EXPECT_EQ(alt->storage[3].amount, 1);
    EXPECT_EQ(alt->goldInStorage.get(), 100);
    second.Send<&Player::CmdSwapStorageInventory>(3, 1);
    ASSERT_TRUE(Pump(second.server, {&second.client}, [&] { return second.mine()->inventory[1].amount == 1; }));
    EXPECT_EQ(second.mine()->storage[3].amount, 0);
    ASSERT_TRUE(second.Leave(log, "Alt"));
    EXPECT_EQ(StorageRows(second.server.database.databaseFile()), "account 5  100;");
}

}  // namespace
}  // namespace dm::test
