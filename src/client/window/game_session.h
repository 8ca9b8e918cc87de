#pragma once
// What the world screen needs of a running game, whatever runs it: a host (server and local client in
// one process) or a client connected to a server. The session steps the networking and the world; the
// screen shows what it holds and sends the player's commands through the local player's object.
#include <functional>
#include <string>

namespace dm {

class ClientReplication;
class Entity;
class GameWorld;
class Player;
class SceneDefinition;

class GameSession {
public:
    virtual ~GameSession() = default;

    // One frame: the transport, received messages and commands, timers, the world's frame.
    virtual void Step(double dt) = 0;
    // The world this client shows; null before there is one.
    virtual GameWorld* world() = 0;
    // The player this client controls; null until it entered the world and again once it left.
    virtual Player* localPlayer() = 0;
    // The scene the world was loaded from, for the ground; null when unknown.
    virtual const SceneDefinition* scene() const = 0;
    // Which entities this client sees; empty: every entity that is not hidden.
    virtual std::function<bool(const Entity&)> visibility() { return {}; }
    // What carries the local player's commands to the server; null where they run here (a host).
    virtual ClientReplication* replication() { return nullptr; }
    // The round trip to the server in seconds; 0 on a host.
    virtual double latency() const { return 0; }
    // The share of datagrams to the server that were lost recently (0 to 1); 0 on a host.
    virtual double packetLoss() const { return 0; }
    // The connection was lost and the client is on its way back into the world.
    virtual bool reconnecting() const { return false; }
    // Leaves the world through the connection manager (the quit button).
    virtual void Quit() = 0;
    // True once the session ended (quit, disconnected, failed); error() tells why when it failed.
    virtual bool Finished() const = 0;
    virtual std::string error() const { return {}; }
};

}  // namespace dm
