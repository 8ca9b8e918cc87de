// The lobby's successful paths: the login and the first list, previews, creation (what a new character
// carries, the account rows it keeps, the limit), deletion, and the selection that enters the world.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lobby_fixture.h"

namespace dm::test {
namespace {

using Client = LobbyServer::Client;

// The position of `name` in the list as the client received it: the index its requests use.
int32_t IndexOf(const CharactersAvailableMsg& list, const std::string& name) {
    // An index holds only for the list it was found in, since creating or deleting a character
    // brings a new list. The failure is non-fatal because gtest's fatal macros can't be used in a
    // function that returns a value.
    for (size_t i = 0; i < list.characters.size(); ++i)
        if (list.characters[i].name == name) return static_cast<int32_t>(i);
    ADD_FAILURE() << name << " is not in the list";
    return -1;
}
std::set<std::string> Names(const CharactersAvailableMsg& list) {
    // A set makes comparisons independent of the order in which the server lists the characters.
    std::set<std::string> names;
    for (const CharacterPreview& c : list.characters) names.insert(c.name);
    return names;
}

TEST(LobbyFlowTest, ALoginIsAnsweredWithSuccessThenTheCharacterList) {
    // Declared before the server, so the capture covers its start and is still in place while it
    // shuts down.
    log::LogCapture log;
    LobbyServer s;
    Client c = s.LoggedIn("alice");
    // Comparing the whole order also shows that no ErrorMsg arrived.
    EXPECT_EQ(c.probe->got.order, (std::vector<std::string>{"LoginSuccessMsg", "CharactersAvailableMsg"}));
    ASSERT_EQ(c.probe->got.lists.size(), 1u);
    EXPECT_TRUE(c.probe->got.lists[0].characters.empty());
    EXPECT_TRUE(log.Contains("login successful: alice"));
    EXPECT_EQ(s.manager.lobby().at(c.id), "alice");
    EXPECT_TRUE(s.net.Find(c.id)->IsAuthenticated());
    // The first login registered the account, keeping the server's own hash of what the client sent.
    const std::string stored = s.Value("SELECT password FROM accounts WHERE name='alice'");
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$", 0), 0u);
    // HashPassword repeats what LoggedIn sent, and that text must not appear anywhere in the
    // stored value.
    EXPECT_EQ(stored.find(s.authenticator.HashPassword("alice", "secret12")), std::string::npos);
}

TEST(LobbyFlowTest, ANewCharacterCarriesItsClassDefaultsAndStandsAtItsClassStart) {
    log::LogCapture log;
    LobbyServer s;
    Client c = s.LoggedIn("alice");
    s.Create(c, "Hero", 0);  // Warrior
    s.Create(c, "Merlin", 2);  // Mage: the start marked for its class
    s.Create(c, "Robin", 1);  // Archer: unmarked starts in turn

    // One list comes with the login and one after each of the three creations.
    ASSERT_EQ(c.probe->got.lists.size(), 4u);
    // This refers into the probe's vector, so no further list may arrive while it is in use:
    // growing the vector could move its elements.
    const CharactersAvailableMsg& list = c.probe->got.lists.back();
    ASSERT_EQ(list.characters.size(), 3u);
    const CharacterPreview& hero = list.characters[static_cast<size_t>(IndexOf(list, "Hero"))];
    EXPECT_EQ(hero.className, "Warrior");
    EXPECT_EQ(list.characters[static_cast<size_t>(IndexOf(list, "Merlin"))].className, "Mage");
    EXPECT_EQ(list.characters[static_cast<size_t>(IndexOf(list, "Robin"))].className, "Archer");
    // The preview shows the whole equipment list, empty slots included.
    ASSERT_EQ(hero.equipment.size(), 2u);
    // Warrior's first equipment slot has a default Sword and the second has none, so the second
    // appears in the preview with amount 0.
    EXPECT_EQ(hero.equipment[0].item.name(), "Sword");
    EXPECT_EQ(hero.equipment[1].amount, 0);

    // Warrior has six inventory slots but only two default items, and just two rows result: empty
    // slots are not stored. The equipment query below shows the same, one row for two slots.
    EXPECT_EQ(s.Rows("SELECT slot, name, amount, upgradeHoles, upgrade FROM character_inventory WHERE "
                     "character='Hero' ORDER BY slot"),
              (std::vector<std::vector<std::string>>{{"0", "Potion", "5", "0", "0"}, {"1", "Gem", "2", "0", "0"}}));
    EXPECT_EQ(s.Rows("SELECT slot, name, amount FROM character_equipment WHERE character='Hero'"),
              (std::vector<std::vector<std::string>>{{"0", "Sword", "1"}}));
    // Health and mana start at the class maxima, 500 and 200.
    EXPECT_EQ(s.Rows("SELECT account, class, health, mana, online, deleted FROM characters WHERE name='Hero'"),
              (std::vector<std::vector<std::string>>{{"alice", "Warrior", "500", "200", "0", "0"}}));
    EXPECT_EQ(s.Value("SELECT x || ',' || z FROM characters WHERE name='Merlin'"), "-20.0,30.0");
    // Hero took the first unmarked start, Robin the next start of all of them in turn.
    EXPECT_EQ(s.Value("SELECT x || ',' || z FROM characters WHERE name='Hero'"), "5.0,5.0");
    // The turn counts the start marked for Mage as well. Hero took the first entry, (5, 5), and
    // Merlin's marked start used up no turn, so Robin gets the second entry, (-20, 30), and not
    // the other unmarked one at (40, -10).
    EXPECT_EQ(s.Value("SELECT x || ',' || z FROM characters WHERE name='Robin'"), "-20.0,30.0");
    // Previews leave every row offline.
    EXPECT_EQ(s.Value("SELECT sum(online) FROM characters"), "0");
}

TEST(LobbyFlowTest, CreatingACharacterKeepsTheAccountsStorageAndDailyRewards) {
    log::LogCapture log;
    LobbyServer s;
    Client c = s.LoggedIn("alice");
    // These rows belong to the account, not to a character. They are written after the login and
    // before the creation, so a creation that saved the new character's empty storage and rewards
    // over them would be caught.
    s.Exec("UPDATE accounts SET goldInStorage=1234, storageSize=3 WHERE name='alice'");
    // Slots 0 and 2 are filled and 1 is left empty, so a rewrite that closed the gap would show as
    // well.
    s.Exec("INSERT INTO character_storage VALUES ('alice', 0, 'Potion', 7, 0, 0, 0, 0, 0, NULL), "
           "('alice', 2, 'Sword', 1, 0, 0, 0, 2, 1, '3,0,0,0,0,0,0')");
    s.Exec("INSERT INTO character_dailyRewards VALUES ('alice', 1, 1), ('alice', 2, 0)");
    // The fixed sort order lets the rows before and after be compared directly.
    const auto storage = "SELECT slot, name, amount, upgradeHoles, upgrade FROM character_storage ORDER BY slot";
    const auto daily = "SELECT day, get FROM character_dailyRewards ORDER BY day";
    const auto account = "SELECT goldInStorage, storageSize FROM accounts WHERE name='alice'";
    const auto storageBefore = s.Rows(storage);
    const auto dailyBefore = s.Rows(daily);
    // Without rows here, the comparisons below would pass on two empty results.
    ASSERT_EQ(storageBefore.size(), 2u);
    ASSERT_EQ(dailyBefore.size(), 2u);

    s.Create(c, "Hero");
    // The creation must have succeeded, or unchanged rows would prove nothing.
    ASSERT_EQ(c.probe->got.lists.back().characters.size(), 1u);
    EXPECT_EQ(s.Rows(storage), storageBefore);
    EXPECT_EQ(s.Rows(daily), dailyBefore);
    EXPECT_EQ(s.Rows(account), (std::vector<std::vector<std::string>>{{"1234", "3"}}));
}

TEST(LobbyFlowTest, TheFourthCharacterIsMadeAndTheFifthRefused) {
    log::LogCapture log;
    LobbyServer s;
    Client c = s.LoggedIn("alice");
    // Four is the limit under default settings, so each of these must pass without an error.
    for (const char* name : {"One", "Two", "Three", "Four"}) s.Create(c, name);
    EXPECT_TRUE(c.probe->got.errors.empty());
    EXPECT_EQ(c.probe->got.lists.back().characters.size(), 4u);
    s.Create(c, "Five");
    EXPECT_EQ(c.probe->LastError(), "character limit reached");
    // A deleted character frees its place in the list, not its name.
    c.probe->Send(CharacterDeleteMsg{IndexOf(c.probe->got.lists.back(), "Two")});
    // The server handles the deletion and the probe reads the shorter list during these frames;
    // before them, the last list still has four names.
    s.Frames(2);
    // The same name is accepted now, so the refused attempt did not leave it taken.
    s.Create(c, "Five");
    EXPECT_EQ(Names(c.probe->got.lists.back()), (std::set<std::string>{"One", "Three", "Four", "Five"}));
}

TEST(LobbyFlowTest, TheLimitIsASetting) {
    log::LogCapture log;
    LobbySettings settings;
    // The settings are moved into the manager when the server is constructed, so the limit must be
    // set before that.
    settings.characterLimit = 1;
    LobbyServer s(settings);
    Client c = s.LoggedIn("alice");
    s.Create(c, "One");
    s.Create(c, "Two");
    EXPECT_EQ(c.probe->LastError(), "character limit reached");
}

TEST(LobbyFlowTest, DeletingMarksTheRowDeletedAndSendsTheShorterList) {
    log::LogCapture log;
    LobbyServer s;
    Client c = s.LoggedIn("alice");
    for (const char* name : {"One", "Two", "Three"}) s.Create(c, name);
    // A copy, because the deletion adds another list to the probe's vector, and the old positions
    // are needed again for the log checks.
    const CharactersAvailableMsg before = c.probe->got.lists.back();
    const int32_t index = IndexOf(before, "Two");
    c.probe->Send(CharacterDeleteMsg{index});
    s.Frames(2);
    EXPECT_EQ(Names(c.probe->got.lists.back()), (std::set<std::string>{"One", "Three"}));
    // Value throws unless there is exactly one row, so this also shows that the row still exists.
    EXPECT_EQ(s.Value("SELECT deleted FROM characters WHERE name='Two'"), "1");
    EXPECT_TRUE(log.Contains("delete character: Two"));
    // The log must number the characters as the client's list did. If the two orders differed, an
    // index sent by the client would pick another character.
    for (size_t i = 0; i < before.characters.size(); ++i)
        EXPECT_TRUE(log.Contains("Character " + std::to_string(i) + " is named " + before.characters[i].name));
    EXPECT_TRUE(log.Contains("Deleting character with index: " + std::to_string(index)));
}

TEST(LobbyFlowTest, SelectingPutsTheCharacterIntoTheWorldAsTheConnectionsPlayer) {
    log::LogCapture log;
    LobbyServer s;
    Client c = s.LoggedIn("alice");
    s.Create(c, "One");
    s.Create(c, "Two", 2);
    // The request carries a position in the latest list, not a name, so it is looked up after both
    // creations.
    s.Select(c, IndexOf(c.probe->got.lists.back(), "Two"));

    Player* player = s.manager.PlayerOf(c.id);
    // The pointer is dereferenced from here on, so a missing player must end the test.
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name(), "Two");
    EXPECT_EQ(player->account, "alice");
    EXPECT_EQ(player->prototypeName(), "Mage");
    EXPECT_FLOAT_EQ(player->combatLogoutDelay, 5.0f);
    // The manager, the replication and the world each keep their own record of the player, by
    // connection, by connection and by name, and all three must agree.
    EXPECT_EQ(s.replication.PlayerOf(c.id), player->id());
    EXPECT_EQ(s.h.world.onlinePlayers().at("Two"), player);
    // Entering the world takes the connection out of the lobby map.
    EXPECT_EQ(s.manager.lobby().count(c.id), 0u);
    EXPECT_EQ(s.Value("SELECT online FROM characters WHERE name='Two'"), "1");
    EXPECT_EQ(s.Value("SELECT online FROM characters WHERE name='One'"), "0");
    // Its client is sent the player as its own.
    bool ownSpawn = false;
    // Spawns of other objects may be recorded too, so one match on both the id and the owned flag
    // is enough.
    for (const Probe::Spawned& spawn : c.probe->spawns) ownSpawn |= spawn.netId == player->id() && spawn.owned;
    EXPECT_TRUE(ownSpawn);
}

}  // namespace
}  // namespace dm::test
