// drossmoor client and drossmoor host: log in, create the character when missing, enter the world, stay
// until told to stop. In the game window (window_faces.h), or without one with --headless.
#include "app/face_client.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "app/client_session.h"
#include "app/commands.h"
#include "app/faces.h"
#include "app/host_session.h"
#include "app/stop_signal.h"
#include "app/window_faces.h"
#include "engine/core/log.h"
#include "world/character_classes.h"
#include "world/chat_message.h"
#include "world/game_world.h"

namespace dm::app {

namespace {

// Caps the headless loop: 1/60 s leaves each frame about 16.7 ms.
constexpr double kFramesPerSecond = 60;
// A quick start that takes longer than this has gone wrong somewhere (no answer, a stuck lobby).
constexpr double kQuickStartTimeout = 30;

// Shared by client and host, so both take the same player options. The options write into `o` when
// the command line is parsed, after this function has returned, so `o` has to live on until then;
// the callers keep it in a shared_ptr.
void AddPlayerOptions(CLI::App& cmd, PlayerFaceOptions& o) {
    cmd.add_option("--account", o.plan.account, "the account (registered at its first login)")
        ->required()
        ->check(AccountNameValidator());
    cmd.add_option("--password", o.plan.password, "the account's password (at least 6 characters)")
        ->required()
        ->check(PasswordValidator());
    cmd.add_option("--character", o.plan.character, "the character to play; created when missing (default: the account's first, or one named after the account)");
    cmd.add_option("--class", o.plan.className, "the class of a character that is created")
        ->default_val(character_classes::kWarrior)
        ->check(
            CLI::IsMember(std::vector<std::string>(character_classes::kAll.begin(), character_classes::kAll.end())));
    cmd.add_option("--password-salt", o.passwordSalt, "the server's password salt");
    // 0 is a value of its own here, no time limit, which PlayHeadless tests with `o.seconds > 0`.
    // The range keeps negative times out.
    cmd.add_option("--seconds", o.seconds, "leave after this long in the world; 0 stays until SIGINT or SIGTERM")
        ->default_val(0)
        ->check(CLI::Range(0.0, 1e9));
    cmd.add_option("--log-level", o.logLevel, "debug, info, warning, error or off")
        ->default_val("info")
        ->check(LogLevelValidator());
}

// Frames until the quick start is done, then until the time is up or a signal came. 0 when the player
// entered the world and left on purpose.
int PlayHeadless(ClientSession& client, const PlayerFaceOptions& o, const std::function<void()>& frame) {
    using Clock = std::chrono::steady_clock;
    // The quick start does nothing by itself: the loop calls Update() once a frame and then asks
    // whether it failed or is in the world.
    QuickStart start(client, o.plan);
    const auto begin = Clock::now();
    // The steady clock counts in whole ticks, so the fractional length is cast once here and can
    // then be added to its time points.
    const auto frameLength =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFramesPerSecond));
    // The zero time point means "not in the world yet". The block that logs the entry tests for it
    // and overwrites it, so it runs a single time.
    auto inWorldSince = Clock::time_point{};
    // A stop request during the login ends the loop as well, and that run also returns 0.
    while (!StopRequested()) {
        const auto frameBegin = Clock::now();
        // The session advances first, so the chat lines and the quick start below see the state
        // this frame brought.
        frame();
        // Nobody reads the chat without a window: its lines go to the log (what the server told the player).
        for (const ChatMessage& line : client.world().chatInbox().Take())
            log::Info("chat: {}{}{} {}", line.sender, line.sender.empty() ? "" : " ", line.identifier, line.message);
        start.Update();
        if (start.Failed()) {
            log::Error("could not enter the world: {}", start.failure());
            return 1;
        }
        if (start.InWorld() && inWorldSince == Clock::time_point{}) {
            inWorldSince = frameBegin;
            // The local player can be null here; the log line then shows "?" and the origin
            // instead of reading through it.
            const Player* me = client.localPlayer();
            const Vector3 at = me ? me->position() : Vector3{};
            log::Info("in the world as {} ({}) at {:.1f}, {:.1f}", me ? me->name() : "?", me ? me->className : "?",
                      at.x, at.z);
        }
        // Only the way into the world is timed, counted from the start of this function. The test
        // comes after Failed(), so a failure with a known reason is logged with that reason and
        // not as a timeout.
        if (!start.InWorld() && std::chrono::duration<double>(frameBegin - begin).count() > kQuickStartTimeout) {
            log::Error("could not enter the world: no answer for {} s ({})", kQuickStartTimeout, Describe(start.step()));
            return 1;
        }
        // Offline counts as a disconnect only after the world was entered; before that a lost
        // login ends through Failed() or the timeout. Status 3 tells this case from a start that
        // never succeeded, which is 1.
        if (start.InWorld() && client.phase() == ClientPhase::Offline) {
            log::Error("left the world: disconnected by the server");
            return 3;
        }
        // Counted from the frame of entry, so with --seconds 10 a login of 4 s gives a run of
        // about 14 s.
        if (start.InWorld() && o.seconds > 0 &&
            std::chrono::duration<double>(frameBegin - inWorldSince).count() >= o.seconds)
            break;
        // The next frame is timed from this one's start, so lost time is not made up: after 5 ms
        // of work it sleeps about 11.7 ms, after 20 ms not at all.
        std::this_thread::sleep_until(frameBegin + frameLength);
    }
    return 0;
}

}  // namespace

