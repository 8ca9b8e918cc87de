// drossmoor server: the dedicated server, the main job of an operator. It serves the world until SIGINT or
// SIGTERM, at a capped frame rate, with a status line every few seconds.
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <thread>

#include "app/admin_commands.h"
#include "app/admin_socket.h"
#include "app/commands.h"
#include "app/config_file.h"
#include "app/faces.h"
#include "app/frame_stats.h"
#include "app/metrics_http.h"
#include "app/server_counters.h"
#include "app/server_session.h"
#include "app/stop_signal.h"
#include "engine/core/log.h"
#include "engine/core/log_file.h"
#include "protocol/network_authenticator_mmo.h"
#include "server/database/database.h"

namespace dm::app {

namespace {

// The defaults that are not empty stand here and again as default_val in AddServerFace, which is
// what the help and the parsed options show. Change both together.
struct ServerFaceOptions {
    uint16_t port = kDefaultServerPort;
    std::string bind;
    std::string db;
    std::string content;
    std::string passwordSalt;
    double fps = 60;
    double sendInterval = 0.05;
    double statusSeconds = 10;
    double stopTimeout = 30;
    std::string logLevel = "info";
    double loginDeadline = 10;
    size_t connectionsPerAddress = 32;
    double accountsPerAddressPerHour = 20;
    double connectRate = 200;
    double connectRatePerAddress = 10;
    double halfOpenSeconds = 1.5;
    size_t maxConnections = 4000;
    double saveInterval = 60;
    int32_t characterLimit = 4;
    double combatLogoutDelay = 5;
    std::string adminSocket;  // empty: beside the database; "off": none
    bool console = true;
    std::string metrics = "127.0.0.1:9777";
    std::string logFile;
    double logFileMegabytes = 10;
    size_t logFiles = 5;
    // Not settings: where they come from, and printing them.
    std::string config;
    bool printConfig = false;
};

// The options that are no settings of the configuration file.
const std::set<std::string> kNotSettings = {"config", "print-config"};

// Where the metrics are served: ADDRESS:PORT (port 0: a free one), or none for "off".
struct MetricsAddress {
    // False with the other fields left alone is the answer to "off". That is a valid result,
    // unlike the nullopt for text that cannot be read.
    bool on = false;
    std::string host;
    uint16_t port = 0;
};

// Three results: an address to serve on, a MetricsAddress with `on` false for "off", and nullopt
// for anything malformed.
std::optional<MetricsAddress> ParseMetricsAddress(const std::string& text) {
    if (text == "off") return MetricsAddress{};
    // The last colon splits, so an address that has colons itself stays whole: "::1:9777" gives
    // host "::1" and port 9777. A text with no colon, or with nothing before it, is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const std::string port = text.substr(colon + 1);
    // The order matters: std::stoi throws on text without a number and on overflow, so it is
    // reached only with one to five digits. "70000" gets that far and fails the comparison; "+80"
    // fails at the sign.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) > 65535)
        return std::nullopt;
    return MetricsAddress{true, text.substr(0, colon), static_cast<uint16_t>(std::stoi(port))};
}

CLI::Validator MetricsAddressValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Uses the parser that RunServer calls again later, so text accepted here can be
            // parsed there. An empty string tells CLI11 that the value is valid.
            if (ParseMetricsAddress(text)) return "";
            return "not a metrics address: " + text + " (ADDRESS:PORT, a port from 0 to 65535, or off)";
        },
        "ADDRESS:PORT");
}

// A rate of connect attempts with a burst of twice as many; 0: no limit.
net::Budget ConnectBudget(double perSecond) {
    // 200 a second becomes a budget of 200 with a burst of 400. For 0 the default Budget is handed
    // on instead of a rate of zero.
    return perSecond > 0 ? net::Budget{perSecond, 2 * perSecond} : net::Budget{};
}

// Decimal megabytes: 2500000 bytes print as "2.5 MB". The size given with --log-file-mb is counted
// in units of 1024 * 1024 instead. The buffer is large enough for the biggest uint64_t.
std::string Megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

// One line that tells an operator the server is healthy.
// What the last status line counted, for the next one's differences.
struct StatusCounts {
    // Both are running totals, so a difference between two snapshots gives what happened in
    // between.
    uint64_t sent = 0;
    uint64_t refused = 0;
};

