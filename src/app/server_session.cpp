#include "app/server_session.h"

#include <random>
#include <sstream>
#include <utility>

#include "app/commands.h"
#include "content/content.h"
#include "content/scene_definition.h"
#include "engine/core/log.h"
#include "engine/net/time_sync.h"
#include "server/database/database.h"
#include "server/replication/server_networking.h"
#include "server/replication/server_replication.h"
#include "world/scene_loader.h"

namespace dm::app {

namespace {
uint64_t FreshSeed() {
    std::random_device device;
    return (uint64_t{device()} << 32) | device();
}
}  // namespace

ServerSession::ServerSession(ServerSessionOptions options)
    : options_(std::move(options)), random_(FreshSeed()), authenticator_(options_.login) {
    if (options_.contentDir.empty()) options_.contentDir = DefaultContentDir();
    if (options_.databaseFile.empty()) options_.databaseFile = Database::DefaultFile();
    objects_ = std::make_unique<World>(clock_, random_);
    world_ = std::make_unique<GameWorld>(*objects_, options_.roles);
}

ServerSession::~ServerSession() {
    Stop();
    // Objects go while the replication that listens to the world still exists.
    objects_->Clear();
    manager_.reset();
    networking_.reset();
    replication_.reset();
    database_.reset();
}

std::string ServerSession::LoadContentAndScene() {
    // The check runs on its own Content: it clears the registries it checks.
    ContentErrors errors = Content::FromFolder(options_.contentDir)->CheckAll();
    if (!errors.empty()) {
        std::ostringstream out;
        out << "the content in " << options_.contentDir << " has " << errors.size() << " error"
            << (errors.size() == 1 ? "" : "s") << " (drossmoor content check " << options_.contentDir << "):";
        for (const auto& e : errors) out << "\n  " << e.Text();
        return out.str();
    }
    content_ = Content::FromFolder(options_.contentDir);
    SetCurrentContent(content_);
    const auto* scenes = SceneDefinition::dict();
    const SceneDefinition* scene = scenes ? scenes->FindByName(kWorldScene) : nullptr;
    if (!scene) return "the content in " + options_.contentDir + " has no scene named " + kWorldScene;
    if (std::string failed = LoadScene(*world_, *scene); !failed.empty()) return failed;
    return "";
}

std::string ServerSession::Start() {
    if (running_ || stopped_) return running_ ? "" : "a stopped session does not start again";
    if (std::string failed = LoadContentAndScene(); !failed.empty()) return failed;

    // Set before the manager wraps it: the in-process link is always the host's own client.
    net_.onConnected = [this](net::Connection& c) {
        if (c.Address() == "local") MarkLocalClient(c.Id());
    };
    replication_ = std::make_unique<ServerReplication>(net_, *world_);
    networking_ = std::make_unique<ServerNetworking>(*replication_, *world_);
    net::AnswerPings(net_.Messages(), clock_);
    database_ = std::make_unique<Database>(*world_, options_.databaseFile);
    manager_ = std::make_unique<NetworkManagerMMO>(net_, *world_, *database_, *replication_, authenticator_,
                                                   options_.lobby);
    // The port first: a start refused for a taken port or a bad address leaves no database file behind.
    if (options_.port) {
        net::ServerOptions listen;
        listen.bindAddress = options_.bindAddress;
        listen.port = *options_.port;
        listen.maxConnections = options_.maxConnections;
        listen.sendInterval = options_.sendInterval;
        listen.receive = options_.receive;
        listen.messagesPerPoll = options_.messagesPerFrame;
        listen.loginDeadline = options_.loginDeadline;
        listen.connectionsPerAddress = options_.connectionsPerAddress;
        listen.unsentCeiling = options_.unsentCeiling;
        listen.socketBufferBytes = options_.socketBufferBytes;
        listen.connects = options_.connects;
        listen.clock = &clock_;
        if (!net_.Start(listen)) return "UDP port " + std::to_string(*options_.port) + " could not be opened: " + net_.StartError();
    }
    // Connected here for the reason: a file that is missing its folder, locked by another server, or takes
    // no write (read-only, a full disk) refuses the start with it.
    const auto closeNet = [this] {
        if (options_.port) net_.Stop();
    };
    if (DbStatus connected = database_->Connect(); !connected) {
        closeNet();
        return "the database " + options_.databaseFile.string() + " could not be opened or written: " + connected.error();
    }
    if (!manager_->StartServer()) {
        closeNet();
        return "the database " + options_.databaseFile.string() + " could not be opened (see the error above)";
    }
    SetClientMessageBudgets(net_.Messages());
    if (options_.port) log::Info("listening on UDP port {}", net_.Port());
    // The first frame covers the time from here, not the content check and the mesh build before it.
    objects_->RestartFrameTime();
    running_ = true;
    return "";
}

void ServerSession::Frame() {
    if (!running_) return;
    net_.Poll();
    objects_->Frame();
    networking_->Update();
    net_.Flush();
}

void ServerSession::Stop() {
    if (!running_) return;
    running_ = false;
    stopped_ = true;
    // Saved before the transport closes: the disconnects that follow find the characters saved already.
    unsavedAtStop_ = manager_->StopServer();
    net_.Stop();
    // What the stop's disconnects queued (the destroys) is dropped with the world; the save is done.
    database_->Close();
    log::Info("server stopped: database {} closed", options_.databaseFile.string());
}

size_t ServerSession::PlayersOnline() const { return world_->onlinePlayers().size(); }

void ServerSession::MarkLocalClient(net::ConnectionId id) {
    localClient_ = id;
    replication_->SetLocalClient(id);
    networking_->SetLocalClient(id);
}

}  // namespace dm::app
