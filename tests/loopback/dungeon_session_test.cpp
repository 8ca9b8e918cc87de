// Two real clients over ENet on 127.0.0.1 whose characters have different instance keys enter the same
// dungeon: each gets a copy of its own, and each client is sent only the monsters of its own copy. When
// one leaves, its client drops its scenery copy, and the server's next check destroys that copy with
// everything in it, so the server holds as many objects as before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/instance.h"
#include "areas/instance_key.h"
#include "areas/narrative.h"
#include "server/replication/server_networking.h"
#include "session_fixture.h"
#include "world/monster/monster_template.h"

namespace dm::test {
namespace {

const Vector3 kTemplateAt{0, 0, 200};

std::shared_ptr<Content> DungeonSessionContent() {
    RegisterMonsterKinds();
    RegisterAreaKinds();
    return LobbyContent({
        {"templates/Crypt.json",
         R"({"kind": "Instance", "boundsSize": [20, 12, 50], "boundsCenter": [0, 4, 0], "entry": [0, 0, -20],
             "exit": [3, 0, 4], "partyCheckInterval": 1,
             "spawnPoints": [{"template": "Ghoul", "offset": [3, 0, 5]}, {"template": "Ghoul", "offset": [-3, 0, 5]}]})"},
        {"templates/Ghoul.json",
         R"({"kind": "Monster", "healthMax": 50, "aggroRadius": 0, "moveProbability": 0})"},
    });
}

Instance* PlaceTemplate(GameWorld& world) {
    const ObjectTemplate* crypt = ObjectTemplate::dict() ? ObjectTemplate::dict()->FindByName("Crypt") : nullptr;
    return crypt ? dynamic_cast<Instance*>(world.Instantiate(*crypt, kTemplateAt)) : nullptr;
}

class DungeonSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentContent(DungeonSessionContent());
        serverTemplate = PlaceTemplate(server.world);
        ASSERT_NE(serverTemplate, nullptr);
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
        for (const char* name : {"Ayla", "Bram"}) {
            clients.push_back(std::make_unique<Client>(netClock, std::string(name) + "acct", "secret12"));
            clientTemplates.push_back(PlaceTemplate(clients.back()->world));
            ASSERT_NE(clientTemplates.back(), nullptr);
            ASSERT_NO_FATAL_FAILURE(EnterWorld(*clients.back(), name));
        }
    }
    void EnterWorld(Client& c, const std::string& character) {
        ASSERT_TRUE(c.net.Connect("127.0.0.1", server.net.Port()));
        ASSERT_TRUE(Run([&] { return c.manager.state == NetworkState::Lobby; }));
        ASSERT_TRUE(c.manager.RequestCharacterCreate(character, 0));
        ASSERT_TRUE(Run([&] { return c.manager.characters().size() == 1; }));
        ASSERT_TRUE(c.manager.RequestCharacterSelect(0));
        ASSERT_TRUE(Run([&] { return c.manager.localPlayer() != nullptr; }));
    }
    // As Pump, with the interest grid deciding who observes what, as in the game's server frame.
    bool Run(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            server.net.Poll();
            server.clock.Advance(0.02);
            server.objects.Frame();
            networking.Update();
            server.net.Flush();
            for (auto& c : clients) c->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    Player& Mine(int i) { return *clients[size_t(i)]->manager.localPlayer(); }
    Player& Theirs(const std::string& name) { return *server.world.onlinePlayers().at(name); }
    // The ghouls client `i` holds, and how many of them stand inside `box`.
    std::pair<size_t, size_t> GhoulsSeen(int i, const Bounds& box) {
        size_t all = 0, inside = 0;
        clients[size_t(i)]->world.ForEachEntity([&](Entity* entity) {
            const Entity& e = *entity;
            if (e.name() != "Ghoul") return;
            ++all;
            inside += box.Contains(e.transform().position());
        });
        return {all, inside};
    }
    size_t ServerObjects() {
        size_t n = 0;
        server.world.ForEachEntity([&](Entity*) { ++n; });
        return n;
    }
    // The server moves the player through the portal; his own client builds its scenery copy.
    void EnterPortal(int i, const std::string& name) {
        EnterInstancePortal(Theirs(name), serverTemplate);
        EnterInstancePortal(Mine(i), clientTemplates[size_t(i)]);
    }

    MonotonicClock netClock;
    Server server;
    ServerNetworking networking{server.replication, server.world};
    Instance* serverTemplate = nullptr;
    std::vector<Instance*> clientTemplates;
    std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(DungeonSessionTest, EachGroupSeesOnlyItsOwnCopyAndAnEmptiedCopyGoesWithItsMonsters) {
    const int32_t aylaKey = InstanceKeyOfName("Ayla"), bramKey = InstanceKeyOfName("Bram");
    ASSERT_NE(aylaKey, bramKey);
    const size_t objectsBefore = ServerObjects();

    EnterPortal(0, "Ayla");
    EnterPortal(1, "Bram");
    ASSERT_EQ(serverTemplate->instances.size(), 2u);
    const Bounds aylaCopy = serverTemplate->instances.at(aylaKey)->bounds();
    const Bounds bramCopy = serverTemplate->instances.at(bramKey)->bounds();
    ASSERT_TRUE(Run([&] {
        return GhoulsSeen(0, aylaCopy) == std::pair<size_t, size_t>{2, 2} &&
               GhoulsSeen(1, bramCopy) == std::pair<size_t, size_t>{2, 2} &&
               aylaCopy.Contains(Mine(0).position()) && bramCopy.Contains(Mine(1).position());
    }));
    // The clients' scenery copies lie where the server's do.
    ASSERT_EQ(clientTemplates[0]->instances.count(aylaKey), 1u);
    EXPECT_EQ(clientTemplates[0]->instances.at(aylaKey)->bounds().center, aylaCopy.center);
    // A few more frames: the other copy's monsters never reach either client.
    int frames = 0;
    ASSERT_TRUE(Run([&] { return ++frames > 50; }));
    EXPECT_EQ(GhoulsSeen(0, bramCopy).second, 0u);
    EXPECT_EQ(GhoulsSeen(1, aylaCopy).second, 0u);
    EXPECT_EQ(GhoulsSeen(0, aylaCopy).first, 2u);

    // Ayla walks out: her client drops its copy, the server's next check destroys hers with its monsters.
    Theirs("Ayla").Warp({3, 0, 4});
    ASSERT_TRUE(Run([&] {
        return clientTemplates[0]->instances.empty() && serverTemplate->instances.count(aylaKey) == 0 &&
               GhoulsSeen(0, aylaCopy).first == 0;
    }));
    EXPECT_EQ(serverTemplate->instances.count(bramKey), 1u);
    EXPECT_EQ(GhoulsSeen(1, bramCopy).second, 2u);

    Theirs("Bram").Warp({3, 0, 6});
    ASSERT_TRUE(Run([&] { return serverTemplate->instances.empty() && ServerObjects() == objectsBefore; }));
}

}  // namespace
}  // namespace dm::test
