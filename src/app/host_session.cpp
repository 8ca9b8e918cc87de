#include "app/host_session.h"

#include <utility>

namespace dm::app {

namespace {
ServerSessionOptions AsHost(ServerSessionOptions options) {
    options.roles = {true, true};
    return options;
}
}  // namespace

HostSession::HostSession(ServerSessionOptions server, ClientSessionOptions client)
    : server_(std::make_unique<ServerSession>(AsHost(std::move(server)))), clientOptions_(std::move(client)) {}

HostSession::~HostSession() {
    Stop();
    client_.reset();
}

std::string HostSession::Start() {
    if (std::string failed = server_->Start(); !failed.empty()) return failed;
    // One salt for both halves, or the host's own hash would not match the one its server stored.
    clientOptions_.login = server_->options().login;
    client_ = std::make_unique<ClientSession>(*server_, clientOptions_);
    // Not from inside the client's poll, where the error arrives: the next frame stops the host.
    client_->lobby().stopHost = [this] { stopWanted_ = true; };
    if (!client_->ConnectLocal()) return "the host's own client could not connect to its server";
    return "";
}

void HostSession::Frame() {
    if (stopWanted_) Stop();
    server_->Frame();
    if (client_) client_->Frame();
}

void HostSession::Stop() {
    if (!server_->IsRunning()) return;
    // The server saves the host's character with everyone else's; the link closes with the transport.
    server_->Stop();
    if (client_) client_->Frame();
}

}  // namespace dm::app
