/*
 * Keeps a client's copies of the server's objects in step with four messages: spawn, destroy,
 * deltas and calls. Handlers store a message that cannot run yet in held_, along with everything
 * behind it, and Update replays that queue through replay_. Movement takes a detour: deltas park
 * the newest state per object in arrivedMovement_, to be applied once per frame or just before a
 * call on that object. Malformed data closes the connection, while a message for an unknown object
 * is logged and skipped. Update has to run after the world's frame, since it treats the ids in
 * leaving_ as free again.
 */
#include "client/net/client_replication.h"

#include <exception>

#include "engine/core/log.h"
#include "protocol/add_player.h"
#include "world/entity.h"
#include "world/player/player.h"

namespace dm {

ClientReplication::ClientReplication(net::NetClient& client, GameWorld& world, TemplateLookup templates,
                                     const RemoteMethodTable& methods)
    : client_(client), world_(world), templates_(std::move(templates)), methods_(methods) {
    // Only logged, construction goes on: a local object could then hold an id the server later
    // spawns under, which OnSpawn answers by closing the connection.
    if (!world_.IsServer() && world_.objects().settings().firstLocalId < kFirstClientLocalId)
        log::Error("replication: this client's world hands out ids from {}, where the server's net ids lie",
                   world_.objects().settings().firstLocalId);
    Register(client_.Messages());
    // The same handlers as in the live registry, so a held packet takes the same path when Update
    // dispatches it.
    Register(replay_);
}

void ClientReplication::Register(net::MessageRegistry& registry) {
    using net::NeedsLogin;
    registry.On<net::SpawnMsg>([this](net::Connection& c, const net::SpawnMsg& m) { OnSpawn(c, m); }, NeedsLogin::No);
    registry.On<net::DestroyMsg>([this](net::Connection& c, const net::DestroyMsg& m) { OnDestroy(c, m); },
                                 NeedsLogin::No);
    registry.On<net::ObjectDeltasMsg>([this](net::Connection& c, const net::ObjectDeltasMsg& m) { OnDeltas(c, m); },
                                      NeedsLogin::No);
    registry.On<net::CallMsg>([this](net::Connection& c, const net::CallMsg& m) { OnCall(c, m); }, NeedsLogin::No);
}

void ClientReplication::Update() {
    ApplyArrivedMovement();
    ReportOwnMovement();
    // The world's destroy pass has run by now, so these ids can be used again. Clearing must come
    // before the replay, or a held spawn of such an id would only be held once more.
    leaving_.clear();
    if (held_.empty()) return;
    // held_ has to be empty during the replay, as HoldIfWaiting stores everything while it is not.
    // Example: destroy 7, spawn 7 and a delta of 9 arrive in one poll; the destroy runs at once,
    // the other two wait and then run here in that order.
    auto waiting = std::move(held_);
    held_.clear();
    net::Connection* server = client_.ServerConnection();
    // With no server connection, the packets taken out above are dropped.
    if (!server) return;
    // A handler may hold again; from then on the rest goes back to held_ in order. (Not Deliver: these
    // packets were counted as received already.)
    for (const auto& packet : waiting) {
        // A replayed message can close the connection; the packets after it are then dropped.
        if (!server->IsOpen()) return;
        if (net::ClosesConnection(replay_.Dispatch(*server, packet)))
            server->Disconnect(net::DisconnectReason::Malformed);
    }
    // Replayed deltas park their movement too; applying it here spares it a frame's wait.
    ApplyArrivedMovement();
}

void ClientReplication::ApplyArrivedMovement() {
    // Each call erases its entry, so the loop ends; begin() is fetched anew because the erase
    // invalidates the old iterator.
    while (!arrivedMovement_.empty())
        if (!ApplyArrivedMovementOf(arrivedMovement_.begin()->first)) break;
}

// Returns true also when nothing waits or the copy is gone, so false tells callers just one thing:
// the state was malformed and they must stop.
bool ClientReplication::ApplyArrivedMovementOf(ObjectId id) {
    auto waiting = arrivedMovement_.find(id);
    if (waiting == arrivedMovement_.end()) return true;
    // The bytes are moved out and the entry erased first, so a state is applied at most once
    // whatever the outcome.
    const std::vector<uint8_t> bytes = std::move(waiting->second);
    arrivedMovement_.erase(waiting);
    auto it = copies_.find(id);
    WorldObject* copy = it == copies_.end() ? nullptr : world_.objects().Find(id);
    if (!copy || !it->second.netClass->movement) return true;
    net::NetReader state(bytes);
    it->second.netClass->movement->read(*copy, state, IsOwned(id));
    ++movementsApplied_;
    if (state.Ok() && state.AtEnd()) return true;
    // The other waiting states go as well, which leaves ApplyArrivedMovement nothing more to apply
    // on a closing connection.
    arrivedMovement_.clear();
    if (net::Connection* server = client_.ServerConnection()) Malformed(*server, "a movement state", id, state);
    return false;
}

// Handlers receive a decoded message, so it is encoded again into a packet that replay_ can
// dispatch later. On true the caller must return before touching any state, or the message would
// take effect twice.
template <net::NetMessage M>
bool ClientReplication::HoldIfWaiting(const M& msg, bool mustWait) {
    if (held_.empty() && !mustWait) return false;
    net::NetWriter w;
    net::EncodeMessage(msg, w);
    held_.push_back(w.Take());
    return true;
}

// Serves both ways a read can go wrong: the reader failed, or it is Ok but has bytes left over.
void ClientReplication::Malformed(net::Connection& server, const char* what, ObjectId id,
                                  const net::NetReader& reader) {
    log::Warning("replication: {} of object {} is malformed ({} at byte {}); closing", what, id,
                 reader.Ok() ? "bytes after the last field" : reader.ErrorText(), reader.ErrorOffset());
    server.Disconnect(net::DisconnectReason::Malformed);
}

// ---- received ----

void ClientReplication::OnSpawn(net::Connection& server, const net::SpawnMsg& msg) {
    if (HoldIfWaiting(msg, leaving_.count(msg.netId) != 0)) return;
    if (world_.IsServer()) {
        log::Warning("replication: a host's client got a spawn of {}; it shares the server's objects", msg.netId);
        return;
    }
    // Looks in the whole world, not just in copies_: a local object under this id would clash with
    // the copy too.
    if (copies_.count(msg.netId) || world_.objects().Find(msg.netId)) {
        log::Warning("replication: spawn of object {}, which this client has already; closing", msg.netId);
        server.Disconnect(net::DisconnectReason::Malformed);
        return;
    }
    const Prototype* prototype = templates_(msg.templateName);
    // Only this object is left out and the connection stays; later deltas, calls and the destroy
    // for its id find no copy and are skipped with a warning.
    if (!prototype) {
        log::Error("replication: spawn of object {} from template '{}', which this client does not have; left out",
                   msg.netId, msg.templateName);
        return;
    }
    WorldObject* copy = world_.InstantiateCopy(*prototype, msg.netId, msg.position, msg.rotation);
    if (!copy) return;
    const NetClass* netClass = FindNetClass(*copy);
    if (!netClass) {
        log::Error("replication: template '{}' makes an object that does not travel; object {} left out",
                   msg.templateName, msg.netId);
        world_.objects().Destroy(copy->id());
        return;
    }
    if (!msg.name.empty()) copy->SetName(msg.name);
    // The parts its template keeps for the owner are not sent to anyone else, spawn or delta.
    const net::SyncFilter leftOut =
        msg.owned ? net::SyncFilter{} : ResolveNetSettings(*netClass, prototype->Networking()).ownerOnly;
    net::NetReader state(msg.state);
    // The copy has to exist before its state can be read into it, so a bad state means destroying
    // the object again. It is not in copies_ yet at that point.
    ReadInitialState(*netClass, *copy, state, msg.owned, leftOut);
    if (!state.Ok() || !state.AtEnd()) {
        world_.objects().Destroy(copy->id());
        return Malformed(server, "the initial state", msg.netId, state);
    }
    if (netClass->prepareCopy) netClass->prepareCopy(world_, *copy);
    // leftOut is kept because OnDeltas must read with the same filter as the spawn did.
    copies_[msg.netId] = Copy{netClass, leftOut};
    if (msg.owned) {
        owned_ = msg.netId;
        world_.SetLocalPlayerId(owned_);
    }
}

void ClientReplication::OnDestroy(net::Connection&, const net::DestroyMsg& msg) {
    if (HoldIfWaiting(msg)) return;
    // A waiting state is dropped unapplied; if it stayed, it could reach a later object spawned
    // under the same id.
    arrivedMovement_.erase(msg.netId);
    auto it = copies_.find(msg.netId);
    if (it == copies_.end()) {
        log::Warning("replication: destroy of object {}, which this client does not have", msg.netId);
        return;
    }
    copies_.erase(it);
    world_.objects().Destroy(msg.netId);
    // Until the next Update, a spawn reusing this id is held by OnSpawn.
    leaving_.insert(msg.netId);
    if (owned_ == msg.netId) {
        owned_ = kNoObject;
        world_.SetLocalPlayerId(kNoObject);
    }
}

// Applies everything except movement at once, entry by entry. A malformed entry ends the batch,
// with the entries before it already applied.
void ClientReplication::OnDeltas(net::Connection& server, const net::ObjectDeltasMsg& msg) {
    if (HoldIfWaiting(msg)) return;
    size_t unknown = 0;
    for (const auto& entry : msg.entries) {
        auto it = copies_.find(entry.netId);
        WorldObject* copy = it == copies_.end() ? nullptr : world_.objects().Find(entry.netId);
        if (!copy) {
            ++unknown;
            continue;
        }
        net::NetReader delta(entry.delta);
        std::span<const uint8_t> movement;
        const bool moved =
            ReadDeltaStateWithoutMovement(*it->second.netClass, *copy, delta, &movement, it->second.leftOut);
        if (!delta.Ok() || !delta.AtEnd()) return Malformed(server, "a delta", entry.netId, delta);
        if (!moved) continue;
        // Three states for object 12 in one poll: the first makes the entry, the next two
        // overwrite it, so superseded rises by 2 and applied later by 1. The bytes are copied
        // because a span does not own what it views.
        auto [waiting, fresh] = arrivedMovement_.try_emplace(entry.netId);
        if (!fresh) ++movementsSuperseded_;
        waiting->second.assign(movement.begin(), movement.end());
    }
    if (unknown > 0) log::Warning("replication: deltas of {} objects this client does not have; skipped", unknown);
}

void ClientReplication::OnCall(net::Connection& server, const net::CallMsg& msg) {
    if (HoldIfWaiting(msg)) return;
    const RemoteMethod* method = methods_.ById(msg.callId);
    // Commands travel from client to server, so one arriving here is as wrong as an unknown id.
    if (!method || method->kind == RemoteKind::Command) {
        log::Warning("replication: {} is no call id; closing", msg.callId);
        server.Disconnect(net::DisconnectReason::Malformed);
        return;
    }
    // A call sees the object as it was when the call was made: with the position that came before it.
    if (!ApplyArrivedMovementOf(msg.netId)) return;
    WorldObject* copy = copies_.count(msg.netId) ? world_.objects().Find(msg.netId) : nullptr;
    if (!copy) {
        log::Warning("replication: {} on object {}, which this client does not have; skipped", method->name, msg.netId);
        return;
    }
    // Target calls are for the owner alone; the other kinds that get this far run on whichever
    // copy they name.
    if (method->kind == RemoteKind::Target && !IsOwned(msg.netId)) {
        log::Warning("replication: {} on {}, which this client does not own; skipped", method->name, copy->name());
        return;
    }
    net::NetReader args(msg.args);
    InvokeResult result = InvokeResult::Ran;
    try {
        // The scope covers just the invoke and ends with the try block, also when the method
        // throws.
        GameWorld::ReceivedCallScope scope(world_);
        result = method->invoke(*copy, args);
    } catch (const std::exception& e) {
        // Bad data from the server (a record naming no definition) must not end the client.
        log::Error("replication: {} on {} failed: {}", method->name, copy->name(), e.what());
        return;
    }
    // Unlike an exception, both of these outcomes close the connection.
    if (result == InvokeResult::WrongClass) {
        log::Warning("replication: {} on {}, whose class has no such call; closing", method->name, copy->name());
        server.Disconnect(net::DisconnectReason::Malformed);
    } else if (result == InvokeResult::Malformed) {
        Malformed(server, method->name, msg.netId, args);
    }
}

// ---- sent ----

void ClientReplication::ReportOwnMovement() {
    // A host's player is the server's own object: the server side marks it (see ServerNetworking).
    if (world_.IsServer()) return;
    // Owned() is nullptr before the own spawn, and the cast passes that on. The position is sent
    // only when UpdateOwner returns true.
    auto* player = dynamic_cast<Player*>(Owned());
    Vector3 position;
    if (player && player->rubberbanding.UpdateOwner(world_.Now(), false, &position))
        Command<&Player::CmdMoved>(*player, position);
}

bool ClientReplication::RequestAddPlayer(int32_t characterIndex) {
    return client_.Send(net::AddPlayerMsg{CharacterIndexBytes(characterIndex)});
}

// A world without RemoteCalls counts every entity as owned; otherwise a Target call on the entity
// must run here. An object that is no Entity is refused.
bool LocalClientOwns(const WorldObject& on) {
    const auto* entity = dynamic_cast<const Entity*>(&on);
    if (entity) {
        const RemoteCalls* calls = entity->world().remoteCalls();
        if (!calls || calls->RunsOnLocalClient(*entity, CallKind::Target)) return true;
    }
    log::Warning("replication: a command on {}, which this host's client does not own; refused", on.name());
    return false;
}

bool ClientReplication::SendCommand(const WorldObject& on, const void* key, const std::type_info& argsType,
                                    const void* args) {
    const RemoteMethod* method = methods_.ByKey(key);
    // args is untyped, so comparing argsType is what keeps writeArgs from reading the values as
    // another type.
    if (!method || method->kind != RemoteKind::Command || *method->argsType != argsType) {
        log::Error("replication: a command on {} that is not in the command table; not sent", on.name());
        return false;
    }
    net::NetWriter encoded;
    method->writeArgs(args, encoded);
    return client_.Send(net::CommandMsg{on.id(), method->WireId(), encoded.Bytes()});
}

// ---- the copies ----

WorldObject* ClientReplication::Find(ObjectId id) const {
    // The copies_ check makes the id of a local object give nullptr.
    return copies_.count(id) ? world_.objects().Find(id) : nullptr;
}

void ClientReplication::Clear() {
    for (const auto& [id, copy] : copies_) {
        world_.objects().Destroy(id);
        // A quick reconnect may spawn the same ids before the world has freed them; listed here,
        // they make those spawns wait for the next Update.
        leaving_.insert(id);
    }
    copies_.clear();
    // Held packets belong to the ended connection and must not be replayed into the next one.
    held_.clear();
    arrivedMovement_.clear();
    owned_ = kNoObject;
    world_.SetLocalPlayerId(kNoObject);
}

}  // namespace dm
