// The database file under the running lobby, over real files: deleted, moved away and back, replaced,
// made read-only, and the disk full. The server says so, refuses logins and lobby writes with the
// server's own fault (never as wrong credentials), keeps the players in the world and saves them when the
// file is back, or at the stop into the file the path names.
#include <filesystem>
#include <functional>
#include <thread>

#include "lobby_fixture.h"
#include "support/file_faults.h"

namespace dm::test {
namespace {

constexpr const char* kCannotSave = NetworkManagerMMO::kServerCannotSave;

LobbySettings QuickStop() {
    LobbySettings settings;
    settings.stopSaveSeconds = 1;
    return settings;
}

// Alice's Anna in the world with 777 gold, which only a save after this puts in the file.
LobbyServer::Client AnnaInTheWorld(LobbyServer& s) {
    LobbyServer::Client alice = s.LoggedIn("alice");
    s.Create(alice, "Anna");
    s.Select(alice, 0);
    s.Frames(2);
    Player* anna = s.manager.PlayerOf(alice.id);
    if (!anna) throw std::runtime_error("Anna did not enter the world");
    anna->SetGold(777);
    return alice;
}

TEST(LobbyDatabaseFileTest, AFileGoneReplacedOrReadOnlyStopsLoginsKeepsThePlayersAndEndsUpInThePath) {
    struct Case {
        const char* name;
        std::function<void(LobbyServer&)> breakIt;
        std::function<void(LobbyServer&)> mend;  // none: the file comes back only at the stop
        const char* problem;
        bool lostAtStop;
    };
    std::unique_ptr<ReadOnlyFile> readOnly;
    auto away = [](LobbyServer& s) { return s.dir.Path() / "away"; };
    const Case cases[] = {
        {"deleted with its folder", [](LobbyServer& s) { std::filesystem::remove_all(s.file.parent_path()); }, nullptr,
         "was deleted or moved away", false},
        {"moved away and back", [&](LobbyServer& s) { std::filesystem::rename(s.file.parent_path(), away(s)); },
         [&](LobbyServer& s) { std::filesystem::rename(away(s), s.file.parent_path()); }, "was deleted or moved away",
         false},
        {"replaced by another file",
         [](LobbyServer& s) {
             std::filesystem::rename(s.file, s.file.string() + ".old");
             s.Exec("CREATE TABLE notes (text TEXT)");
         },
         nullptr, "was replaced", false},
        {"read-only, then writable again", [&](LobbyServer& s) { readOnly = std::make_unique<ReadOnlyFile>(s.file); },
         [&](LobbyServer&) { readOnly->Undo(); }, "is not writable", false},
        {"read-only until the stop", [&](LobbyServer& s) { readOnly = std::make_unique<ReadOnlyFile>(s.file); },
         nullptr, "is not writable", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::LogCapture logs;
        LobbyServer s(QuickStop());
        LobbyServer::Client alice = AnnaInTheWorld(s);
        s.settleWrites = false;  // a save into a read-only file is tried again until the stop
        c.breakIt(s);
        if (readOnly && !readOnly->ok) GTEST_SKIP() << "this system lets nobody make a file read-only for root";
        s.manager.SavePlayers();
        s.Frames(2);
        EXPECT_TRUE(s.manager.LoginsPaused());
        EXPECT_TRUE(logs.Contains("DATABASE FILE NOT USABLE")) << c.name;
        EXPECT_TRUE(logs.Contains(c.problem));
        EXPECT_NE(s.manager.PlayerOf(alice.id), nullptr) << "the players stay in the world";
        if (!readOnly) {
            s.database.Flush(std::chrono::seconds(10));
            EXPECT_TRUE(logs.Contains("saved 1 player(s) into the database file held open"));
            for (const auto& line : logs.Lines()) EXPECT_NE(line.text, "saved 1 player(s)") << "as if all were well";
        }

        LobbyServer::Client bob = s.LoggedIn("bob");
        s.Frames(2);
        EXPECT_EQ(bob.probe->LastError(), kCannotSave);
        EXPECT_TRUE(bob.probe->Closed());
        EXPECT_FALSE(bob.probe->got.loginSuccess);

        if (c.mend) {
            c.mend(s);
            s.manager.SavePlayers();
            s.database.Flush(std::chrono::seconds(10));
            s.Frames(2);
            EXPECT_FALSE(s.manager.LoginsPaused());
            EXPECT_TRUE(logs.Contains("is usable again"));
            EXPECT_EQ(s.Value("SELECT gold FROM characters WHERE name='Anna'"), "777") << "saved once it is back";
            LobbyServer::Client carol = s.LoggedIn("carol");
            EXPECT_TRUE(carol.probe->got.loginSuccess) << carol.probe->LastError();
        }

        const size_t unsaved = s.manager.StopServer();
        EXPECT_EQ(s.manager.DatabaseLostAtStop(), c.lostAtStop);
        if (readOnly) readOnly->Undo();
        readOnly.reset();
        if (c.lostAtStop) {
            EXPECT_EQ(unsaved, 1u);
            continue;
        }
        EXPECT_EQ(unsaved, 0u);
        EXPECT_EQ(s.Value("SELECT gold || ':' || online FROM characters WHERE name='Anna'"), "777:0");
        if (std::string(c.name) != "replaced by another file") {
            EXPECT_EQ(s.Value("SELECT count(*) FROM accounts WHERE name='alice'"), "1") << "the accounts kept";
        }
    }
}

TEST(LobbyDatabaseFileTest, OnAFullDiskEveryRefusalIsTheServersFaultAndSavingResumesWhenSpaceIsBack) {
    log::LogCapture logs;
    LobbyServer s(QuickStop());
    LobbyServer::Client alice = AnnaInTheWorld(s);
    LobbyServer::Client dora = s.LoggedIn("dora");  // in the lobby, with no character yet
    s.Create(dora, "Dina");
    LobbyServer::Client gus = s.LoggedIn("gus");  // known, and gone again
    gus.probe->Close();
    s.Frames(2);
    s.settleWrites = false;
    FullDisk full;
    ASSERT_TRUE(full.ok);

    struct Request {
        const char* name;
        std::function<LobbyServer::Client()> send;
    };
    const Request requests[] = {
        {"registering a new account", [&] { return s.LoggedIn("erin"); }},
        {"creating a character",
         [&] {
             dora.probe->Send(CharacterCreateMsg{"Dana", 0});
             s.Frames(2);
             return dora;
         }},
        {"deleting a character",
         [&] {
             dora.probe->Send(CharacterDeleteMsg{0});
             s.Frames(2);
             return dora;
         }},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.name);
        const LobbyServer::Client c = r.send();
        EXPECT_EQ(c.probe->LastError(), kCannotSave);
        EXPECT_NE(c.probe->LastError(), "Invalid account");
    }
    EXPECT_EQ(s.Value("SELECT count(*) FROM characters WHERE name IN ('Dana') OR (name='Dina' AND deleted=1)"), "0");

    // The periodic save fails in the writer, which tries again; meanwhile a known account is refused too.
    s.manager.SavePlayers();
    for (int i = 0; i < 500 && !s.database.SavesFailing(); ++i) {
        s.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(s.database.SavesFailing());
    LobbyServer::Client again = s.LoggedIn("gus");
    EXPECT_EQ(again.probe->LastError(), kCannotSave);
    EXPECT_NE(s.manager.PlayerOf(alice.id), nullptr);

    full.Lift();
    s.database.Flush(std::chrono::seconds(10));
    s.Frames(2);
    EXPECT_FALSE(s.database.SavesFailing());
    EXPECT_EQ(s.Value("SELECT gold FROM characters WHERE name='Anna'"), "777");
    LobbyServer::Client erin = s.LoggedIn("erin");
    EXPECT_TRUE(erin.probe->got.loginSuccess) << erin.probe->LastError();
}

}  // namespace
}  // namespace dm::test
