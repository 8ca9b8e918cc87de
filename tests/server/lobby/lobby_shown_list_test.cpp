// The indices of delete and select mean the list the connection was shown, which leaves out characters
// that do not load; and requests that fail on the server's side are answered, never left hanging.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lobby_fixture.h"

namespace dm::test {
namespace {

using Client = LobbyServer::Client;

// Keeps the order of the list, because a name's position in it is the index that delete and select
// use.
std::vector<std::string> Names(const CharactersAvailableMsg& list) {
    std::vector<std::string> names;
    for (const CharacterPreview& c : list.characters) names.push_back(c.name);
    return names;
}

// alice with Anna, Bert and Cleo, where Bert's class is gone from the content: after a new login her
// list shows Anna and Cleo only.
Client AliceWithBertBroken(LobbyServer& s) {
    Client first = s.LoggedIn("alice");
    for (const char* name : {"Anna", "Bert", "Cleo"}) s.Create(first, name);
    // The row is neither removed nor marked deleted, so the account still owns three characters
    // while only two can be shown. The tests below live on that difference.
    s.Exec("UPDATE characters SET class='Ghost' WHERE name='Bert'");
    // The list is built anew for the next login. The old connection has to be gone by then, or
    // alice would be refused as already logged in.
    first.probe->Close();
    s.Frames(2);
    Client c = s.LoggedIn("alice");
    EXPECT_EQ(Names(c.probe->got.lists.back()), (std::vector<std::string>{"Anna", "Cleo"}));
    return c;
}

// Both cases send index 1. In the shown list that is Cleo; a count that included the hidden Bert
// would hit him instead.
TEST(LobbyShownListTest, DeleteAndSelectTakeTheCharacterShownAtTheIndex) {
    struct Case {
        const char* name;
        bool select;  // else delete
    };
    // A new server for each case, since either request uses Cleo up: one deletes her, the other
    // takes alice out of the lobby.
    for (Case c : {Case{"delete", false}, Case{"select", true}}) {
        SCOPED_TRACE(c.name);
        log::LogCapture quiet;
        LobbyServer s;
        Client alice = AliceWithBertBroken(s);
        if (c.select) {
            s.Select(alice, 1);
            Player* player = s.manager.PlayerOf(alice.id);
            // Stops here on null, as the name is read through the pointer next.
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->name(), "Cleo");
        } else {
            alice.probe->Send(CharacterDeleteMsg{1});
            s.Frames(2);
            EXPECT_EQ(s.Value("SELECT deleted FROM characters WHERE name='Cleo'"), "1");
            EXPECT_EQ(Names(alice.probe->got.lists.back()), (std::vector<std::string>{"Anna"}));
        }
        EXPECT_EQ(s.Value("SELECT deleted FROM characters WHERE name='Bert'"), "0") << "the hidden one is untouched";
        EXPECT_EQ(s.Value("SELECT online FROM characters WHERE name='Bert'"), "0");
        EXPECT_TRUE(alice.probe->got.errors.empty());
    }
}

// Index 2 is the first one past the two shown names but still within the three rows of the
// account. A limit taken from the database instead of the shown list would let it through.
TEST(LobbyShownListTest, AnIndexPastTheShownListIsRefusedEvenWhenTheAccountHasMore) {
    for (bool select : {false, true}) {
        SCOPED_TRACE(select ? "select" : "delete");
        log::LogCapture quiet;
        LobbyServer s;
        Client alice = AliceWithBertBroken(s);
        if (select)
            alice.probe->Send(net::AddPlayerMsg{CharacterIndexBytes(2)});
        else
            alice.probe->Send(CharacterDeleteMsg{2});
        s.Frames(2);
        EXPECT_EQ(alice.probe->LastError(), "invalid character index");
        // Three, because Bert is hidden but not deleted. A deletion of any of them would make it
        // 2.
        EXPECT_EQ(s.Value("SELECT count(*) FROM characters WHERE deleted=0"), "3");
        EXPECT_EQ(s.manager.PlayerOf(alice.id), nullptr);
    }
}

// Index 0 is within the list the client holds, so a range check alone would accept it. The refusal
// has to come from the present state of the character.
TEST(LobbyShownListTest, ACharacterDeletedSinceTheListWasShownIsNotTakenByItsIndex) {
    log::LogCapture quiet;
    LobbyServer s;
    Client alice = s.LoggedIn("alice");
    s.Create(alice, "Anna");
    // Removed behind the lobby's back (an operator's shell): the list the client holds still shows her.
    s.Exec("UPDATE characters SET deleted=1 WHERE name='Anna'");
    s.Select(alice, 0);
    EXPECT_EQ(alice.probe->LastError(), "invalid character index");
    EXPECT_EQ(s.manager.PlayerOf(alice.id), nullptr);
    EXPECT_EQ(s.manager.lobby().count(alice.id), 1u);
}

// Unlike a deleted character, Anna still exists here and only fails to load. That gets a different
// text, and a new list so that the client can choose again.
TEST(LobbyShownListTest, ASelectionThatDoesNotLoadIsAnsweredAndTheListSentAgain) {
    log::LogCapture quiet;
    LobbyServer s;
    Client alice = s.LoggedIn("alice");
    s.Create(alice, "Anna");
    s.Create(alice, "Bert");
    const size_t lists = alice.probe->got.lists.size();
    s.Exec("UPDATE characters SET class='Ghost' WHERE name='Anna'");  // after the list was shown
    s.Select(alice, 0);
    ASSERT_EQ(alice.probe->got.errors.size(), 1u);
    EXPECT_EQ(alice.probe->got.errors[0].text, "character could not be loaded");
    EXPECT_FALSE(alice.probe->got.errors[0].causesDisconnect);
    // Exactly one new list, and an ASSERT because its last entry is read next.
    ASSERT_EQ(alice.probe->got.lists.size(), lists + 1);
    EXPECT_EQ(Names(alice.probe->got.lists.back()), (std::vector<std::string>{"Bert"}));
    EXPECT_EQ(alice.probe->got.order.back(), "CharactersAvailableMsg") << "the error first, then the new list";
    EXPECT_FALSE(alice.probe->Closed());
    EXPECT_EQ(s.manager.lobby().count(alice.id), 1u);
    EXPECT_EQ(s.Value("SELECT online FROM characters WHERE name='Anna'"), "0");
    // The index of the new list holds.
    s.Select(alice, 0);
    // Index 0 meant Anna in the old list and means Bert in the new one, so the server must have
    // replaced the list it resolves indices against.
    ASSERT_NE(s.manager.PlayerOf(alice.id), nullptr);
    EXPECT_EQ(s.manager.PlayerOf(alice.id)->name(), "Bert");
}

TEST(LobbyShownListTest, DatabaseFailuresOfCreateAndDeleteAreAnswered) {
    struct Case {
        const char* name;
        const char* trigger;
        std::function<void(LobbyServer&, Client&)> request;
        const char* text;
    };
    // The triggers make SQLite abort the statement before the row changes. The delete case blocks
    // UPDATE and not DELETE, because a deleted character is only marked in its row.
    const Case cases[] = {
        {"create", "CREATE TRIGGER frozen BEFORE INSERT ON characters BEGIN SELECT RAISE(ABORT, 'frozen'); END",
         [](LobbyServer&, Client& c) { c.probe->Send(CharacterCreateMsg{"Cleo", 0}); },
         NetworkManagerMMO::kServerCannotSave},
        {"delete", "CREATE TRIGGER frozen BEFORE UPDATE ON characters BEGIN SELECT RAISE(ABORT, 'frozen'); END",
         [](LobbyServer&, Client& c) { c.probe->Send(CharacterDeleteMsg{0}); }, NetworkManagerMMO::kServerCannotSave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::LogCapture quiet;
        LobbyServer s;
        Client alice = s.LoggedIn("alice");
        s.Create(alice, "Anna");
        const size_t lists = alice.probe->got.lists.size();
        // Installed only after Anna exists, as the trigger on INSERT would otherwise stop her
        // creation too.
        s.Exec(c.trigger);
        c.request(s, alice);
        s.Frames(2);
        EXPECT_EQ(alice.probe->LastError(), c.text);
        EXPECT_EQ(alice.probe->got.lists.size(), lists) << "nothing changed, so no new list";
        EXPECT_FALSE(alice.probe->Closed());
        // One in both cases: Cleo was never inserted, and Anna was never marked deleted.
        EXPECT_EQ(s.Value("SELECT count(*) FROM characters WHERE deleted=0"), "1");
    }
}

}  // namespace
}  // namespace dm::test
