// The dedicated server, the bots, the headless client and host, each a separate process talking over
// real ENet sockets on loopback, with the database file read back through the sqlite3 shell.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "support/temp_dir.h"

namespace dm::test {
namespace {

// Under the sanitizers the server needs a few seconds to check the content and build the world's mesh.
constexpr double kStartSeconds = 90;

// The servers and bots started with --content get this one folder, so both sides of a test load
// the same definitions.
std::string DataDir() { return (SourceDir() / "data").string(); }

// A dedicated server on a free port of its own, with its database in `dir`.
class ServerProcess {
public:
    // The initialisers run in the order the members are declared, so `database` is ready when
    // Arguments() reads it for the command line. Two of these in one `dir` would share both the
    // database and server.log, so a second server in a test is started as a plain ChildProcess
    // instead.
    explicit ServerProcess(const TempDir& dir, std::vector<std::string> extra = {})
        : database(dir.Path() / "Database.sqlite"), process(DROSSMOOR_PROGRAM, Arguments(std::move(extra)), dir.Path() / "server.log") {}

    // The port it listens on, once it does; 0 when it never did.
    uint16_t WaitUntilListening() {
        // The port must be the last word of the line: for "listening on UDP port 40123", rfind
        // finds the space before 40123 and stoi reads the rest. The server is asked for port 0,
        // which picks a free one, so this line is how a test learns where to connect.
        auto line = process.WaitForLine("listening on UDP port ", kStartSeconds);
        if (!line) return 0;
        return static_cast<uint16_t>(std::stoi(line->substr(line->rfind(' ') + 1)));
    }
    std::string Address(uint16_t port) const { return "127.0.0.1:" + std::to_string(port); }