// Refused adds up two separate counters, the connect attempts turned away and the connections
// refused, so the status line shows one number for both.
StatusCounts CountsNow(ServerSession& session) {
    return {session.net().WireBytesSent(),
            session.net().RefusedConnectAttempts().Total() + session.net().RefusedConnections()};
}

// `before` has to be the snapshot taken at the previous status line and `seconds` the time since
// then; the rate and the refused count are worked out from them.
void LogStatus(ServerSession& session, std::vector<double> frames, const StatusCounts& before, double seconds) {
    const StatusCounts now = CountsNow(session);
    // Starts at 0, so a window without frames reports a maximum of 0 ms.
    double maxFrame = 0;
    for (double f : frames) maxFrame = std::max(maxFrame, f);
    const double median = Percentile(frames, 50), p99 = Percentile(frames, 99);
    // Frame times are kept in seconds and shown in milliseconds. The amount sent is the total so
    // far, while the rate covers only this interval: 50000 bytes more after 10 s show as 5.0 KB/s.
    // With no time passed the rate is 0.0, which avoids a division by zero.
    log::Info("status: {} player(s) online, {} connection(s), {} half-open, {} refused, frame {:.2f} ms median "
              "{:.2f} ms p99 {:.2f} ms max over {} frames, {} sent ({:.1f} KB/s){}",
              session.PlayersOnline(), session.net().ConnectionCount(), session.net().HalfOpenConnections(),
              now.refused - before.refused, median * 1e3, p99 * 1e3, maxFrame * 1e3, frames.size(),
              Megabytes(now.sent), seconds > 0 ? static_cast<double>(now.sent - before.sent) / 1e3 / seconds : 0.0,
              session.manager().LoginsPaused() ? ", logins paused: the database file is not usable" : "");
}

// Works on stats.All() and not on the window the status lines take, so the summary does not depend
// on how often a status was logged.
void LogRunSummary(const FrameStats& stats) {
    std::vector<double> all = stats.All();
    double maxFrame = 0;
    for (double f : all) maxFrame = std::max(maxFrame, f);
    const double p50 = Percentile(all, 50), p99 = Percentile(all, 99);
    log::Info("frames: {} in all, {:.2f} ms p50, {:.2f} ms p99, {:.2f} ms max", all.size(), p50 * 1e3, p99 * 1e3,
              maxFrame * 1e3);
}

