// Three real clients over ENet on 127.0.0.1 form a party through their own commands: an invitation
// reaches the invitee's client, the acceptance forms the party, a member invites the third, and a kill
// by the master shares its experience with every member, each client seeing its own share. Then the
// master leaves the world and everyone's client shows the party gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "session_fixture.h"
#include "world/monster/monster.h"

namespace dm::test {
namespace {

class PartySessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
        for (const char* name : {"Ayla", "Bram", "Cato"}) {
            clients.push_back(std::make_unique<Client>(netClock, std::string(name) + "acct", "secret12"));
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
    bool Run(const std::function<bool()>& done) {
        std::vector<Client*> all;
        for (auto& c : clients) all.push_back(c.get());
        return Pump(server, all, done);
    }
    Player& Mine(int i) { return *clients[i]->manager.localPlayer(); }
    Player* Theirs(const std::string& name) {
        auto it = server.world.onlinePlayers().find(name);
        return it == server.world.onlinePlayers().end() ? nullptr : it->second;
    }
    template <auto Method, typename... Args>
    void Send(int i, Args&&... args) {
        clients[i]->replication.Command<Method>(Mine(i), std::forward<Args>(args)...);
    }

    MonotonicClock netClock;
    Server server;
    std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(PartySessionTest, ThreeClientsFormAPartyShareAKillAndSeeItEndWithTheMaster) {
    // An invitation with a name in the wrong case reaches nobody; the right one reaches Bram's client.
    Send<&Player::CmdPartyInvite>(0, std::string("bram"));
    Send<&Player::CmdPartyInvite>(0, std::string("Bram"));
    ASSERT_TRUE(Run([&] { return Mine(1).partyInviteFrom.get() == "Ayla"; }));
    Send<&Player::CmdPartyInviteAccept>(1);
    ASSERT_TRUE(Run([&] { return Mine(0).InParty() && Mine(1).InParty(); }));
    EXPECT_EQ(Mine(0).party.get().master(), "Ayla");

    // Bram, not the master, brings in Cato.
    Send<&Player::CmdPartyInvite>(1, std::string("Cato"));
    ASSERT_TRUE(Run([&] { return Mine(2).partyInviteFrom.get() == "Bram"; }));
    Send<&Player::CmdPartyInviteAccept>(2);
    ASSERT_TRUE(Run([&] {
        for (int i = 0; i < 3; ++i)
            if (Mine(i).party.get().MemberCount() != 3) return false;
        return true;
    }));
    EXPECT_EQ(*Mine(2).party.get().members, (std::vector<std::string>{"Ayla", "Bram", "Cato"}));

    // A kill by the master: 120 over three at the monster's level is 40 each, plus N(2 x 0.1 x 40) = 8.
    Player* ayla = Theirs("Ayla");
    ASSERT_NE(ayla, nullptr);
    auto wolf = std::make_unique<Monster>();
    wolf->SetName("Wolf");
    wolf->aggroRadius = 0;
    wolf->_healthMax = {10, 0};
    wolf->rewardExperience = 120;
    wolf->level.Assign(ayla->level.get());
    Monster& monster = static_cast<Monster&>(server.world.Spawn(std::move(wolf), ayla->position()));
    ayla->DealDamageAt(monster, 1000);
    ASSERT_TRUE(Run([&] {
        for (int i = 0; i < 3; ++i)
            if (Mine(i).experience() != 48) return false;
        return true;
    }));

    // The master leaves the world: the party is dismissed on every remaining client.
    clients[0]->net.Disconnect();
    ASSERT_TRUE(Run([&] {
        auto* bram = clients[1]->manager.localPlayer();
        auto* cato = clients[2]->manager.localPlayer();
        return bram && cato && !bram->InParty() && !cato->InParty();
    }));
    EXPECT_TRUE(server.world.parties().parties().empty());
}

}  // namespace
}  // namespace dm::test
