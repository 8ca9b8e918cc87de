// Operating a dedicated server: its configuration file against the command line and the defaults, the
// admin commands over its socket, the metrics endpoint and the log file, each with the program run as
// an operator runs it (real processes, ENet on loopback, the SQLite file read back through sqlite3).
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_process.h"
#include "program_run.h"
#include "support/temp_dir.h"

namespace dm::test {
namespace {

// Limit in seconds for waits that span a whole start: a server coming up, a player entering the
// world, or a start being refused. Waits on programs already running pass shorter limits of their
// own.
constexpr double kStartSeconds = 90;

std::string DataDir() { return (SourceDir() / "data").string(); }

// A file that cannot be opened gives an empty string and no error, so the caller's search or
// comparison is what fails.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Hands the run back through `run` so that the caller can check the exit status and show the raw
// output. Parsing with exceptions off turns anything but pure JSON into a discarded value, for
// which is_object() is false, so a stray log line in the output fails the test instead of
// throwing.
nlohmann::json PrintedConfig(const std::string& arguments, ProgramRun& run) {
    run = RunProgram("server " + arguments + " --print-config");
    return nlohmann::json::parse(run.output, nullptr, false);
}

TEST(ServerConfig, TheCommandLineWinsOverTheFileAndTheFileOverTheDefaults) {
    TempDir dir;
    const auto file = dir.Write("server.json", R"({"port": 7100, "fps": 30, "save-interval": 120,
        "log-level": "warning", "bind": "127.0.0.1", "console": false})");
    // `expected` is JSON, so its type counts too: the number 7100 does not equal the text "7100".
    struct Case {
        std::string arguments;
        std::string key;
        nlohmann::json expected;
    };
    // The quotes keep a path with spaces together as one argument.
    const std::string withFile = "--config '" + file.string() + "'";
    const Case cases[] = {
        {"", "port", 7777},                                   // the default
        {"", "save-interval", 60},
        {"", "metrics", "127.0.0.1:9777"},
        {withFile, "port", 7100},                             // the file over the default
        {withFile, "save-interval", 120},
        {withFile, "bind", "127.0.0.1"},
        {withFile, "console", false},
        {withFile, "status-interval", 10},                    // what the file leaves out keeps its default
        {withFile + " --fps 20", "fps", 20},                  // the command line over the file
        {"--fps 20 " + withFile, "fps", 20},                  // wherever --config stands
        {withFile + " --log-level error", "log-level", "error"},
        {"--character-limit 8", "character-limit", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + " " + c.key);
        ProgramRun run;
        const nlohmann::json printed = PrintedConfig(c.arguments, run);
        ASSERT_EQ(run.status, 0) << run.output;
        // Must come before value(), which throws when called on anything but an object.
        ASSERT_TRUE(printed.is_object()) << run.output;
        // A key that is not printed reads as null, which equals none of the expected values, so a
        // missing setting fails here.
        EXPECT_EQ(printed.value(c.key, nlohmann::json()), c.expected) << run.output;
    }
}

TEST(ServerConfig, AFileItCannotUseIsAUsageErrorThatSaysWhy) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* text;  // nullptr: no such file
        std::string says;
    };
    // `says` is the part of the message that names the fault: the file's state, the unknown key,
    // or the value refused.
    const Case cases[] = {
        {"missing.json", nullptr, "cannot be read"},
        {"broken.json", "{\"port\": 7100,", "is not valid JSON"},
        {"list.json", "[1, 2]", "is not a JSON object"},
        {"unknown.json", "{\"prot\": 7100}", "has \"prot\", which is no setting"},
        {"port.json", "{\"port\": \"abc\"}", "not a port: abc"},
        {"range.json", "{\"fps\": 0}", "\"fps\""},
        {"nested.json", "{\"port\": [7100]}", "\"port\" must be a number or a text"},
        {"level.json", "{\"log-level\": \"loud\"}", "not a log level: loud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a text only the path is built and nothing is written, so the program is given a
        // file that does not exist.
        const auto file = c.text ? dir.Write(c.name, c.text) : dir.Path() / c.name;
        const ProgramRun run = RunProgram("server --config '" + file.string() + "' --print-config");
        // Status 2 marks a usage error, as it does for an admin call without a command. A server
        // that cannot start and an admin command that fails give 1.
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

// The example in the repository is what the program writes, and the operations guide names every setting.
TEST(ServerConfig, TheExampleFileAndTheGuideListEverySettingWithItsDefault) {
    // With no arguments at all, what is printed is the set of defaults.
    const ProgramRun run = RunProgram("server --print-config");
    ASSERT_EQ(run.status, 0) << run.output;
    // Compared character for character, so key order, spacing and the last newline count. A new
    // setting or a changed default needs the example file written again.
    EXPECT_EQ(ReadFile(SourceDir() / "deploy" / "drossmoor-server.json"), run.output)
        << "deploy/drossmoor-server.json is written by: drossmoor server --print-config";
    const nlohmann::json settings = nlohmann::json::parse(run.output);
    const std::string guide = ReadFile(SourceDir() / "docs" / "operations.md");
    for (const auto& [key, value] : settings.items()) {
        SCOPED_TRACE(key);
        // Looks for the first cell of a table row, so for port the guide needs "| `--port` |"; a
        // mention in running text does not count.
        EXPECT_NE(guide.find("| `--" + key + "` |"), std::string::npos) << "docs/operations.md has no row for it";
    }
    // Keeps the loop above from passing on an object with no settings, where it would check
    // nothing.
    EXPECT_TRUE(settings.contains("save-interval") && settings.contains("character-limit") &&
                settings.contains("combat-logout-delay") && settings.contains("max-connections"));
}

// A server with its admin socket, metrics and log file in `dir`.
class OperatedServer {
public:
    // Both ports are 0, which lets the system choose free ones, so tests can run side by side. The
    // numbers chosen are known only from the server's output, where PortFrom reads them.
    explicit OperatedServer(const TempDir& dir)
        : database(dir.Path() / "Database.sqlite"),
          socket(dir.Path() / "admin.sock"),
          logFile(dir.Path() / "logs" / "server.log"),
          process(DROSSMOOR_PROGRAM,
                  {"server", "--port", "0", "--db", database.string(), "--content", DataDir(), "--admin-socket",
                   socket.string(), "--metrics", "127.0.0.1:0", "--log-file", logFile.string(), "--status-interval",
                   "0"},
                  dir.Path() / "server.out") {}

    // Waits for a line holding `fragment` and reads the digits right after it: "listening on UDP
    // port 40123" gives 40123. stoi stops at the first character that is no digit, so text after
    // the number does no harm, but it throws if no number follows. 0 means the line never came,
    // and callers assert against it.
    uint16_t PortFrom(const std::string& fragment) {
        auto line = process.WaitForLine(fragment, kStartSeconds);
        if (!line) return 0;
        const std::string rest = line->substr(line->find(fragment) + fragment.size());
        return static_cast<uint16_t>(std::stoi(rest));
    }
    // Runs the admin program as a process of its own against this server's socket. The command is
    // added unquoted, so "broadcast The bridge opens at noon" arrives as separate words.
    ProgramRun Admin(const std::string& command) const {
        return RunProgram("admin --server '" + socket.string() + "' " + command);
    }

    // Members are initialised in the order declared here. The paths must stay above `process`,
    // whose arguments are built from them.
    std::filesystem::path database, socket, logFile;
    ChildProcess process;
};

// A headless player; each run writes its own output file (a file reused could still show the last
// run's lines before the new process truncates it).
ChildProcess Player(const TempDir& dir, uint16_t port, const std::string& account, const std::string& name) {
    // Counts over the whole test program, not per test: a second player named Hero gets a higher
    // number and so another file.
    static int runs = 0;
    // The 600 seconds are longer than the tests' own waits, so a client that ends does so because
    // of the server. No step registers an account beforehand: the first login on a fresh database
    // is expected to be enough.
    return ChildProcess(DROSSMOOR_PROGRAM,
                        {"client", "--headless", "--server", "127.0.0.1:" + std::to_string(port), "--account", account, "--password",
                         "secret12", "--character", name, "--class", "Warrior", "--seconds", "600"},
                        dir.Path() / (name + std::to_string(++runs) + ".out"));
}

// One server and one account go through the whole test, and the order matters: the first session
// ends by a kick, the second by a ban, the third login is refused, and the fourth, after the
// unban, sees the shutdown.
TEST(AdminSocket, EveryCommandAnswersInOneLineAgainstARunningServer) {
    TempDir dir;
    OperatedServer server(dir);
    const uint16_t port = server.PortFrom("listening on UDP port ");
    ASSERT_NE(port, 0) << server.process.Output();
    ASSERT_TRUE(server.process.WaitForLine("Drossmoor server running", kStartSeconds)) << server.process.Output();
    struct stat info {};
    ASSERT_EQ(stat(server.socket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The mask drops the file type bits from the mode and leaves the permissions, here read and
    // write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the server's user may use it";

    ChildProcess hero = Player(dir, port, "heroacct", "Hero");
    ASSERT_TRUE(hero.WaitForLine("in the world as Hero", kStartSeconds)) << hero.Output();

    struct Case {
        std::string command;
        int status;
        std::string answer;  // the whole answer's start
    };
    // The cases share one server and run in order. Those on Hero need the player logged in above,
    // and "shutdown cancel" stands twice: an error while nothing counts down, a success once
    // "shutdown 600" has started. Ten minutes leave ample time for the cancel to arrive.
    const Case cases[] = {
        {"help", 0, "commands: online, kick CHARACTER"},
        {"online", 0, "1 player(s) online: Hero (account heroacct, Warrior level 1)"},
        {"give Hero SmallHealthPotion 3", 0, "gave 3 x SmallHealthPotion to Hero"},
        {"give Hero NoSuchThing", 1, "error: no item named NoSuchThing"},
        {"give Hero SmallHealthPotion 0", 1, "error: not an amount: 0"},
        {"give Nobody SmallHealthPotion", 1, "error: no character named Nobody is in the world"},
        {"gold Hero 250", 0, "gave 250 gold to Hero, who has "},
        {"gold Hero -5", 1, "error: not an amount: -5"},
        {"broadcast The bridge opens at noon", 0, "broadcast to 1 player(s)"},
        {"broadcast", 1, "error: usage: broadcast TEXT"},
        {"save", 0, "saving 1 player(s)"},
        {"ban nosuchaccount", 1, "error: no account named nosuchaccount"},
        {"kick Nobody", 1, "error: no character named Nobody is connected"},
        {"teleport Hero", 1, "error: unknown command teleport"},
        {"shutdown soon", 1, "error: not a number of seconds: soon"},
        {"shutdown cancel", 1, "error: no shutdown is counting down"},
        {"shutdown 600", 0, "shutting down in 600 seconds, 1 player(s) warned"},
        {"shutdown cancel", 0, "shutdown cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const ProgramRun run = server.Admin(c.command);
        EXPECT_EQ(run.status, c.status) << run.output;
        // rfind from position 0 can match only at the very start, which makes this a test for a
        // prefix. What follows, such as the gold Hero has in the end, stays open.
        EXPECT_EQ(run.output.rfind(c.answer, 0), 0u) << run.output;
        // The first newline must also be the last character. Empty output is caught by the prefix
        // check above, since here both sides would be npos.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
    }
    // The gifts are the operator's record in the log and in the file, written at once.
    EXPECT_TRUE(server.process.WaitForLine("admin (user ", 10));
    // The log line adds the account, which the answer to the operator leaves out.
    EXPECT_TRUE(server.process.WaitForLine("gave 3 x SmallHealthPotion to Hero (account heroacct)", 10));
    // The save command answers "saving" before the work is done. The queries below need this later
    // line first, or they could read the file too early.
    EXPECT_TRUE(server.process.WaitForLine("saved 1 player(s)", 30)) << server.process.Output();
    // SQLite gives a comparison as 1 or 0. At least 250 is asked for, not exactly 250, because the
    // character may own gold besides the gift.
    EXPECT_EQ(Sqlite(server.database, "SELECT gold >= 250 FROM characters WHERE name = 'Hero'"), "1");
    EXPECT_EQ(Sqlite(server.database,
                     "SELECT SUM(amount) >= 3 FROM character_inventory WHERE character = 'Hero' AND name = 'SmallHealthPotion'"),
              "1");
    // The player heard the broadcast and the countdown.
    EXPECT_TRUE(hero.WaitForLine("The bridge opens at noon", 10)) << hero.Output();
    // The warning went out when the countdown began, so it is in the client's output although the
    // countdown was cancelled since.
    EXPECT_TRUE(hero.WaitForLine("The server shuts down in 600 seconds", 10)) << hero.Output();

    // A kick ends the client's session with the reason.
    EXPECT_EQ(server.Admin("kick Hero").output, "kicked Hero\n");
    // The client's exit status tells the cases apart: 3 for a session the server ended, 1 for a
    // login it refused, as with the ban and the wrong password below.
    EXPECT_EQ(hero.Wait(60), 3) << hero.Output();
    EXPECT_NE(hero.Output().find("You were disconnected by the server's operator"), std::string::npos) << hero.Output();

    // A ban closes the account's session and refuses its logins with a message until the unban.
    ChildProcess again = Player(dir, port, "heroacct", "Hero");
    // Getting in again also shows that a kick, unlike a ban, does not keep the account out.
    ASSERT_TRUE(again.WaitForLine("in the world as Hero", kStartSeconds)) << again.Output();
    EXPECT_EQ(server.Admin("ban heroacct").output, "banned heroacct, disconnected 1 connection(s)\n");
    EXPECT_NE(again.Wait(60), 0) << again.Output();
    EXPECT_EQ(Sqlite(server.database, "SELECT banned FROM accounts WHERE name = 'heroacct'"), "1");
    {
        ChildProcess refused = Player(dir, port, "heroacct", "Hero");
        EXPECT_EQ(refused.Wait(60), 1) << refused.Output();
        EXPECT_NE(refused.Output().find("This account is banned"), std::string::npos) << refused.Output();
    }
    EXPECT_EQ(server.Admin("unban heroacct").output, "unbanned heroacct\n");
    ChildProcess back = Player(dir, port, "heroacct", "Hero");
    ASSERT_TRUE(back.WaitForLine("in the world as Hero", kStartSeconds)) << back.Output();

    // The countdown warns, then stops the server as a signal would: everyone saved, exit 0.
    EXPECT_EQ(server.Admin("shutdown 2").output, "shutting down in 2 seconds, 1 player(s) warned\n");
    EXPECT_EQ(server.process.Wait(60), 0) << server.process.Output();
    EXPECT_NE(server.process.Output().find("stopping on the operator's shutdown"), std::string::npos);
    EXPECT_TRUE(back.WaitForLine("The server shuts down in 1 second", 30)) << back.Output();
    EXPECT_FALSE(std::filesystem::exists(server.socket)) << "the socket goes with the server";
    // Read after the server has exited: the stop itself must have cleared the flag, as this player
    // was still in the world when the countdown ended.
    EXPECT_EQ(Sqlite(server.database, "SELECT online FROM characters WHERE name = 'Hero'"), "0");

    // Everything the console showed is in the log file too.
    const std::string logged = ReadFile(server.logFile);
    EXPECT_NE(logged.find("Drossmoor server running"), std::string::npos) << logged;
    EXPECT_NE(logged.find("admin (user "), std::string::npos) << logged;
    EXPECT_NE(logged.find("server stopped: database"), std::string::npos) << logged;
}

// The same commands typed on the server's standard input are answered on its standard output.
TEST(AdminConsole, AnswersTheLinesOfStandardInputAndStopsOnShutdown) {
    TempDir dir;
    // The pipe types four lines: online, an empty one, teleport and shutdown 0. The macro is a
    // string literal and joins the pieces beside it, and 2>&1 puts both output streams into
    // run.output.
    const ProgramRun run = RunCommand("printf 'online\\n\\nteleport\\nshutdown 0\\n' | '" DROSSMOOR_PROGRAM
                                      "' server --port 0 --metrics off --admin-socket off --db '" +
                                      (dir.Path() / "db.sqlite").string() + "' --content '" + DataDir() + "' 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    // The newlines on both sides ask for the answer as a whole line of its own, not as part of a
    // log line.
    EXPECT_NE(run.output.find("\n0 player(s) online\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nerror: unknown command teleport; commands: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nshutting down in 0 seconds, 0 player(s) warned\n"), std::string::npos) << run.output;
    // The log's record of the command, searched without a newline in front because other text may
    // come before it on the line. It names the console where a command over the socket shows a
    // user.
    EXPECT_NE(run.output.find("admin (console): shutdown in 0 seconds"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("stopping on the operator's shutdown"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "db.sqlite.admin")) << "--admin-socket off makes none";
}

TEST(AdminSocket, TheAdminCommandSaysWhenNoServerListens) {
    TempDir dir;
    // Nothing ever creates this path, so there is no socket to connect to.
    const ProgramRun run = RunProgram("admin --server '" + (dir.Path() / "none.admin").string() + "' online");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot reach the server's admin socket"), std::string::npos) << run.output;
    // Fails on the arguments, hence 2 and not the 1 of a server that cannot be reached.
    EXPECT_EQ(RunProgram("admin --server x").status, 2) << "a command is required";
}

TEST(Metrics, AScrapeHasEveryNamedSeriesInPrometheusText) {
    TempDir dir;
    OperatedServer server(dir);
    const uint16_t port = server.PortFrom("listening on UDP port ");
    ASSERT_NE(port, 0) << server.process.Output();
    // The fragment runs up to the colon before the port, so that PortFrom finds the digits
    // directly after it.
    const uint16_t metricsPort = server.PortFrom("metrics on http://127.0.0.1:");
    ASSERT_NE(metricsPort, 0) << server.process.Output();
    ChildProcess hero = Player(dir, port, "scraped", "Scraped");
    ASSERT_TRUE(hero.WaitForLine("in the world as Scraped", kStartSeconds)) << hero.Output();

    httplib::Client http("127.0.0.1", metricsPort);
    std::string body;
    // The counters are published every frame: the player shows in the next frames' numbers.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto response = http.Get("/metrics");
        ASSERT_TRUE(response) << "no answer from the metrics endpoint";
        ASSERT_EQ(response->status, 200);
        // Only the start is compared, so a charset after the version is accepted.
        EXPECT_EQ(response->get_header_value("Content-Type").rfind("text/plain; version=0.0.4", 0), 0u);
        body = response->body;
        // The newline in front skips the # lines that carry the same name, and the one behind
        // keeps 1 from matching 10 or 1.5. A hundred tries with 100 ms between them give the
        // number about ten seconds to appear.
        if (body.find("\ndrossmoor_players_online 1\n") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The loop also ends when its tries run out, so the result has to be checked again here.
    EXPECT_NE(body.find("\ndrossmoor_players_online 1\n"), std::string::npos) << body;
    EXPECT_NE(body.find("\ndrossmoor_connections 1\n"), std::string::npos) << body;
    // Names that end in a space must be followed by their value, so a longer name with the same
    // beginning does not count.
    for (const char* series :
         {"# TYPE drossmoor_players_online gauge", "# TYPE drossmoor_frame_seconds summary",
          "drossmoor_frame_seconds{quantile=\"0.5\"} ", "drossmoor_frame_seconds{quantile=\"0.99\"} ",
          "drossmoor_frame_seconds_count ", "# TYPE drossmoor_sent_bytes_total counter", "drossmoor_sent_bytes_per_second ",
          "drossmoor_received_bytes_total ", "drossmoor_sent_datagrams_total ", "drossmoor_sent_datagrams_per_second ",
          "drossmoor_saves_total ", "drossmoor_last_save_seconds ", "drossmoor_save_seconds_total ",
          "drossmoor_commands_dropped_total ", "drossmoor_logins_refused_total ", "drossmoor_connects_refused_total "}) {
        SCOPED_TRACE(series);
        EXPECT_NE(body.find(series), std::string::npos) << body;
    }
    // Every sample line is NAME VALUE with a number.
    std::istringstream lines(body);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        SCOPED_TRACE(line);
        ASSERT_EQ(line.rfind("drossmoor_", 0), 0u);
        // Takes what follows the last space, so labels stay out of it: from
        // `drossmoor_frame_seconds{quantile="0.5"} 0.016` it leaves 0.016.
        const std::string value = line.substr(line.rfind(' ') + 1);
        // stod throws when the text does not begin with a number; the value itself does not matter
        // here.
        EXPECT_NO_THROW((void)std::stod(value));
    }
    // A wrong password counts as a refused login.
    {
        // The account exists since the login above, so it is the password that is refused.
        ChildProcess wrong(DROSSMOOR_PROGRAM,
                           {"client", "--headless", "--server", "127.0.0.1:" + std::to_string(port), "--account", "scraped",
                            "--password", "wrongpass"},
                           dir.Path() / "wrong.out");
        EXPECT_EQ(wrong.Wait(60), 1) << wrong.Output();
    }
    // The refusal too reaches the page only with a later frame, so this polls as above. Exactly 1
    // is expected: the first player's login must not have counted.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto response = http.Get("/metrics");
        ASSERT_TRUE(response);
        body = response->body;
        if (body.find("\ndrossmoor_logins_refused_total 1\n") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(body.find("\ndrossmoor_logins_refused_total 1\n"), std::string::npos) << body;
    // Stopped by a signal with a player still connected, the server must finish in order and exit
    // with 0.
    server.process.Signal(SIGINT);
    EXPECT_EQ(server.process.Wait(60), 0) << server.process.Output();
}

// The search goes on one character after each match, so overlapping ones count as well: "aa" is
// found twice in "aaa".
size_t CountOf(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

// The log file is rotated at its size and only as many files are kept as asked for.
TEST(ServerLogFile, IsRotatedAtItsSizeKeepingTheFilesAskedFor) {
    TempDir dir;
    const auto log = dir.Path() / "logs" / "server.log";
    // The rotated ones are numbered before the extension.
    const auto rotated = [&](int n) { return (dir.Path() / "logs" / ("server." + std::to_string(n) + ".log")).string(); };
    // A status line every hundredth of a second fills 10 KB in a moment.
    ChildProcess server(DROSSMOOR_PROGRAM,
                        {"server", "--port", "0", "--db", (dir.Path() / "db.sqlite").string(), "--content", DataDir(),
                         "--metrics", "off", "--status-interval", "0.01", "--log-file", log.string(), "--log-file-mb",
                         "0.01", "--log-files", "3"},
                        dir.Path() / "server.out");
    ASSERT_TRUE(server.WaitForLine("Drossmoor server running", kStartSeconds)) << server.Output();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The second rotated file appears only after at least two rotations. The steady clock keeps
    // the limit of 60 seconds true even if the system time is changed, and a timeout shows in the
    // checks below.
    while (!std::filesystem::exists(rotated(2)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Without further rotations the absence of a third rotated file would prove nothing, as it
    // might just not have been due yet.
    std::this_thread::sleep_for(std::chrono::seconds(1));  // a few rotations more
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(60), 0) << server.Output();
    EXPECT_TRUE(std::filesystem::exists(log));
    EXPECT_TRUE(std::filesystem::exists(rotated(1)));
    EXPECT_TRUE(std::filesystem::exists(rotated(2)));
    // The number asked for includes the current file: server.log, server.1.log and server.2.log
    // make three.
    EXPECT_FALSE(std::filesystem::exists(rotated(3))) << "three files in all";
    // 0.01 MB is 0.01 x 1048576 = 10485.76 bytes, rounded up to 10486. The 1024 on top allow for
    // the file passing its limit by about a line.
    EXPECT_LE(std::filesystem::file_size(rotated(1)), 10486u + 1024u);
    EXPECT_NE(ReadFile(log).find("frames: "), std::string::npos) << "the last lines are in the current file";
}

// Refusals at start: each says its reason once and leaves no database behind where it can.
TEST(ServerStart, ARefusedStartSaysItsReasonOnceWithExitStatusOne) {
    TempDir dir;
    // A plain file that the cases below use as if it were a folder. No path can be made beneath
    // it, whatever rights the user running the tests has.
    dir.Write("plainfile", "not a folder");
    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
    };
    // In the second case the database path is a good one, so only the log file can stop the start.
    const Case cases[] = {
        {{"--db", (dir.Path() / "plainfile" / "db.sqlite").string()}, "Not a directory"},
        {{"--db", (dir.Path() / "a.sqlite").string(), "--log-file", (dir.Path() / "plainfile" / "x.log").string()},
         "the log file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::string> arguments{"server", "--port", "0", "--content", DataDir(), "--metrics", "off"};
        // The case's own arguments follow the common ones, which are built anew for each case.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ChildProcess run(DROSSMOOR_PROGRAM, arguments, dir.Path() / "refused.out");
        // Both cases write to the same output file, so it is read only after this wait, when the
        // new process has replaced the earlier text.
        EXPECT_EQ(run.Wait(kStartSeconds), 1) << run.Output();
        // Exactly one: a reason both logged and printed again at exit would count twice.
        EXPECT_EQ(CountOf(run.Output(), c.reason), 1u) << run.Output();
        EXPECT_NE(run.Output().find("the server did not start: "), std::string::npos) << run.Output();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a.sqlite")) << "the log file is checked first";
}

}  // namespace
}  // namespace dm::test