// Runs the server from start to stop on the calling thread. Returns 2 for an unknown log level, 1
// when the log file or the session cannot start, kExitNotSaved when characters were lost at the
// stop, and 0 otherwise.
int RunServer(const ServerFaceOptions& o) {
    if (!log::SetLevel(o.logLevel)) {
        std::fprintf(stderr, "error: unknown log level %s (debug, info, warning, error, off)\n", o.logLevel.c_str());
        return 2;
    }
    // Opened before the session is made, so its start-up messages and errors reach the file too. A
    // log file that was asked for and cannot be written ends the run, unlike the admin socket and
    // the metrics, which only cost a warning.
    if (!o.logFile.empty()) {
        // 10 gives 10485760 bytes. The smallest value the option takes, 0.01, still gives 10485,
        // so the size never rounds down to 0.
        const auto bytes = static_cast<size_t>(o.logFileMegabytes * 1024 * 1024);
        if (std::string failed = log::AddRotatingFile(o.logFile, bytes, o.logFiles); !failed.empty()) {
            log::Error("the server did not start: the log file {} cannot be written: {}", o.logFile, failed);
            return 1;
        }
    }
    // Installed before the session starts, so that a signal in the middle of a slow start already
    // meets the handlers.
    InstallStopSignals();
    ServerSessionOptions options;
    options.port = o.port;
    options.bindAddress = o.bind;
    options.contentDir = o.content.empty() ? DefaultContentDir() : o.content;
    options.databaseFile = o.db;
    options.maxConnections = o.maxConnections;
    options.sendInterval = o.sendInterval;
    options.loginDeadline = o.loginDeadline;
    options.connectionsPerAddress = o.connectionsPerAddress;
    options.connects.attempts = ConnectBudget(o.connectRate);
    options.connects.attemptsPerAddress = ConnectBudget(o.connectRatePerAddress);
    options.connects.halfOpenSeconds = o.halfOpenSeconds;
    options.lobby.loginLimits.accountsPerAddressPerHour = o.accountsPerAddressPerHour;
    // The time --stop-timeout allows is handed over here, long before it is needed: session.Stop()
    // at the end takes no argument.
    options.lobby.stopSaveSeconds = o.stopTimeout;
    options.lobby.saveInterval = static_cast<float>(o.saveInterval);
    options.lobby.characterLimit = o.characterLimit;
    options.lobby.combatLogoutDelay = static_cast<float>(o.combatLogoutDelay);
    if (!o.passwordSalt.empty()) options.login.passwordSalt = o.passwordSalt;
    ServerSession session(options);
    if (std::string failed = session.Start(); !failed.empty()) {
        log::Error("the server did not start: {}", failed);
        return 1;
    }
    // Compares the salt in effect with the built-in one, so the warning also comes when the
    // default is passed explicitly with --password-salt.
    if (options.login.passwordSalt == LoginSettings().passwordSalt)
        log::Warning("the default password salt is in use: every server that keeps it shares it; give this one "
                     "its own with --password-salt (docs/operations.md)");

    // `admin` works on the session and is declared after it, so it is destroyed first. The board
    // and the metrics server below stand in that order for the same reason.
    AdminCommands admin(session);
    AdminSocket adminSocket;
    if (o.adminSocket != "off") {
        // The path is built from the session's own options and not from o.db, which is empty when
        // --db is not given.
        const std::string path = o.adminSocket.empty()
                                     ? AdminSocket::PathBeside(session.options().databaseFile.string())
                                     : o.adminSocket;
        // The game can be served without the admin socket, so a failure here is logged and the
        // start goes on.
        if (std::string failed = adminSocket.Start(path); !failed.empty())
            log::Warning("admin: {}; running without the admin socket", failed);
        else
            log::Info("admin socket {} (drossmoor admin --server {} help)", path, path);
    }
    AdminConsole console;
    // One handler serves both the socket and the console, so a command goes the same way from
    // either; `who` passes on where it came from.
    const AdminHandler runCommand = [&admin](const std::string& line, const std::string& who) {
        return admin.Run(line, who);
    };
    // The board stands between the loop, which publishes the counters each frame, and the HTTP
    // side, which is given only the board and not the session.
    MetricsBoard board;
    MetricsHttp metrics(board);
    // The dereference needs text that ParseMetricsAddress accepts. The check on --metrics uses the
    // same function, so a new way to set this value has to pass that check as well.
    if (const MetricsAddress address = *ParseMetricsAddress(o.metrics); address.on) {
        if (std::string failed = metrics.Start(address.host, address.port); !failed.empty())
            log::Warning("metrics: {}; running without metrics", failed);
        else
            log::Info("metrics on http://{}:{}/metrics", address.host, metrics.Port());
    }
    log::Info("Drossmoor server running: UDP port {}, database {}, content {}, {} frames per second", session.Port(),
              session.options().databaseFile.string(), session.options().contentDir, o.fps);

    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.fps));
    FrameStats stats;
    // The schedule is kept as absolute times, so small errors in waking up do not add up over many
    // frames.
    auto nextFrame = Clock::now();
    auto lastStatus = Clock::now();
    // A first snapshot, so the first status line counts from here and not from the session's
    // start.
    StatusCounts atLastStatus = CountsNow(session);
    ServerCounterReader counters;
    while (!StopRequested()) {
        const auto begin = Clock::now();
        session.Frame();
        const auto end = Clock::now();
        // Times session.Frame() alone. The counters, the admin commands and the sleep are outside
        // it, so the figures show the load of the world and not the frame cap.
        const double frameSeconds = std::chrono::duration<double>(end - begin).count();
        stats.Add(frameSeconds);
        // Seconds on the steady clock, not the time of day: good for differences, and not moved
        // when the system clock is set. The counters and the admin commands get the same value.
        const double now = std::chrono::duration<double>(end.time_since_epoch()).count();
        counters.Frame(session, frameSeconds, now);
        board.Publish(counters.counters());
        admin.Frame(now);
        // Both polls come between two session frames on the loop's own thread, so a slow command
        // delays the next frame.
        adminSocket.Poll(runCommand);
        if (o.console) console.Poll(runCommand);
        const double sinceStatus = std::chrono::duration<double>(end - lastStatus).count();
        // An interval of 0 turns the status lines off.
        if (o.statusSeconds > 0 && sinceStatus >= o.statusSeconds) {
            // The measured time is passed, not the configured interval, because a status is only
            // checked once a frame and comes a little late; the rate would otherwise read too
            // high.
            LogStatus(session, stats.TakeWindow(), atLastStatus, sinceStatus);
            // Set anew together with lastStatus, or the next line would divide the bytes of one
            // period by the length of another.
            atLastStatus = CountsNow(session);
            lastStatus = end;
        }
        // A frame that ran late starts the next at once, and the schedule starts again from now.
        nextFrame += frameLength;
        // Without this, one frame of 100 ms at 60 frames per second would leave the schedule about
        // five frames behind, and those would run back to back without a sleep.
        if (nextFrame < end) nextFrame = end;
        std::this_thread::sleep_until(nextFrame);
    }
    // StopRequested() can also become true without a signal, through the operator's shutdown;
    // StopSignal() is then 0.
    if (StopSignal() != 0)
        log::Info("stopping on signal {}: saving every online character", StopSignal());
    else
        log::Info("stopping on the operator's shutdown: saving every online character");
    // The admin socket and the metrics close first, so neither is still being served while the
    // session saves and shuts down.
    adminSocket.Stop();
    metrics.Stop();
    session.Stop();
    LogRunSummary(stats);
    // Asked only after session.Stop(), whose outcome it reports. The lost database is tested
    // before the unsaved count, so it gets its own message; both end with the same status.
    if (session.DatabaseLostAtStop()) {
        log::Error("stopped without the characters in the database file {}", session.options().databaseFile.string());
        return kExitNotSaved;
    }
    if (const size_t unsaved = session.UnsavedAtStop(); unsaved > 0) {
        log::Error("stopped with {} character(s) not saved: their progress since their last save is lost", unsaved);
        return kExitNotSaved;
    }
    return 0;
}

}  // namespace