// Returns 2 for a bad log level, 1 when the content or the connection fails, and otherwise what
// PlayHeadless returned.
int RunHeadlessClient(const ClientFaceOptions& o) {
    if (!log::SetLevel(o.logLevel)) return 2;
    InstallStopSignals();
    if (!LoadCheckedContent(DefaultContentDir())) return 1;
    ClientSessionOptions options;
    if (!o.passwordSalt.empty()) options.login.passwordSalt = o.passwordSalt;
    ClientSession client(options);
    if (!client.Connect(o.server)) return 1;
    const int result = PlayHeadless(client, o, [&] { client.Frame(); });
    // Runs for every result of the play, failures included, while the session still exists.
    client.DisconnectAndWait();
    return result;
}

int RunHeadlessHost(const HostFaceOptions& o) {
    if (!log::SetLevel(o.logLevel)) return 2;
    InstallStopSignals();
    HostSession host(HostServerOptions(o));
    if (std::string failed = host.Start(); !failed.empty()) {
        log::Error("the host did not start: {}", failed);
        return 1;
    }
    // The port is asked of the running server, because --port 0 lets it pick one.
    if (o.listen) log::Info("hosting on UDP port {}", host.server().Port());
    const int result = PlayHeadless(host.client(), o, [&] { host.Frame(); });
    // The stop has to come before HostExitStatus, which asks how many characters this stop left
    // unsaved.
    host.Stop();
    return HostExitStatus(host, result);
}

// Unsaved characters outrank the play's own result: a play that returned 0 or 3 still ends as
// kExitNotSaved when even one is left.
int HostExitStatus(const HostSession& host, int played) {
    if (const size_t unsaved = host.UnsavedAtStop(); unsaved > 0) {
        log::Error("stopped with {} character(s) not saved: their progress since their last save is lost", unsaved);
        return kExitNotSaved;
    }
    return played;
}

ServerSessionOptions HostServerOptions(const HostFaceOptions& o) {
    ServerSessionOptions server;
    server.contentDir = o.content.empty() ? DefaultContentDir() : o.content;
    server.databaseFile = o.db;
    // Without `listen` the port keeps the default of ServerSessionOptions, and o.port is not
    // looked at.
    if (o.listen) server.port = o.port;
    if (!o.passwordSalt.empty()) server.login.passwordSalt = o.passwordSalt;
    return server;
}

// The option structs are shared because parsing fills them after this function returns and the
// returned action reads them later still; locals would be gone by then.
Face AddClientFace(CLI::App& app) {
    auto o = std::make_shared<ClientFaceOptions>();
    auto window = std::make_shared<WindowFaceOptions>();
    auto headless = std::make_shared<bool>(false);
    CLI::App* cmd = app.add_subcommand("client", "Join a server and play");
    cmd->add_option("--server", o->server, "the server, HOST or HOST:PORT")->required()->check(ServerAddressValidator());
    AddPlayerOptions(*cmd, *o);
    cmd->add_flag("--headless", *headless, "play without a window");
    AddWindowOptions(*cmd, *window);
    return {cmd, [o, window, headless] { return *headless ? RunHeadlessClient(*o) : RunWindowedClient(*o, *window); }};
}

Face AddHostFace(CLI::App& app) {
    auto o = std::make_shared<HostFaceOptions>();
    CLI::App* cmd = app.add_subcommand("host", "Serve a world and play in it");
    AddPlayerOptions(*cmd, *o);
    // The option itself is kept, since the value cannot tell "--port 0" (listen on a free port)
    // from no --port at all (nobody joins).
    auto* port = cmd->add_option("--port", o->port, "also let others join on this UDP port")->check(PortValidator());
    cmd->add_option("--db", o->db, "the database file (default: ./drossmoor-data/Database.sqlite)");
    cmd->add_option("--content", o->content, "the content folder (default: the data/ that ships with the program)");
    auto window = std::make_shared<WindowFaceOptions>();
    auto headless = std::make_shared<bool>(false);
    cmd->add_flag("--headless", *headless, "play without a window");
    AddWindowOptions(*cmd, *window);
    return {cmd, [o, port, window, headless] {
                // count() is known only after parsing, so this is settled when the action runs,
                // before either run reads `listen`.
                o->listen = port->count() > 0;
                return *headless ? RunHeadlessHost(*o) : RunWindowedHost(*o, *window);
            }};
}

}  // namespace dm::app
