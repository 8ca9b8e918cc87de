// drossmoor server: the dedicated server, the main job of an operator. It serves the world until SIGINT or
// SIGTERM, at a capped frame rate, with a status line every few seconds.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/commands.h"
#include "app/faces.h"
#include "app/frame_stats.h"
#include "app/server_session.h"
#include "app/stop_signal.h"
#include "engine/core/log.h"
#include "protocol/network_authenticator_mmo.h"

namespace dm::app {

namespace {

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
};

// A rate of connect attempts with a burst of twice as many; 0: no limit.
net::Budget ConnectBudget(double perSecond) {
    return perSecond > 0 ? net::Budget{perSecond, 2 * perSecond} : net::Budget{};
}

std::string Megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

// One line that tells an operator the server is healthy.
// What the last status line counted, for the next one's differences.
struct StatusCounts {
    uint64_t sent = 0;
    uint64_t refused = 0;
};

StatusCounts CountsNow(ServerSession& session) {
    return {session.net().WireBytesSent(),
            session.net().RefusedConnectAttempts().Total() + session.net().RefusedConnections()};
}

void LogStatus(ServerSession& session, std::vector<double> frames, const StatusCounts& before, double seconds) {
    const StatusCounts now = CountsNow(session);
    double maxFrame = 0;
    for (double f : frames) maxFrame = std::max(maxFrame, f);
    const double median = Percentile(frames, 50), p99 = Percentile(frames, 99);
    log::Info("status: {} player(s) online, {} connection(s), {} half-open, {} refused, frame {:.2f} ms median "
              "{:.2f} ms p99 {:.2f} ms max over {} frames, {} sent ({:.1f} KB/s){}",
              session.PlayersOnline(), session.net().ConnectionCount(), session.net().HalfOpenConnections(),
              now.refused - before.refused, median * 1e3, p99 * 1e3, maxFrame * 1e3, frames.size(),
              Megabytes(now.sent), seconds > 0 ? static_cast<double>(now.sent - before.sent) / 1e3 / seconds : 0.0,
              session.manager().LoginsPaused() ? ", logins paused: the database file is not usable" : "");
}

void LogRunSummary(const FrameStats& stats) {
    std::vector<double> all = stats.All();
    double maxFrame = 0;
    for (double f : all) maxFrame = std::max(maxFrame, f);
    const double p50 = Percentile(all, 50), p99 = Percentile(all, 99);
    log::Info("frames: {} in all, {:.2f} ms p50, {:.2f} ms p99, {:.2f} ms max", all.size(), p50 * 1e3, p99 * 1e3,
              maxFrame * 1e3);
}

int RunServer(const ServerFaceOptions& o) {
    if (!log::SetLevel(o.logLevel)) {
        std::fprintf(stderr, "error: unknown log level %s (debug, info, warning, error, off)\n", o.logLevel.c_str());
        return 2;
    }
    InstallStopSignals();
    ServerSessionOptions options;
    options.port = o.port;
    options.bindAddress = o.bind;
    options.contentDir = o.content.empty() ? DefaultContentDir() : o.content;
    options.databaseFile = o.db;
    options.sendInterval = o.sendInterval;
    options.loginDeadline = o.loginDeadline;
    options.connectionsPerAddress = o.connectionsPerAddress;
    options.connects.attempts = ConnectBudget(o.connectRate);
    options.connects.attemptsPerAddress = ConnectBudget(o.connectRatePerAddress);
    options.connects.halfOpenSeconds = o.halfOpenSeconds;
    options.lobby.loginLimits.accountsPerAddressPerHour = o.accountsPerAddressPerHour;
    options.lobby.stopSaveSeconds = o.stopTimeout;
    if (!o.passwordSalt.empty()) options.login.passwordSalt = o.passwordSalt;
    ServerSession session(options);
    if (std::string failed = session.Start(); !failed.empty()) {
        log::Error("the server did not start: {}", failed);
        return 1;
    }
    if (options.login.passwordSalt == LoginSettings().passwordSalt)
        log::Warning("the default password salt is in use: every server that keeps it shares it; give this one "
                     "its own with --password-salt (docs/operations.md)");
    log::Info("Drossmoor server running: UDP port {}, database {}, content {}, {} frames per second", session.Port(),
              session.options().databaseFile.string(), session.options().contentDir, o.fps);

    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.fps));
    FrameStats stats;
    auto nextFrame = Clock::now();
    auto lastStatus = Clock::now();
    StatusCounts atLastStatus = CountsNow(session);
    while (!StopRequested()) {
        const auto begin = Clock::now();
        session.Frame();
        const auto end = Clock::now();
        stats.Add(std::chrono::duration<double>(end - begin).count());
        const double sinceStatus = std::chrono::duration<double>(end - lastStatus).count();
        if (o.statusSeconds > 0 && sinceStatus >= o.statusSeconds) {
            LogStatus(session, stats.TakeWindow(), atLastStatus, sinceStatus);
            atLastStatus = CountsNow(session);
            lastStatus = end;
        }
        // A frame that ran late starts the next at once, and the schedule starts again from now.
        nextFrame += frameLength;
        if (nextFrame < end) nextFrame = end;
        std::this_thread::sleep_until(nextFrame);
    }
    log::Info("stopping on signal {}: saving every online character", StopSignal());
    session.Stop();
    LogRunSummary(stats);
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
    return {cmd, [o] { return RunServer(*o); }};
}

}  // namespace dm::app
