// A guild formed by real clients over loopback ENet: one founds it at a guild manager NPC, invites two
// others who accept, promotes one and sets the notice; every client's copies carry the guild. The three
// also form a party and talk on every chat channel. After the server stopped, a new server on the same
// SQLite file gives a returning member the same guild.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "client/chat_commands.h"
#include "engine/core/text_markup.h"
#include "session_fixture.h"
#include "content/object_template.h"
#include "world/guild_system.h"
#include "world/npc/npc.h"
#include "world/npc/npc_template.h"

namespace dm::test {
namespace {

// The lobby's content and a guild manager, an NPC offering guild management alone.
void UseContentWithAGuildManager() {
    RegisterNpcKinds();
    SetCurrentContent(LobbyContent({{"templates/npcs/GuildManager.json",
                                     R"({"kind": "Npc", "offersSummonableRevive": false, "Upgrade": false})"}}));
}

Npc& SpawnGuildManager(Server& server, Vector3 at) {
    const ObjectTemplate* t = ObjectTemplate::dict()->FindByName("GuildManager");
    auto* npc = t ? dynamic_cast<Npc*>(server.world.Instantiate(*t, at)) : nullptr;
    if (!npc) throw std::runtime_error("no guild manager");
    return *npc;
}

struct Member {
    Member(const Clock& clock, const std::string& account, const std::string& character)
        : client(clock, account, "secret12"), name(character) {}
    Client client;
    std::string name;
    Player* me() { return client.manager.localPlayer(); }
    template <auto Method, typename... Args>
    void Send(Args&&... args) {
        ASSERT_NE(me(), nullptr);
        ASSERT_TRUE(SendCommand<Method>(&client.replication, *me(), std::forward<Args>(args)...));
    }
};

bool Enter(Server& server, Member& m, const std::vector<Client*>& all, bool create) {
    if (!m.client.net.Connect("127.0.0.1", server.net.Port())) return false;
    if (!Pump(server, all, [&] { return m.client.manager.state == NetworkState::Lobby; })) return false;
    if (create) {
        m.client.manager.RequestCharacterCreate(m.name, 0);
        if (!Pump(server, all, [&] { return m.client.manager.characters().size() == 1; })) return false;
    }
    m.client.manager.RequestCharacterSelect(0);
    return Pump(server, all, [&] { return m.me() != nullptr; });
}

// Types `text` into the member's chat as a player would.
void Say(Member& m, const std::string& text) { m.me()->chat.OnSubmit(text, ClientChatCommands(&m.client.replication, *m.me())); }

// The lines the member's chat shows once `count` arrived, as read.
std::vector<std::string> Heard(Server& server, const std::vector<Client*>& all, Member& m, size_t count) {
    std::vector<std::string> lines;
    Pump(server, all, [&] {
        for (const ChatMessage& line : m.client.world.chatInbox().Take()) lines.push_back(PlainText(line.Construct()));
        return lines.size() >= count;
    });
    return lines;
}

std::vector<std::string> Roster(const Guild& g) {
    std::vector<std::string> names;
    if (g.members)
        for (const GuildMember& m : *g.members)
            names.push_back(m.name + ":" + GuildRankName(m.rank) + (m.online ? ":on" : ":off"));
    return names;
}

TEST(GuildSessionTest, ClientsFormAGuildAndAPartyTalkOnEveryChannelAndFindTheGuildAfterARestart) {
    MonotonicClock netClock;
    TempDir kept;
    const std::filesystem::path stored = kept.Path() / "Database.sqlite";
    {
        Server server;
        UseContentWithAGuildManager();
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
        Npc& manager = SpawnGuildManager(server, {4, 0, 4});
        Member mira(netClock, "mira", "Mira"), ann(netClock, "ann", "Ann"), bo(netClock, "bo", "Bo");
        const std::vector<Client*> all = {&mira.client, &ann.client, &bo.client};
        for (Member* m : {&mira, &ann, &bo}) ASSERT_TRUE(Enter(server, *m, all, true)) << m->name;
        // Each client sees the manager as the NPC it is.
        ASSERT_TRUE(Pump(server, all, [&] { return dynamic_cast<Npc*>(mira.client.replication.Find(manager.id())); }));
        auto onServer = [&](Member& m) { return server.world.onlinePlayers().at(m.name); };
        // The price is earned by hunting in the game; here the server hands it over.
        onServer(mira)->SetGold(150);

        mira.Send<&Player::CmdSetTarget>(manager.id());
        mira.Send<&Player::CmdCreateGuild>(std::string("Wolves"));
        ASSERT_TRUE(Pump(server, all, [&] { return mira.me()->InGuild() && mira.me()->gold() == 50; }));

        for (Member* invitee : {&ann, &bo}) {
            // The invitation waits out the inviter's pause after the last one.
            ASSERT_TRUE(Pump(server, all, [&] { return server.world.Now() >= onServer(mira)->nextRiskyActionTime.get(); }));
            mira.Send<&Player::CmdSetTarget>(invitee->me()->id());
            mira.Send<&Player::CmdGuildInviteTarget>();
            ASSERT_TRUE(Pump(server, all, [&] { return invitee->me()->guildInviteFrom.get() == "Mira"; }));
            invitee->Send<&Player::CmdGuildInviteAccept>();
            ASSERT_TRUE(Pump(server, all, [&] { return invitee->me()->InGuild(); })) << invitee->name;
        }
        mira.Send<&Player::CmdGuildPromote>(std::string("Ann"));
        mira.Send<&Player::CmdGuildKick>(std::string("bo"));  // another spelling: nobody
        ann.Send<&Player::CmdSetGuildNotice>(std::string("Hunt at dawn"));
        const std::vector<std::string> roster = {"Mira:Master:on", "Ann:Vice:on", "Bo:Member:on"};
        ASSERT_TRUE(Pump(server, all, [&] {
            return Roster(bo.me()->guild.get()) == roster && bo.me()->guild.get().notice == "Hunt at dawn";
        }));
        // Every client's copies of the others carry the guild too: the tag over their names.
        Player* miraSeenByBo = dynamic_cast<Player*>(bo.client.replication.Find(mira.me()->id()));
        ASSERT_NE(miraSeenByBo, nullptr);
        ASSERT_TRUE(Pump(server, all, [&] { return miraSeenByBo->guild.get().name == "Wolves"; }));

        // The three form a party (Mira invites by name, each waits out her pause) and talk on every channel.
        for (Member* invitee : {&ann, &bo}) {
            ASSERT_TRUE(Pump(server, all, [&] { return server.world.Now() >= onServer(mira)->nextRiskyActionTime.get(); }));
            mira.Send<&Player::CmdPartyInvite>(invitee->name);
            ASSERT_TRUE(Pump(server, all, [&] { return invitee->me()->partyInviteFrom.get() == "Mira"; }));
            invitee->Send<&Player::CmdPartyInviteAccept>();
        }
        ASSERT_TRUE(Pump(server, all, [&] { const auto& members = bo.me()->party.get().members; return members && members->size() == 3; }));
        for (Member* m : {&mira, &ann, &bo}) m->client.world.chatInbox().Take();  // the welcome and info lines
        Say(mira, "/p pull the wolves to the ford");
        for (Member* m : {&mira, &ann, &bo})
            EXPECT_EQ(Heard(server, all, *m, 1), std::vector<std::string>{"Mira(Party): pull the wolves to the ford"})
                << m->name;
        Say(ann, "/g notice is up");
        for (Member* m : {&mira, &ann, &bo})
            EXPECT_EQ(Heard(server, all, *m, 1), std::vector<std::string>{"Ann(Guild): notice is up"}) << m->name;
        Say(bo, "/w Mira on my way");
        EXPECT_EQ(Heard(server, all, mira, 1), std::vector<std::string>{"Bo(FROM): on my way"});
        EXPECT_EQ(Heard(server, all, bo, 1), std::vector<std::string>{"Mira(TO): on my way"});
        Say(mira, "all here");
        for (Member* m : {&mira, &ann, &bo})
            EXPECT_EQ(Heard(server, all, *m, 1), std::vector<std::string>{"Mira: all here"}) << m->name;
        EXPECT_TRUE(ann.client.world.chatInbox().Take().empty()) << "the whisper reached only its two ends";

        // Bo leaves the world: the others see him offline.
        bo.client.net.Disconnect();
        ASSERT_TRUE(Pump(server, all, [&] {
            return Roster(mira.me()->guild.get()) ==
                   std::vector<std::string>{"Mira:Master:on", "Ann:Vice:on", "Bo:Member:off"};
        }));
        mira.client.net.Disconnect();
        ann.client.net.Disconnect();
        ASSERT_TRUE(Pump(server, all, [&] { return server.world.onlinePlayers().empty(); }));
        server.manager->StopServer();
        server.database.Close();
        std::filesystem::copy_file(server.database.databaseFile(), stored);
    }

    Server restarted;
    std::filesystem::copy_file(stored, restarted.database.databaseFile());
    ASSERT_TRUE(restarted.Start());
    ASSERT_TRUE(restarted.net.Start({"127.0.0.1", 0}));
    EXPECT_TRUE(restarted.world.guilds().guilds.empty());
    Member ann(netClock, "ann", "Ann");
    ASSERT_TRUE(Enter(restarted, ann, {&ann.client}, false));
    ASSERT_TRUE(Pump(restarted, {&ann.client}, [&] { return ann.me()->InGuild(); }));
    const Guild& g = ann.me()->guild.get();
    EXPECT_EQ(g.name, std::optional<std::string>("Wolves"));
    EXPECT_EQ(g.notice, std::optional<std::string>("Hunt at dawn"));
    EXPECT_EQ(Roster(g), (std::vector<std::string>{"Mira:Master:off", "Ann:Vice:on", "Bo:Member:off"}));
    // The name stays taken in the new server's run.
    EXPECT_FALSE(restarted.world.guilds().CreateGuild("Ann", 1, "Wolves"));
}

}  // namespace
}  // namespace dm::test
