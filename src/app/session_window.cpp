/*
 * Drives a client session frame by frame for the world screen and decides when it is over. Step
 * runs the owner's frame, lets AfterFrame push the client on, then checks for a lost connection. A
 * session ends through error_, or through Quit followed by the client going offline.
 */
#include "app/session_window.h"

#include "app/server_session.h"
#include "content/scene_definition.h"
#include "engine/core/log.h"
#include "server/replication/server_networking.h"

namespace dm::app {

ClientGameSession::ClientGameSession(ClientSession& client, std::function<void()> frame)
    : client_(client), frame_(std::move(frame)) {}

void ClientGameSession::Step(double) {
    if (Finished()) return;
    frame_();
    // A leave asked for in an earlier frame still needs frames to complete, but going offline is
    // then expected, so the checks below are skipped.
    if (quitting_) return;
    AfterFrame();
    if (InWorld() && client_.phase() == ClientPhase::Offline && error_.empty())
        error_ = "left the world: disconnected by the server";
}

const SceneDefinition* ClientGameSession::scene() const {
    const auto* scenes = SceneDefinition::dict();
    return scenes ? scenes->FindByName(kWorldScene) : nullptr;
}

std::function<bool(const Entity&)> ClientGameSession::visibility() {
    ServerSession* host = client_.host();
    if (!host) return {};
    // The function holds a reference into the host's networking, so it must not be kept longer
    // than the host session.
    return [&networking = host->networking()](const Entity& e) { return networking.IsRenderedOnHost(e.id()); };
}

ClientReplication* ClientGameSession::replication() {
    return client_.IsHostClient() ? nullptr : &client_.replication();
}

void ClientGameSession::Quit() {
    quitting_ = true;
    client_.Disconnect();
}

bool ClientGameSession::Finished() const {
    return !error_.empty() || (quitting_ && client_.phase() == ClientPhase::Offline);
}

QuickStartSession::QuickStartSession(ClientSession& client, QuickStartPlan plan, std::function<void()> frame,
                                     double leaveAfter)
    : ClientGameSession(client, std::move(frame)), start_(client, std::move(plan)), leaveAfter_(leaveAfter) {}

void QuickStartSession::AfterFrame() {
    // Taken before Update so that the one frame in which the player enters the world can be told
    // apart; inWorldSince_ starts there, and the leaveAfter_ test below relies on it.
    const bool wasInWorld = start_.InWorld();
    start_.Update();
    if (start_.Failed() && error_.empty()) error_ = "could not enter the world: " + start_.failure();
    if (!wasInWorld && start_.InWorld()) {
        log::Info("in the world as {}", client_.localPlayer() ? client_.localPlayer()->name() : "?");
        inWorldSince_ = std::chrono::steady_clock::now();
    }
    if (start_.InWorld() && leaveAfter_ > 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inWorldSince_).count() >= leaveAfter_) {
        log::Info("leaving the world after {} s (--seconds)", leaveAfter_);
        Quit();
    }
}

}  // namespace dm::app
