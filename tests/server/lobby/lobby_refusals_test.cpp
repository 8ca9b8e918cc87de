// Every refusal of the login and the lobby, with its text and whether the server closes the connection;
// and the requests the server drops without an answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lobby_fixture.h"

namespace dm::test {
namespace {

using Client = LobbyServer::Client;

// What a row builds before its request: the subject connection, and others it must not disturb.
struct Scene {
    // The connection the request is sent on. It must still be open when the arrangement is done.
    Client subject;
    // Connections that have to come through the refusal open, authenticated and without an error
    // message. Empty when nobody else is logged in.
    std::vector<Client> bystanders;
};

// One row of the table. The arrangement runs first on a new server, then the request is sent, and
// exactly one more error with this text must arrive. The last field is compared both with the flag
// inside the message and with the real state of the link.
struct Refusal {
    const char* situation;
    std::function<Scene(LobbyServer&)> arrange;
    std::function<void(LobbyServer&, Client&)> request;
    std::string text;
    bool disconnects;
};

// Connected but not logged in, so that what follows is judged by the login and not by the lobby.
Scene Fresh(LobbyServer& s) {
    return Scene{s.Connect(), {}};
}
// A default argument is not part of a function's type, so this cannot stand in the table by name
// as Fresh and InWorld do. Rows that want an empty lobby wrap it in a lambda too.
Scene InLobby(LobbyServer& s, const std::vector<std::string>& characters = {}) {
    Scene scene{s.LoggedIn("alice"), {}};
    for (const std::string& name : characters) s.Create(scene.subject, name);
    return scene;
}
// Hero is the only character, so index 0 selects him. The selection takes the connection out of
// the lobby, which the three "not in lobby" rows depend on.
Scene InWorld(LobbyServer& s) {
    Scene scene = InLobby(s, {"Hero"});
    s.Select(scene.subject, 0);
    return scene;
}
// alice once logged in with "secret12" and left again.
Scene KnownAccount(LobbyServer& s) {
    Client first = s.LoggedIn("alice");
    first.probe->Close();
    // Gives the server time to notice the end of the first connection, so that a row meets its own
    // refusal and not "Already logged in".
    s.Frames(2);
    return Fresh(s);
}
// An empty version stands for the server's own, so a row names a version only when it wants a
// different one. An empty version string itself cannot be sent through this helper.
std::function<void(LobbyServer&, Client&)> Login(const std::string& account, const std::string& password = "secret12",
                                                 std::string version = "") {
    // Captures copies: the arguments are temporaries of the table's initialisation and are gone by
    // the time the request runs.
    return [=](LobbyServer& s, Client& c) {
        c.probe->Send(LoginMsg{account, s.authenticator.HashPassword(account, password),
                               version.empty() ? s.authenticator.version() : version});
    };
}
std::function<void(LobbyServer&, Client&)> Create(const std::string& name, int32_t classIndex = 0) {
    return [=](LobbyServer&, Client& c) { c.probe->Send(CharacterCreateMsg{name, classIndex}); };
}
std::function<void(LobbyServer&, Client&)> Delete(int32_t index) {
    return [=](LobbyServer&, Client& c) { c.probe->Send(CharacterDeleteMsg{index}); };
}
// Only sends the message, unlike the Select of LobbyServer used in the arrangements. The frames
// that handle it are run by the test's loop, after the counts to compare with were taken.
std::function<void(LobbyServer&, Client&)> Select(int32_t index) {
    return [=](LobbyServer&, Client& c) { c.probe->Send(net::AddPlayerMsg{CharacterIndexBytes(index)}); };
}

// Compared as a whole with the text received, so a change of the server's wording has to be made
// here too.
const char* kOutdated = "Outdated version! Please download a new version of the game from the app store.";

// Each row runs on a server of its own, so bans, accounts and characters of one row cannot
// influence the next. The state is counted between arrangement and request, and whatever differs
// afterwards was caused by the request alone.
TEST(LobbyRefusalsTest, EachRefusalSendsItsTextAndClosesOnlyWhereItMust) {
    const std::vector<Refusal> table = {
        {"another application version", Fresh, Login("alice", "secret12", "0.0.0-other"), kOutdated, true},
        {"account name with a space", Fresh, Login("al ice"), "Account name not allowed", true},
        {"account name of 17 characters", Fresh, Login(std::string(17, 'a')), "Account name not allowed", true},
        {"blank account name", Fresh, Login(""), "Account name not allowed", true},
        {"wrong password", KnownAccount, Login("alice", "not-the-password"), "Invalid account", true},
        {"banned account",
         [](LobbyServer& s) {
             // The account must exist before it can be banned: on an empty table the UPDATE would
             // match no row, and the login would then register alice and succeed.
             Scene scene = KnownAccount(s);
             s.Exec("UPDATE accounts SET banned=1 WHERE name='alice'");
             return scene;
         },
         Login("alice"), "This account is banned", true},
        {"banned account, wrong password",  // the ban is told only to whoever knows the password
         [](LobbyServer& s) {
             Scene scene = KnownAccount(s);
             s.Exec("UPDATE accounts SET banned=1 WHERE name='alice'");
             return scene;
         },
         Login("alice", "not-the-password"), "Invalid account", true},
        {"account already in the lobby",
         [](LobbyServer& s) {
             Scene scene = Fresh(s);
             // The earlier login is the bystander: the refusal has to end the newcomer and leave
             // this one as it is.
             scene.bystanders.push_back(s.LoggedIn("alice"));
             return scene;
         },
         Login("alice"), "Already logged in", true},
        {"account with a character in the world",
         [](LobbyServer& s) {
             // InWorld returns the playing connection as its subject. Here it changes roles and
             // becomes the bystander, while a new connection makes the attempt.
             Scene first = InWorld(s);
             Scene scene = Fresh(s);
             scene.bystanders.push_back(first.subject);
             return scene;
         },
         Login("alice"), "Already logged in", true},
        {"create while in the world", InWorld, Create("Other"), "CharacterCreate: not in lobby", true},
        {"delete while in the world", InWorld, Delete(0), "CharacterDelete: not in lobby", true},
        {"select while in the world", InWorld, Select(0), "AddPlayer: not in lobby", true},
        {"character name with a space", [](LobbyServer& s) { return InLobby(s); }, Create("Bad Name"),
         "character name not allowed", false},
        {"character name of 17 characters", [](LobbyServer& s) { return InLobby(s); }, Create(std::string(17, 'b')),
         "character name not allowed", false},
        {"empty character name", [](LobbyServer& s) { return InLobby(s); }, Create(""), "character name not allowed",
         false},
        {"Bob when bob exists", [](LobbyServer& s) { return InLobby(s, {"bob"}); }, Create("Bob"),
         "name already exists", false},
        {"Bob when a deleted character was named Bob",
         [](LobbyServer& s) {
             // Deleting marks the row and keeps it, which is why the name stays taken. The
             // deletion gets its frames here, so the list sent after it is already counted and is
             // not mistaken for one sent by the refusal.
             Scene scene = InLobby(s, {"Bob"});
             scene.subject.probe->Send(CharacterDeleteMsg{0});
             s.Frames(2);
             return scene;
         },
         Create("Bob"), "name already exists", false},
        {"BOB when another account has Bob",
         [](LobbyServer& s) {
             // Bob belongs to carol and alice has no characters at all, so the refusal can only
             // come from a comparison across accounts that ignores upper and lower case.
             Client other = s.LoggedIn("carol");
             s.Create(other, "Bob");
             Scene scene = InLobby(s);
             scene.bystanders.push_back(other);
             return scene;
         },
         Create("BOB"), "name already exists", false},
        {"a fifth character", [](LobbyServer& s) { return InLobby(s, {"One", "Two", "Three", "Four"}); },
         Create("Five"), "character limit reached", false},
        {"class index -1", [](LobbyServer& s) { return InLobby(s); }, Create("Hero", -1), "character invalid class",
         false},
        {"class index equal to the number of classes", [](LobbyServer& s) { return InLobby(s); }, Create("Hero", 3),
         "character invalid class", false},
        {"delete index 1 of 1", [](LobbyServer& s) { return InLobby(s, {"Hero"}); }, Delete(1),
         "invalid character index", false},
        {"delete index -1", [](LobbyServer& s) { return InLobby(s, {"Hero"}); }, Delete(-1),
         "invalid character index", false},
        {"select index 7 of 3", [](LobbyServer& s) { return InLobby(s, {"One", "Two", "Three"}); }, Select(7),
         "invalid character index", false},
        {"select index -1", [](LobbyServer& s) { return InLobby(s, {"One"}); }, Select(-1), "invalid character index",
         false},
    };

    for (const Refusal& row : table) {
        SCOPED_TRACE(row.situation);
        log::LogCapture quiet;
        LobbyServer s;
        Scene scene = row.arrange(s);
        // If the arrangement had already lost the connection, the rows that expect a disconnect
        // could find it closed for the wrong reason.
        ASSERT_FALSE(scene.subject.probe->Closed());
        const size_t errorsBefore = scene.subject.probe->got.errors.size();
        const std::string charactersBefore = s.Value("SELECT count(*) FROM characters");
        const size_t listsBefore = scene.subject.probe->got.lists.size();

        row.request(s, scene.subject);
        s.Frames(3);

        const Probe& probe = *scene.subject.probe;
        // Exactly one more: a request answered twice fails as well. It is an ASSERT because the
        // next lines call back(), which is undefined on an empty vector. A failure here also ends
        // the test, so later rows do not run.
        ASSERT_EQ(probe.got.errors.size(), errorsBefore + 1);
        EXPECT_EQ(probe.got.errors.back().text, row.text);
        EXPECT_EQ(probe.got.errors.back().causesDisconnect, row.disconnects);
        // A request out of its place is logged too, with the connection it came from.
        if (row.text.ends_with(": not in lobby")) {
            // For a create on connection 5 the log must contain "CharacterCreate: not in lobby: 5
            // (". What follows the bracket is not compared.
            EXPECT_TRUE(quiet.Contains(row.text + ": " + std::to_string(scene.subject.id) + " ("));
        }
        // The server closes the link itself; it does not wait for the client to honour the flag.
        EXPECT_EQ(probe.Closed(), row.disconnects);
        // Both ends have to agree: either the client sees the link closed and the server no longer
        // finds the id, or neither is the case.
        EXPECT_EQ(s.net.Find(scene.subject.id) != nullptr, !row.disconnects);
        // A refusal makes nothing and sends no new list.
        EXPECT_EQ(s.Value("SELECT count(*) FROM characters"), charactersBefore);
        EXPECT_EQ(probe.got.lists.size(), listsBefore);
        // The rows that keep their link all start in the lobby, so the refused connection must
        // still be there and able to try again.
        if (!row.disconnects) {
            EXPECT_EQ(s.manager.lobby().count(scene.subject.id), 1u);
        }
        // Nobody else was touched: the first login of an account stays.
        for (const Client& other : scene.bystanders) {
            EXPECT_FALSE(other.probe->Closed());
            EXPECT_TRUE(other.probe->got.errors.empty());
            // Must stop on null, because the next line dereferences the result.
            ASSERT_NE(s.net.Find(other.id), nullptr);
            EXPECT_TRUE(s.net.Find(other.id)->IsAuthenticated());
        }
    }
}

// Before the login such requests meet silence and an open link, whereas a connection already in
// the world gets an error and is closed.
TEST(LobbyRefusalsTest, LobbyRequestsOfAConnectionNotLoggedInAreDropped) {
    log::LogCapture quiet;
    LobbyServer s;
    Client c = s.Connect();
    c.probe->Send(CharacterCreateMsg{"Hero", 0});
    c.probe->Send(CharacterDeleteMsg{0});
    c.probe->Send(net::AddPlayerMsg{CharacterIndexBytes(0)});
    s.Frames(3);
    // No message of any kind came back, neither an error nor a list.
    EXPECT_TRUE(c.probe->got.order.empty());
    EXPECT_FALSE(c.probe->Closed());
    EXPECT_EQ(s.Value("SELECT count(*) FROM characters"), "0");
    EXPECT_TRUE(s.h.world.onlinePlayers().empty());
    // The connection can still log in afterwards.
    c.probe->Send(LoginMsg{"alice", s.authenticator.HashPassword("alice", "secret12"), s.authenticator.version()});
    s.Frames(2);
    EXPECT_TRUE(c.probe->got.loginSuccess);
}

TEST(LobbyRefusalsTest, ASelectionWithoutExactlyFourExtraBytesIsIgnored) {
    log::LogCapture quiet;
    LobbyServer s;
    Client c = s.LoggedIn("alice");
    s.Create(c, "Hero");
    // Taken after the creation, whose answers are included. The total must not move through all
    // three malformed requests.
    const size_t received = c.probe->got.order.size();
    // The bytes are zeros on purpose: a reader that accepted too few or too many of them would get
    // index 0 and put Hero into the world, which the checks below would notice.
    for (std::vector<uint8_t> extra : {std::vector<uint8_t>{0, 0}, std::vector<uint8_t>{0, 0, 0, 0, 0}}) {
        c.probe->Send(net::AddPlayerMsg{extra});
        s.Frames(3);
    }
    // The third malformed form has no extra data at all, as opposed to data of the wrong length.
    c.probe->Send(net::AddPlayerMsg{std::nullopt});
    s.Frames(3);
    EXPECT_EQ(c.probe->got.order.size(), received);
    EXPECT_FALSE(c.probe->Closed());
    EXPECT_EQ(s.manager.lobby().count(c.id), 1u);
    EXPECT_EQ(s.manager.PlayerOf(c.id), nullptr);
    EXPECT_EQ(s.Value("SELECT online FROM characters WHERE name='Hero'"), "0");
    // The proper request still works.
    s.Select(c, 0);
    EXPECT_NE(s.manager.PlayerOf(c.id), nullptr);
}

}  // namespace
}  // namespace dm::test