    // Must stay declared above `process`, whose command line is built from this path.
    std::filesystem::path database;
    ChildProcess process;

private:
    // Runs while `process` is not constructed yet, so it may read `database` but not the child.
    // Options in `extra` follow the defaults. The status interval of 2 s makes a status line
    // appear well within a 45 s run of bots.
    std::vector<std::string> Arguments(std::vector<std::string> extra) const {
        std::vector<std::string> a{"server", "--port", "0", "--db", database.string(), "--content", DataDir(),
                                   "--status-interval", "2"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
};

// Polls the database until `sql` answers `expected` or `seconds` pass; the last answer.
std::string SqliteUntil(const std::filesystem::path& db, const std::string& sql, const std::string& expected,
                        double seconds) {
    // The steady clock keeps the wait the same length even when the system's time is changed
    // meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string answer;
    // The query comes before the look at the clock, so it is asked at least once, even with 0
    // seconds. After a timeout the caller gets the last answer that did not match, which its
    // EXPECT_EQ then prints.
    while ((answer = Sqlite(db, sql)) != expected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    return answer;
}

// Moves on by one character after each hit, so overlapping hits count: "aa" is found twice in
// "aaa". The fragments used here cannot overlap themselves.
size_t CountOf(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

// Checks the run from three sides: what the bots report about themselves, what the rows in the
// file say, and what the server logged. The rows are read while the server still runs, so they
// show what leaving saved and not what the stop saved.
TEST(DedicatedServer, TenBotsLogInCreateFightAndLeaveAndTheFileHoldsThemOffline) {
    TempDir dir;
    ServerProcess server(dir);
    const uint16_t port = server.WaitUntilListening();
    ASSERT_NE(port, 0) << server.process.Output();

    ChildProcess bots(DROSSMOOR_PROGRAM,
                      {"bots", "--server", server.Address(port), "--count", "10", "--seconds", "45", "--prefix", "hero",
                       "--content", DataDir()},
                      dir.Path() / "bots.log");
    // Wait gives an optional. One without a value never equals 0, so bots that are still running
    // after 120 s fail the next line too.
    const auto botsExit = bots.Wait(120);
    EXPECT_EQ(botsExit, 0) << bots.Output();
    EXPECT_NE(bots.Output().find("bots: 10 of 10 did what they set out to do"), std::string::npos) << bots.Output();

    // A leaving character stays for what remains of its combat delay (5 s at most), then is saved offline.
    const std::string db = server.database.string();
    // Polled, because the server saves the characters on its own time after the bots' process has
    // ended; 20 s leaves ample room for the 5 s delay. The queries below rely on this wait.
    EXPECT_EQ(SqliteUntil(db, "SELECT count(*) FROM characters WHERE account LIKE 'hero%' AND online = 0", "10", 20),
              "10");
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM accounts WHERE name LIKE 'hero%' AND banned = 0"), "10");
    // Each bot made one character named after its account, the classes taken in turn.
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM characters WHERE name = account AND deleted = 0"), "10");
    // Ten bots over three classes leave one over: 10 = 3 + 3 + 4, and the class that begins the
    // turn gets the fourth. The rows come sorted by name, not in the order of the turn.
    EXPECT_EQ(Sqlite(db, "SELECT class || ':' || count(*) FROM characters GROUP BY class ORDER BY class"),
              "Archer:3\nMage:3\nWarrior:4");
    // Their equipment and skills went into the file with them.
    EXPECT_EQ(Sqlite(db, "SELECT count(DISTINCT character) FROM character_skills"), "10");
    // DISTINCT counts characters and not rows, so one character with many items cannot make up for
    // another with none.
    EXPECT_EQ(Sqlite(db, "SELECT count(DISTINCT character) FROM character_equipment"), "10");
    // Taken before the stop is asked for, so the ten saves counted below are those of characters
    // that left.
    const std::string serverLog = server.process.Output();
    EXPECT_EQ(CountOf(serverLog, "saved:hero"), 10u) << serverLog;
    EXPECT_NE(serverLog.find("player(s) online"), std::string::npos) << "no status line:\n" << serverLog;

    server.process.Signal(SIGTERM);
    EXPECT_EQ(server.process.Wait(30), 0) << server.process.Output();
    // The output is read again after Wait, since `serverLog` was copied before the signal and
    // holds nothing of the stop.
    EXPECT_NE(server.process.Output().find("OnStopServer"), std::string::npos);
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM characters WHERE online = 1"), "0");
}

TEST(DedicatedServer, BotsWithPartiesFormPartiesOfAtMostFourAndStillFight) {
    TempDir dir;
    ServerProcess server(dir);
    const uint16_t port = server.WaitUntilListening();
    ASSERT_NE(port, 0) << server.process.Output();
    ChildProcess bots(DROSSMOOR_PROGRAM,
                      {"bots", "--server", server.Address(port), "--count", "6", "--seconds", "45", "--prefix", "mate",
                       "--parties", "--content", DataDir()},
                      dir.Path() / "bots.log");
    EXPECT_EQ(bots.Wait(120), 0) << bots.Output();
    const std::string out = bots.Output();
    EXPECT_NE(out.find("bots: 6 of 6 did what they set out to do"), std::string::npos) << out;
    // Six bots that meet at the start: every one of them is in a party at least once.
    const size_t at = out.find("parties joined: ");
    // Has to be an ASSERT: without a hit, `at + 16` would wrap round to 15 and stoi would read
    // from some unrelated place. 16 is the length of "parties joined: ", so the text passed on
    // starts at the number.
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_GE(std::stoi(out.substr(at + 16)), 6) << out;
    // The server formed them from accepted invitations, and no party grew past four.
    const std::string serverLog = server.process.Output();
    // Six bots do not fit into one party of four, so at least two must be formed, for example 4 +
    // 2.
    EXPECT_GE(CountOf(serverLog, "formed a new party with"), 2u) << serverLog;
    // The line that forms a party accounts for its first two members, so at most two additions
    // keep it at four. The newline in the fragment ends the number: without it, party 1 would also
    // count the lines of party 10.
    for (int id = 1; id <= 6; ++id)
        EXPECT_LE(CountOf(serverLog, "was added to party " + std::to_string(id) + "\n"), 2u) << serverLog;
    server.process.Signal(SIGTERM);
    EXPECT_EQ(server.process.Wait(30), 0) << server.process.Output();
}

// The keeper gets no --seconds and stays in the world until the server goes away. Its row can
// therefore turn to offline only through the save made by the stop.
TEST(DedicatedServer, StoppingSavesEveryCharacterInTheWorldAndRefusesAWrongPassword) {
    TempDir dir;
    ServerProcess server(dir);
    const uint16_t port = server.WaitUntilListening();
    ASSERT_NE(port, 0) << server.process.Output();
    ChildProcess keeper(DROSSMOOR_PROGRAM,
                        {"client", "--headless", "--server", server.Address(port), "--account", "keeper", "--password", "secret1",
                         "--character", "Keeper", "--class", "Mage"},
                        dir.Path() / "keeper.log");
    ASSERT_TRUE(keeper.WaitForLine("in the world as Keeper (Mage)", kStartSeconds)) << keeper.Output();
    const std::string db = server.database.string();
    EXPECT_EQ(Sqlite(db, "SELECT online FROM characters WHERE name = 'Keeper'"), "1");

    // The same account with another password is refused, and the character in the world is not affected.
    ChildProcess intruder(DROSSMOOR_PROGRAM,
                          {"client", "--headless", "--server", server.Address(port), "--account", "keeper", "--password", "guessed"},
                          dir.Path() / "intruder.log");
    // 1 stands for a run that failed; a mistake on the command line would end with 2, so this also
    // shows that the options were accepted.
    EXPECT_EQ(intruder.Wait(60), 1) << intruder.Output();
    EXPECT_NE(intruder.Output().find("Invalid account"), std::string::npos) << intruder.Output();

    server.process.Signal(SIGTERM);
    EXPECT_EQ(server.process.Wait(30), 0) << server.process.Output();
    EXPECT_NE(server.process.Output().find("saved 1 player(s)"), std::string::npos) << server.process.Output();
    EXPECT_EQ(Sqlite(db, "SELECT online || ' ' || class || ' ' || account FROM characters WHERE name = 'Keeper'"),
              "0 Mage keeper");
    // The client hears that the server went away and ends without claiming success.
    const auto keeperExit = keeper.Wait(30);
    // The value is dereferenced next, which is undefined for an empty optional, so a client that
    // is still running must end the test here.
    ASSERT_TRUE(keeperExit.has_value()) << keeper.Output();
    EXPECT_NE(*keeperExit, 0);
    EXPECT_NE(keeper.Output().find("disconnected"), std::string::npos) << keeper.Output();
}

// Each block spoils one condition of the start and gives its server a database path and a log of
// its own, so that the refusal can come only from the condition under test.
TEST(DedicatedServer, RefusesToStartWithBadContentATakenPortOrADatabaseItCannotOpen) {
    TempDir dir;
    {
        TempDir content;
        // The comma before the closing brace is what makes the JSON invalid. The folder is
        // separate from `dir`, so the content holds this one file and no logs or databases.
        content.Write("items/Broken.json", "{\"kind\": \"ScriptableItem\",\n}");
        ChildProcess run(DROSSMOOR_PROGRAM, {"server", "--port", "0", "--db", (dir.Path() / "a.sqlite").string(),
                                              "--content", content.Path().string()},
                         dir.Path() / "content.log");
        EXPECT_EQ(run.Wait(kStartSeconds), 1) << run.Output();
        EXPECT_NE(run.Output().find("items/Broken.json: is not valid JSON"), std::string::npos) << run.Output();
    }
    {
        // A folder path that runs through a plain file cannot hold a database.
        dir.Write("plainfile", "not a folder");
        ChildProcess run(DROSSMOOR_PROGRAM, {"server", "--port", "0", "--db", (dir.Path() / "plainfile" / "db.sqlite").string(),
                                              "--content", DataDir()},
                         dir.Path() / "db.log");
        EXPECT_EQ(run.Wait(kStartSeconds), 1) << run.Output();
        EXPECT_NE(run.Output().find("could not be opened"), std::string::npos) << run.Output();
    }
    {
        // Uses Database.sqlite in `dir` while the second server gets b.sqlite, so the two compete
        // for the port and not for the lock of a database.
        ServerProcess first(dir);
        const uint16_t port = first.WaitUntilListening();
        ASSERT_NE(port, 0) << first.process.Output();
        ChildProcess second(DROSSMOOR_PROGRAM, {"server", "--port", std::to_string(port), "--db",
                                                 (dir.Path() / "b.sqlite").string(), "--content", DataDir()},
                            dir.Path() / "second.log");
        EXPECT_EQ(second.Wait(kStartSeconds), 1) << second.Output();
        EXPECT_NE(second.Output().find("UDP port " + std::to_string(port) + " could not be opened: cannot listen on"),
                  std::string::npos)
            << second.Output();
        // Holds only as long as the server opens its port before it creates the database; swapping
        // the two steps of the start would leave a file here.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "b.sqlite")) << "a refused start leaves no database behind";
        // The other tests stop their servers with SIGTERM; this one shows that SIGINT, the signal
        // of Ctrl+C, also ends in a clean exit with 0.
        first.process.Signal(SIGINT);
        EXPECT_EQ(first.process.Wait(30), 0) << first.process.Output();
    }
    {
        // ::1 is the loopback address of IPv6, and the server binds to IPv4 addresses. The message
        // has to name that cause and not blame a port that is taken.
        ChildProcess run(DROSSMOOR_PROGRAM, {"server", "--port", "0", "--bind", "::1", "--db",
                                              (dir.Path() / "c.sqlite").string(), "--content", DataDir()},
                         dir.Path() / "bind.log");
        EXPECT_EQ(run.Wait(kStartSeconds), 1) << run.Output();
        EXPECT_NE(run.Output().find("could not be opened: the address ::1 does not resolve (give an IPv4 address"),
                  std::string::npos)
            << run.Output();
        EXPECT_EQ(run.Output().find("in use"), std::string::npos) << "the cause, not a guess: " << run.Output();
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "c.sqlite"));
    }
    {
        ChildProcess run(DROSSMOOR_PROGRAM, {"server", "--port", "70000"}, dir.Path() / "port.log");
        const auto code = run.Wait(30);
        // Needed before the comparison: an optional without a value is also unequal to 0, so a
        // server that hangs would otherwise pass as one that refused.
        ASSERT_TRUE(code.has_value());
        EXPECT_NE(*code, 0);
        EXPECT_NE(run.Output().find("--port"), std::string::npos) << run.Output();
    }
}

// The process id written in the lock beside a server's database.
std::string LockHolder(const std::filesystem::path& database) {
    // The lock's name is the full database name with ".lock" added, as in Database.sqlite.lock. A
    // file that is missing or empty gives an empty string, which the callers check before they
    // compare process ids.
    std::ifstream in(database.string() + ".lock");
    std::string pid;
    std::getline(in, pid);
    return pid;
}

TEST(DedicatedServer, ASecondServerOnTheSameDatabaseRefusesToStartAndAKilledOneLeavesNoLockBehind) {
    TempDir dir;
    ServerProcess first(dir);
    ASSERT_NE(first.WaitUntilListening(), 0) << first.process.Output();
    const std::string holder = LockHolder(first.database);
    ASSERT_FALSE(holder.empty());
    {
        // Asks for a free port, so the shared database is the only thing the two servers can clash
        // over.
        ChildProcess second(DROSSMOOR_PROGRAM, {"server", "--port", "0", "--db", first.database.string(), "--content",
                                                 DataDir()},
                            dir.Path() / "second.log");
        EXPECT_EQ(second.Wait(kStartSeconds), 1) << second.Output();
        EXPECT_NE(second.Output().find("the database " + first.database.string() + " is in use by another server "
                                       "(process " + holder + " holds the lock " + first.database.string() + ".lock)"),
                  std::string::npos)
            << second.Output();
        EXPECT_EQ(second.Output().find("listening on UDP port"), std::string::npos) << second.Output();
    }
    // Killed without a chance to clean up: the kernel drops its lock, and the next server starts.
    first.process.Signal(SIGKILL);
    // A process ended by a signal has no exit status, hence no value. The wait is also needed for
    // the order: the lock is dropped when the process is gone, and a server started sooner could
    // still be refused.
    EXPECT_FALSE(first.process.Wait(30).has_value());
    ChildProcess next(DROSSMOOR_PROGRAM, {"server", "--port", "0", "--db", first.database.string(), "--content", DataDir()},
                      dir.Path() / "next.log");
    ASSERT_TRUE(next.WaitForLine("listening on UDP port ", kStartSeconds)) << next.Output();
    const std::string nextHolder = LockHolder(first.database);
    EXPECT_FALSE(nextHolder.empty());
    // The file can outlive the killed server with the old id in it, so a name in the lock is not
    // enough; the new server must have written its own.
    EXPECT_NE(nextHolder, holder);
    next.Signal(SIGTERM);
    EXPECT_EQ(next.Wait(30), 0) << next.Output();
}

// The save is made to fail inside the database while the server keeps running normally, so the
// whole path of retry, time limit and exit status is taken.
TEST(DedicatedServer, AStopThatCannotSaveKeepsTryingThenExitsWithTheNumberNotSaved) {
    TempDir dir;
    ServerProcess server(dir, {"--stop-timeout", "2"});
    const uint16_t port = server.WaitUntilListening();
    ASSERT_NE(port, 0) << server.process.Output();
    ChildProcess keeper(DROSSMOOR_PROGRAM,
                        {"client", "--headless", "--server", server.Address(port), "--account", "keeper", "--password",
                         "secret1", "--character", "Keeper", "--class", "Mage"},
                        dir.Path() / "keeper.log");
    ASSERT_TRUE(keeper.WaitForLine("in the world as Keeper (Mage)", kStartSeconds)) << keeper.Output();
    const std::string db = server.database.string();
    // The row must be in the file before the trigger is made, because the last check expects to
    // find it there unchanged.
    ASSERT_EQ(SqliteUntil(db, "SELECT online FROM characters WHERE name = 'Keeper'", "1", 20), "1");
    // An operator's trigger refuses every write of a character row, as a full disk would.
    Sqlite(db, "CREATE TRIGGER refused BEFORE INSERT ON characters BEGIN SELECT RAISE(ABORT, 'no room'); END");

    server.process.Signal(SIGTERM);
    // 4 is kept apart from 1 for a failed start and 2 for a wrong command line, so whoever started
    // the server can tell that characters were lost. The 60 s are only a limit for the test; the
    // stop itself gives up after 2 s.
    EXPECT_EQ(server.process.Wait(60), 4) << server.process.Output();
    const std::string out = server.process.Output();
    EXPECT_NE(out.find("1 character(s) were not saved"), std::string::npos) << out;
    EXPECT_NE(out.find("stopped with 1 character(s) not saved"), std::string::npos) << out;
    // It was tried, and tried again, before the stop gave up.
    EXPECT_NE(out.find("saving failed, trying again"), std::string::npos) << out;
    EXPECT_NE(out.find("the stop gave up saving after 2 s"), std::string::npos) << out;
    EXPECT_EQ(out.find("saved 1 player(s)"), std::string::npos) << out;
    // Still 1, the value from the login: the refused saves left the old row as it was.
    EXPECT_EQ(Sqlite(db, "SELECT online FROM characters WHERE name = 'Keeper'"), "1");
}

TEST(DedicatedServer, ADatabaseDeletedWhileItRunsIsWrittenBackAtTheStopAndAReadOnlyOneRefusesTheStart) {
    TempDir dir;
    ServerProcess server(dir);
    const uint16_t port = server.WaitUntilListening();
    ASSERT_NE(port, 0) << server.process.Output();
    ChildProcess keeper(DROSSMOOR_PROGRAM,
                        {"client", "--headless", "--server", server.Address(port), "--account", "keeper", "--password",
                         "secret1", "--character", "Keeper", "--class", "Mage"},
                        dir.Path() / "keeper.log");
    ASSERT_TRUE(keeper.WaitForLine("in the world as Keeper (Mage)", kStartSeconds)) << keeper.Output();
    const std::string db = server.database.string();
    ASSERT_EQ(SqliteUntil(db, "SELECT online FROM characters WHERE name = 'Keeper'", "1", 20), "1");
    // SQLite keeps recent writes in the -wal file and its index in -shm, so all three go. On Linux
    // a deleted file lives on while a process has it open, which is what the server can still
    // write back from. remove() does not throw when one of them is absent.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);

    server.process.Signal(SIGTERM);
    EXPECT_EQ(server.process.Wait(60), 0) << server.process.Output();
    const std::string out = server.process.Output();
    EXPECT_NE(out.find("was deleted or moved away"), std::string::npos) << out;
    EXPECT_NE(out.find("wrote the held database into " + db), std::string::npos) << out;
    // Everything the deleted file held is back at the path, the stop's save with it.
    EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM accounts WHERE name = 'keeper'"), "1");
    // It was 1 before the files were deleted, so 0 proves that the save of the stop is in the file
    // written back, and not just an older copy.
    EXPECT_EQ(Sqlite(db, "SELECT online FROM characters WHERE name = 'Keeper'"), "0");

    // The same file, made read-only: opened and read, but no write: the start is refused with the reason.
    std::filesystem::remove(db + ".lock");
    // Mode 0444 does not stop root, so the immutable flag is tried first; where chattr is missing
    // or not permitted, the test runs as an ordinary user and chmod is enough.
    ASSERT_EQ(std::system(("chattr +i " + db + " 2>/dev/null || chmod 0444 " + db).c_str()), 0);
    ChildProcess readOnly(DROSSMOOR_PROGRAM, {"server", "--port", "0", "--db", db, "--content", DataDir()},
                          dir.Path() / "readonly.log");
    const auto code = readOnly.Wait(kStartSeconds);
    // Undone before anything is checked, since an immutable file cannot be deleted with its
    // folder. The semicolon lets chmod run even when chattr fails, and the result is kept only to
    // satisfy the compiler.
    [[maybe_unused]] const int undone = std::system(("chattr -i " + db + " 2>/dev/null; chmod 0644 " + db).c_str());
    EXPECT_EQ(code, 1) << readOnly.Output();
    EXPECT_NE(readOnly.Output().find("the database " + db + " could not be opened or written: attempt to write a "
                                     "readonly database"),
              std::string::npos)
        << readOnly.Output();
    EXPECT_EQ(readOnly.Output().find("Drossmoor server running"), std::string::npos) << readOnly.Output();
}

// Server and client run in one process here, and --seconds 2 ends it without a signal. No
// --character is given, so the character takes the name of the account, as both the log line and
// the row show.
TEST(HeadlessHost, EntersItsOwnWorldAndSavesItsCharacterWhenItStops) {
    TempDir dir;
    const auto db = dir.Path() / "host.sqlite";
    ChildProcess host(DROSSMOOR_PROGRAM,
                      {"host", "--headless", "--account", "hostess", "--password", "secret22", "--class", "Archer", "--db", db.string(),
                       "--seconds", "2"},
                      dir.Path() / "host.log");
    EXPECT_EQ(host.Wait(kStartSeconds), 0) << host.Output();
    EXPECT_NE(host.Output().find("in the world as hostess (Archer)"), std::string::npos) << host.Output();
    // Has no WHERE on purpose: a second character in the file would add a line to the answer and
    // fail the comparison.
    EXPECT_EQ(Sqlite(db, "SELECT name || ' ' || class || ' ' || online FROM characters"), "hostess Archer 0");
}

TEST(BotsCommand, RefusesAServerAddressThatDoesNotParse) {
    TempDir dir;
    // Port 0 is fine to listen on but cannot be connected to, 99999 is above the highest port
    // 65535, and the third has one colon too many.
    for (const char* address : {"127.0.0.1:0", "127.0.0.1:99999", "host:port:extra"}) {
        SCOPED_TRACE(address);
        ChildProcess run(DROSSMOOR_PROGRAM, {"bots", "--server", address, "--count", "1"}, dir.Path() / "bots.log");
        const auto code = run.Wait(30);
        ASSERT_TRUE(code.has_value());
        EXPECT_NE(*code, 0);
        EXPECT_NE(run.Output().find("not a server address"), std::string::npos) << run.Output();
    }
}

// Bots against a port where nothing answers give up once every connection has failed, instead of
// waiting out --seconds, and say why.
TEST(BotsCommand, StopsEarlyWhenNoBotCanReachTheServer) {
    TempDir dir;
    ChildProcess run(DROSSMOOR_PROGRAM, {"bots", "--server", "127.0.0.1:9", "--count", "2", "--seconds", "500"},
                     dir.Path() / "bots.log");
    // The limit of 120 s lies far below the 500 s asked for, so an exit within it shows that the
    // bots gave up by themselves.
    const auto code = run.Wait(120);
    ASSERT_TRUE(code.has_value()) << "still waiting after two minutes of a 500 s run: " << run.Output();
    // 1 and not 2: the address is well formed, so it is the run that failed and not the command
    // line.
    EXPECT_EQ(*code, 1) << run.Output();
    EXPECT_NE(run.Output().find("no bot is connected any more"), std::string::npos) << run.Output();
    EXPECT_NE(run.Output().find("bots: 0 of 2 did what they set out to do"), std::string::npos) << run.Output();
}

}  // namespace
}  // namespace dm::test