// The returned action holds a shared pointer to the options, which parsing fills after this
// function has returned. `cmd` is a plain pointer into `app`, so `app` has to outlive the action.
Face AddServerFace(CLI::App& app) {
    auto o = std::make_shared<ServerFaceOptions>();
    CLI::App* cmd = app.add_subcommand("server", "Run the dedicated server (stop it with SIGINT or SIGTERM)");
    cmd->add_option("--port", o->port, "UDP port to listen on; 0 picks a free one")
        ->default_val(kDefaultServerPort)
        ->check(PortValidator());
    cmd->add_option("--bind", o->bind, "address to listen on (default: every interface)");
    cmd->add_option("--db", o->db, "the database file (default: ./drossmoor-data/Database.sqlite)");
    cmd->add_option("--content", o->content, "the content folder (default: the data/ that ships with the program)");
    cmd->add_option("--password-salt", o->passwordSalt,
                    "the deployment's password salt; every client of this server must use the same");
    cmd->add_option("--send-interval", o->sendInterval,
                    "seconds what a client is sent may wait to share a datagram; 0 sends every frame's changes at once")
        ->default_val(0.05)
        ->check(CLI::Range(0.0, 1.0));
    cmd->add_option("--login-deadline", o->loginDeadline,
                    "seconds a connection has to log in before it is closed; 0 for no deadline")
        ->default_val(10)
        ->check(CLI::Range(0.0, 3600.0));
    cmd->add_option("--connections-per-address", o->connectionsPerAddress,
                    "connections at once from one IP address; 0 for no limit")
        ->default_val(32);
    cmd->add_option("--connect-rate", o->connectRate,
                    "connect attempts a second over every address, twice as many at once; 0 for no limit")
        ->default_val(200)
        ->check(CLI::Range(0.0, 1e6));
    cmd->add_option("--connect-rate-per-address", o->connectRatePerAddress,
                    "connect attempts a second from one IP address, twice as many at once; 0 for no limit")
        ->default_val(10)
        ->check(CLI::Range(0.0, 1e6));
    cmd->add_option("--half-open-seconds", o->halfOpenSeconds,
                    "seconds a connect that does not complete the handshake holds a place; 0 for ENet's own (30)")
        ->default_val(1.5)
        ->check(CLI::Range(0.0, 60.0));
    cmd->add_option("--accounts-per-address", o->accountsPerAddressPerHour,
                    "new accounts one IP address may register in an hour; 0 for no limit")
        ->default_val(20)
        ->check(CLI::Range(0.0, 1e6));
    // The lower bound also protects RunServer, which divides by this value to get the frame
    // length.
    cmd->add_option("--fps", o->fps, "frames per second at most")->default_val(60)->check(CLI::Range(1.0, 1000.0));
    cmd->add_option("--status-interval", o->statusSeconds, "seconds between two status lines; 0 for none")
        ->default_val(10)
        ->check(CLI::Range(0.0, 86400.0));
    cmd->add_option("--stop-timeout", o->stopTimeout,
                    "seconds the stop keeps trying to save the characters in the world before it gives up")
        ->default_val(30)
        ->check(CLI::Range(0.0, 86400.0));
    cmd->add_option("--log-level", o->logLevel, "debug, info, warning, error or off")
        ->default_val("info")
        ->check(LogLevelValidator());
    cmd->add_option("--max-connections", o->maxConnections, "places in the connection table")
        ->default_val(4000)
        ->check(CLI::Range(1, 4095));
    // Starts at 1, so unlike the status interval the regular saving cannot be switched off with 0.
    cmd->add_option("--save-interval", o->saveInterval, "seconds between two saves of every online character")
        ->default_val(60)
        ->check(CLI::Range(1.0, 86400.0));
    cmd->add_option("--character-limit", o->characterLimit, "characters one account may have")
        ->default_val(4)
        ->check(CLI::Range(1, 100));
    cmd->add_option("--combat-logout-delay", o->combatLogoutDelay,
                    "seconds a character that leaves stays in the world after its last hit dealt or taken")
        ->default_val(5)
        ->check(CLI::Range(0.0, 3600.0));
    cmd->add_option("--admin-socket", o->adminSocket,
                    "the admin socket (default: beside the database, FILE.admin); off for none");
    // An option with a value and not a flag, because the console is on by default: "--console
    // false" is how it is turned off.
    cmd->add_option("--console", o->console, "read admin commands from standard input (true or false)")
        ->default_val("true");
    cmd->add_option("--metrics", o->metrics, "where the metrics are served over HTTP, ADDRESS:PORT (0: a free port), or off")
        ->default_val("127.0.0.1:9777")
        ->check(MetricsAddressValidator());
    cmd->add_option("--log-file", o->logFile, "a log file besides the console (default: none)");
    cmd->add_option("--log-file-mb", o->logFileMegabytes, "megabytes of a log file before it is rotated")
        ->default_val(10)
        ->check(CLI::Range(0.01, 100000.0));
    cmd->add_option("--log-files", o->logFiles, "log files kept: the current one and the rotated ones")
        ->default_val(5)
        ->check(CLI::Range(1, 1000));
    cmd->add_option("--config", o->config,
                    "a JSON file of settings, keyed by the options' names; the command line wins over it");
    cmd->add_flag("--print-config", o->printConfig,
                  "print the settings as a configuration file (the defaults, the file's, the command line's) and exit");
    // The order is fixed: the file's settings are merged first, then printed or used. Printing
    // before the merge would leave out what the file sets.
    return {cmd, [o, cmd] {
                if (!o->config.empty())
                    if (std::string failed = ApplyConfigFile(*cmd, o->config, kNotSettings); !failed.empty()) {
                        std::fprintf(stderr, "error: %s\n", failed.c_str());
                        return 2;
                    }
                // Ends before RunServer, so printing the settings opens no port, log file or
                // database.
                if (o->printConfig) {
                    std::fputs(ConfigFileText(*cmd, kNotSettings).c_str(), stdout);
                    return 0;
                }
                return RunServer(*o);
            }};
}

}  // namespace dm::app
