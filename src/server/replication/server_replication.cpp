/*
 * Keeps one record per networked object and one slot per connection in the world, and turns what
 * changed in the world into packets for the clients that hold a copy. World callbacks add records
 * or null their object pointer, and the connection functions fill and free slots. Update then
 * settles who observes what, writes the changes once into a shared frame buffer, hands each client
 * byte ranges of it, and spawns objects on new observers last. Observer lists hold slot numbers in
 * ascending order, which the binary searches, set differences and merges here depend on. Calls and
 * commands bypass the frame: they are sent or run when they arrive, against the observers and
 * owners recorded at that moment.
 */
#include "server/replication/server_replication.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/core/log.h"
#include "protocol/add_player.h"
#include "server/replication/client_budgets.h"
#include "world/entity.h"

namespace dm {

namespace {

// The vector must be in ascending order, or the binary search can miss a value that is there.
bool Contains(const std::vector<uint32_t>& sorted, uint32_t value) {
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

// Does nothing when the value is absent, so DropSlot can call it on every record without asking
// first. It removes one element, which is enough because the observer lists hold no duplicates.
void EraseSorted(std::vector<uint32_t>& sorted, uint32_t value) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), value);
    if (it != sorted.end() && *it == value) sorted.erase(it);
}

// The next time of something done every `interval` that was due at `due` and is done at `now`: one interval
// after it was due, not after it was done, so that a late frame does not move it to the frame after and
// gather there everything else that was due in between (a frame that does all of it is late again). What
// is more than an interval late starts afresh from now.
double NextTime(double due, double interval, double now) {
    // With due 10.0 and interval 0.1, a call at 10.03 gives 10.1 and keeps the rhythm, while a
    // call at 10.25 gives 10.35. A due time of minus infinity, as for an object never sent, also
    // ends up at now + interval.
    const double next = due + interval;
    return next > now ? next : now + interval;
}

}  // namespace

ServerReplication::ServerReplication(net::NetServer& server, GameWorld& world, Settings settings,
                                     const RemoteMethodTable& methods)
    : server_(server), world_(world), settings_(settings), methods_(methods) {
    if (!world_.IsServer()) log::Error("replication: the world is not a server's; nothing of it will travel");
    server_.Messages().On<net::CommandMsg>([this](net::Connection& c, const net::CommandMsg& m) { OnCommand(c, m); },
                                           net::NeedsLogin::Yes);
    server_.Messages().On<net::AddPlayerMsg>(
        [this](net::Connection& c, const net::AddPlayerMsg& m) { OnAddPlayerRequest(c, m); }, net::NeedsLogin::Yes);
    // The listener is set last: it is told at once of the objects already in the world, so
    // OnObjectAdded runs inside that call and needs the members ready.
    world_.SetRemoteCalls(this);
    world_.objects().SetListener(this);
}

ServerReplication::~ServerReplication() {
    world_.objects().SetListener(nullptr);
    // Cleared only while they are still this object's, so that calls someone else has taken over
    // since stay in place.
    if (world_.remoteCalls() == this) world_.SetRemoteCalls(nullptr);
}

// The pointer goes into records_, so adding an object or RemoveDestroyed may invalidate it. A
// destroyed object's record is still found until the next Update, with a null object, which is why
// callers test both.
ServerReplication::Record* ServerReplication::Find(ObjectId id) {
    auto it = indexOf_.find(id);
    return it == indexOf_.end() ? nullptr : &records_[it->second];
}

const ServerReplication::Record* ServerReplication::Find(ObjectId id) const {
    auto it = indexOf_.find(id);
    return it == indexOf_.end() ? nullptr : &records_[it->second];
}

// ---- the frame ----

void ServerReplication::Update() {
    // Read once, so that every due time in this Update is compared with the same moment. Closed
    // connections go first: after that the cached connection pointers are valid again and the
    // observer policy is not asked about clients that are gone.
    const double now = world_.Now();
    ForgetClosedConnections();
    RemoveDestroyed();
    UpdateObservers(now);
    SendDeltas(now);
    SendSpawns();
}

void ServerReplication::ForgetClosedConnections() {
    // The removal counter spares the look-up of every connection in frames where none was removed.
    if (server_.Removals() == removalsSeen_) return;
    removalsSeen_ = server_.Removals();
    // Collected first because DropSlot erases from slotOf_, which must not happen while the loop
    // walks it.
    std::vector<Slot> closed;
    for (const auto& [id, slot] : slotOf_)
        if (!server_.Find(id)) closed.push_back(slot);
    for (Slot s : closed) DropSlot(s);
}

void ServerReplication::RemoveDestroyed() {
    // The last record fills the gap, so removal costs no shifting but changes the order of
    // records_. The index stays put after a removal because the record moved there has not been
    // looked at: with A, B, C and A destroyed, C lands at 0 and is examined next.
    for (size_t i = 0; i < records_.size();) {
        Record& r = records_[i];
        if (r.object) {
            ++i;
            continue;
        }
        // Only observers are told. A client still in the joining list was never sent a spawn and
        // has nothing to destroy.
        for (Slot s : r.observers)
            if (Remote(s)) SendDestroy(s, r.id);
        // Must come before the move below, which overwrites r.id.
        indexOf_.erase(r.id);
        // When the record is itself the last one, the move would be onto itself and the index
        // entry just erased would be put back.
        if (i + 1 != records_.size()) {
            r = std::move(records_.back());
            indexOf_[r.id] = i;
        }
        records_.pop_back();
    }
}

void ServerReplication::UpdateObservers(double now) {
    // Taken and cleared before any policy call, so a rebuild requested while this runs is kept for
    // the next Update.
    const bool all = rebuildAll_;
    rebuildAll_ = false;
    const double interval = policy_->RebuildInterval();
    // Newcomers the policy cannot place yet wait for the next Update; the others are asked about now.
    placedNewcomers_.clear();
    if (!newcomers_.empty()) {
        // Any object tells whether the policy can place a connection; a world without objects has nothing
        // to observe either way.
        const auto any = std::find_if(records_.begin(), records_.end(), [](const Record& r) { return r.object; });
        std::vector<Slot> waiting;
        for (Slot s : newcomers_) {
            // The question here is whether there is an answer at all. An answer of false still
            // means the connection is placed; only an empty one keeps it waiting.
            if (any == records_.end() || policy_->Observes(*any->object, clients_[s].id).has_value())
                placedNewcomers_.push_back(s);
            else
                waiting.push_back(s);
        }
        newcomers_ = std::move(waiting);
        std::sort(placedNewcomers_.begin(), placedNewcomers_.end());
    }
    for (Record& r : records_) {
        if (!r.object) continue;
        // A full rebuild hands the policy all of inWorld_, newcomers included, so AddNewcomers is
        // needed only for records that are not rebuilt in this Update.
        if (all || r.observersDue) {
            UpdateObservers(r);
            // Objects that arrive together (a scene's monsters, a rebuild of everything) are spread over the
            // interval by their ids, so that their next rebuilds fall into different frames.
            const uint32_t spread = static_cast<uint32_t>(r.id) * 2654435761u;
            // The multiplication wraps at 32 bits and its upper half picks a fraction above 0 and
            // up to 1. Id 1 gives 40504 / 65536, about 0.618 of the interval; id 2 gives 15471 /
            // 65536, about 0.236. Later rebuilds go through NextTime and keep this offset.
            r.nextRebuild = now + interval * ((spread >> 16) + 1) / 65536.0;
        } else if (now >= r.nextRebuild) {
            UpdateObservers(r);
            r.nextRebuild = NextTime(r.nextRebuild, interval, now);
        } else if (!placedNewcomers_.empty()) {
            AddNewcomers(r);
        }
    }
}

// Only adds observers. Removing those that no longer observe the object is left to its next full
// rebuild.
void ServerReplication::AddNewcomers(Record& r) {
    if (r.object->prototypeName().empty()) return;
    const size_t before = r.joining.size();
    for (Slot s : placedNewcomers_) {
        // A newcomer may be an observer already, if a rebuild collected it while it was still
        // waiting to be placed. Listing it again would spawn the object on it twice.
        if (Contains(r.observers, s) || Contains(r.joining, s)) continue;
        if (policy_->Observes(*r.object, clients_[s].id).value_or(false)) r.joining.push_back(s);
    }
    // SendSpawns merges this list into the observers and Contains searches it, so it has to be
    // ascending again.
    if (r.joining.size() != before) std::sort(r.joining.begin(), r.joining.end());
}

// Compares the policy's answer with the present observers. Observers {1, 3, 4} and wanted {3, 4,
// 7} give gone {1}, which is handled here, and joining {7}, which stays in the record until
// SendSpawns.
void ServerReplication::UpdateObservers(Record& r) {
    r.observersDue = false;
    wanted_.clear();
    // An object without a template cannot be made on a client; it was reported when it joined.
    if (!r.object->prototypeName().empty()) policy_->CollectObservers(*r.object, inWorld_, wanted_);
    wantedSlots_.clear();
    // The policy answers in connection ids; those without a slot are not in the world and are
    // skipped.
    for (net::ConnectionId id : wanted_)
        if (auto it = slotOf_.find(id); it != slotOf_.end()) wantedSlots_.push_back(it->second);
    std::sort(wantedSlots_.begin(), wantedSlots_.end());
    // set_difference counts repeated values, so a connection the policy named twice would
    // otherwise join twice.
    wantedSlots_.erase(std::unique(wantedSlots_.begin(), wantedSlots_.end()), wantedSlots_.end());

    gone_.clear();
    std::set_difference(r.observers.begin(), r.observers.end(), wantedSlots_.begin(), wantedSlots_.end(),
                        std::back_inserter(gone_));
    r.joining.clear();
    std::set_difference(wantedSlots_.begin(), wantedSlots_.end(), r.observers.begin(), r.observers.end(),
                        std::back_inserter(r.joining));
    // Joining clients are not counted yet: they become observers in SendSpawns, which updates the
    // count then.
    if (gone_.empty()) return;
    for (Slot s : gone_) {
        if (Remote(s)) SendDestroy(s, r.id);
        EraseSorted(r.observers, s);
    }
    CountObservers(r);
}

void ServerReplication::SendDeltas(double now) {
    // The message id goes in front of the entries so that a client whose share starts at the first
    // entry can be sent this buffer directly, without a copy.
    frameDeltas_.Clear();
    frameDeltas_.WriteFixedUInt16(net::ObjectDeltasMsg::kId);
    for (Record& r : records_) {
        if (!r.object) continue;
        // New observers are spawned with the state as it is now, so the changes before it must reach the
        // old observers first, due or not. Otherwise an object is looked at once per send interval: most
        // change little, and this scan runs over every object every frame.
        if (now < r.lastSend + r.sendInterval && r.joining.empty()) continue;
        const NetClass& netClass = *r.netClass;
        // Leaves lastSend alone, so an object that is due but unchanged stays due and its next
        // change goes out in the first Update that sees it.
        if (!HasStateChanges(netClass, *r.object)) continue;
        // Nobody may hold a copy that needs the changes (the host's own client shares the object, and new
        // observers get the whole state with the spawn): then nothing is written.
        AddDelta(r, {}, true);
        // The second entry serves observers that are not the owner. It is skipped when only state
        // kept for the owner changed, so they do not receive an empty delta.
        if (!r.ownerOnly.Empty() && HasStateChanges(netClass, *r.object, r.ownerOnly)) AddDelta(r, r.ownerOnly, false);
        // Both entries read the same change marks, so these are cleared only after the second one.
        // They are cleared even if nobody received anything, since a later observer starts from
        // the full state.
        ClearStateChanges(netClass, *r.object);
        // A send before it was due (for new observers) keeps the time the next one is due.
        if (const double due = r.lastSend + r.sendInterval; due <= now)
            r.lastSend = NextTime(due, r.sendInterval, now) - r.sendInterval;
    }
    for (Slot s = 0; s < clients_.size(); ++s) FlushDeltas(s);
}

// Called up to twice per record, once for each group of observers. Each call writes at most one
// entry and gives every client of its group the same byte range.
void ServerReplication::AddDelta(Record& r, net::SyncFilter leftOut, bool seesAll) {
    size_t begin = 0;
    bool written = false;
    for (Slot s : r.observers) {
        if (!Remote(s) || SeesAll(r, s) != seesAll) continue;
        if (!written) {
            state_.Clear();
            WriteDeltaState(*r.netClass, *r.object, state_, leftOut);
            begin = frameDeltas_.Size();
            net::ObjectDeltasMsg::WriteEntry(frameDeltas_, r.id, state_.Bytes());
            written = true;
        }
        // Offsets are handed out rather than pointers, because later entries can make the buffer
        // grow and move.
        AppendDelta(s, begin, frameDeltas_.Size());
    }
}

void ServerReplication::AppendDelta(Slot s, size_t begin, size_t end) {
    Client& c = clients_[s];
    // Sends what is pending when this entry would push the message over the limit. With nothing
    // pending there is nothing to send first, so an entry is accepted whatever its own size.
    if (c.pendingBytes > 0 && net::kMessageHeaderSize + c.pendingBytes + (end - begin) > net::kMaxMessageSize)
        FlushDeltas(s);
    // A client holding [200, 250) that gets [250, 280) ends up with [200, 280). If it skips that
    // entry and gets [280, 300) instead, a second range starts.
    if (!c.ranges.empty() && c.ranges.back().second == begin) c.ranges.back().second = end;
    else c.ranges.emplace_back(begin, end);
    c.pendingBytes += end - begin;
}

void ServerReplication::FlushDeltas(Slot s) {
    Client& c = clients_[s];
    if (c.ranges.empty()) return;
    if (net::Connection* connection = ConnectionOf(s)) {
        const std::span<const uint8_t> all = frameDeltas_.Bytes();
        // After a flush in the middle of the scan, a client's next range starts further into the
        // buffer, so it takes the copying path below.
        if (c.ranges.size() == 1 && c.ranges[0].first == net::kMessageHeaderSize) {
            // The frame's entries from the first on: the message id is already in front of them.
            connection->SendPacket(all.first(c.ranges[0].second));
        } else {
            packet_.Clear();
            packet_.WriteFixedUInt16(net::ObjectDeltasMsg::kId);
            for (auto [begin, end] : c.ranges) packet_.WriteRaw(all.subspan(begin, end - begin));
            connection->SendPacket(packet_.Bytes());
        }
    }
    // Cleared even if the connection is gone: the ranges point into this Update's buffer and mean
    // nothing once it is refilled.
    c.ranges.clear();
    c.pendingBytes = 0;
}

void ServerReplication::SendSpawns() {
    for (Record& r : records_) {
        if (r.joining.empty() || !r.object) continue;
        const Transform& t = r.object->transform();
        net::SpawnMsg spawn{r.id, r.object->prototypeName(), r.object->name(), t.position(), t.rotation(), false, {}};
        // The initial state without what the owner alone is sent [0] and with everything [1], each
        // written when the first client that gets it joins.
        net::NetWriter* const states[2] = {&state_, &ownerState_};
        // Two buffers are needed because the owner can stand anywhere among the joining clients;
        // with one, its state would overwrite what the clients after it still need.
        bool written[2] = {false, false};
        for (Slot s : r.joining) {
            net::Connection* connection = Remote(s) ? ConnectionOf(s) : nullptr;
            // The host's own client and a closed connection get no packet but are still added to
            // the observers below. The closed one is removed by the next ForgetClosedConnections.
            if (!connection) continue;
            const int all = SeesAll(r, s) ? 1 : 0;
            if (!written[all]) {
                states[all]->Clear();
                WriteInitialState(*r.netClass, *r.object, *states[all], all ? net::SyncFilter{} : r.ownerOnly);
                written[all] = true;
            }
            spawn.state = states[all]->Bytes();
            spawn.owned = clients_[s].id == r.owner;
            packet_.Clear();
            net::EncodeMessage(spawn, packet_);
            connection->SendPacket(packet_.Bytes());
        }
        // Kept as a count because the insert may reallocate and invalidate iterators. Both parts
        // are ascending and share no slot: {1, 4} with {2, 7} appended becomes {1, 2, 4, 7}.
        const auto middle = static_cast<std::ptrdiff_t>(r.observers.size());
        r.observers.insert(r.observers.end(), r.joining.begin(), r.joining.end());
        std::inplace_merge(r.observers.begin(), r.observers.begin() + middle, r.observers.end());
        r.joining.clear();
        CountObservers(r);
    }
}

// Does not test for the host's own client; callers check Remote first.
void ServerReplication::SendDestroy(Slot s, ObjectId id) {
    net::Connection* connection = ConnectionOf(s);
    if (!connection) return;
    packet_.Clear();
    net::EncodeMessage(net::DestroyMsg{id}, packet_);
    connection->SendPacket(packet_.Bytes());
}

void ServerReplication::CountObservers(Record& r) {
    // The object is tested because DropSlot also visits records whose object was destroyed and
    // that still wait for RemoveDestroyed. Classes without the setter are passed over.
    if (r.object && r.netClass->setObserverCount) r.netClass->setObserverCount(*r.object, r.observers.size());
}

// ---- connections ----

void ServerReplication::EnterWorld(net::ConnectionId id) {
    // Entering twice must not take a second slot, which would leave the first one listed with no
    // way to find it through slotOf_.
    if (IsInWorld(id)) return;
    if (!server_.Find(id)) {
        log::Warning("replication: connection {} is not connected; it cannot enter the world", id);
        return;
    }
    Slot s;
    // Freed slots are reused instead of closing the gap, so the slot numbers held in the observer
    // lists stay valid.
    if (!freeSlots_.empty()) {
        s = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        s = static_cast<Slot>(clients_.size());
        clients_.emplace_back();
    }
    clients_[s].id = id;
    clients_[s].connection = server_.Find(id);
    clients_[s].ranges.clear();
    clients_[s].pendingBytes = 0;
    slotOf_[id] = s;
    inWorld_.insert(std::upper_bound(inWorld_.begin(), inWorld_.end(), id), id);
    // Nothing is spawned here; the next Update asks the policy about this slot.
    newcomers_.push_back(s);
}

void ServerReplication::LeaveWorld(net::ConnectionId id) {
    auto it = slotOf_.find(id);
    if (it == slotOf_.end()) return;
    const Slot s = it->second;
    // The destroys go out before DropSlot, which clears the observer lists they are read from and
    // the slot's connection.
    if (Remote(s))
        for (const Record& r : records_)
            if (r.object && Contains(r.observers, s)) SendDestroy(s, r.id);
    DropSlot(s);
}

// Sends nothing. The number must vanish from every list before it is free again, or the next
// connection given this slot would inherit observed objects it was never sent.
void ServerReplication::DropSlot(Slot s) {
    for (Record& r : records_) {
        EraseSorted(r.joining, s);
        const size_t before = r.observers.size();
        EraseSorted(r.observers, s);
        if (r.observers.size() != before) CountObservers(r);
    }
    newcomers_.erase(std::remove(newcomers_.begin(), newcomers_.end(), s), newcomers_.end());
    placedNewcomers_.erase(std::remove(placedNewcomers_.begin(), placedNewcomers_.end(), s), placedNewcomers_.end());
    const net::ConnectionId id = clients_[s].id;
    slotOf_.erase(id);
    inWorld_.erase(std::remove(inWorld_.begin(), inWorld_.end(), id), inWorld_.end());
    clients_[s].id = net::kNoConnection;
    clients_[s].connection = nullptr;
    clients_[s].ranges.clear();
    clients_[s].pendingBytes = 0;
    freeSlots_.push_back(s);
}

bool ServerReplication::AddPlayer(net::ConnectionId id, WorldObject& player) {
    if (!server_.Find(id)) {
        log::Error("replication: cannot add player {} for connection {}: no such connection", player.name(), id);
        return false;
    }
    // Ownership comes before entering, so the first spawn already carries the owned flag, and a
    // refused owner leaves the connection outside the world.
    if (!SetOwner(player.id(), id)) return false;
    EnterWorld(id);
    return true;
}

// ---- objects ----

bool ServerReplication::SetOwner(ObjectId id, net::ConnectionId owner) {
    Record* r = Find(id);
    if (!r || !r->object) {
        log::Error("replication: object {} is not a networked object; it cannot have an owner", id);
        return false;
    }
    auto spawnedOn = [&](net::ConnectionId c) {
        auto it = slotOf_.find(c);
        return it != slotOf_.end() && Contains(r->observers, it->second);
    };
    // The owned flag travels only with the spawn, so neither the old nor the new owner may hold a
    // copy yet. Copies on other clients do not matter, and naming the present owner again succeeds
    // at any time.
    if (r->owner != owner && (spawnedOn(r->owner) || spawnedOn(owner))) {
        log::Error("replication: {} was spawned on its owner already; the owner stays connection {}", r->object->name(),
                   r->owner);
        return false;
    }
    r->owner = owner;
    return true;
}

net::ConnectionId ServerReplication::OwnerOf(ObjectId id) const {
    const Record* r = Find(id);
    return r ? r->owner : net::kNoConnection;
}

ObjectId ServerReplication::PlayerOf(net::ConnectionId id) const {
    // Unowned objects carry kNoConnection as their owner, so without this test the search would
    // return one of them.
    if (id == net::kNoConnection) return kNoObject;
    for (const Record& r : records_)
        if (r.object && r.owner == id) return r.id;
    return kNoObject;
}

bool ServerReplication::SetSendInterval(ObjectId id, double seconds) {
    Record* r = Find(id);
    // Written as a negation so that NaN is refused along with negative values. Zero is allowed and
    // makes the object due in every Update.
    if (!r || !(seconds >= 0)) return false;
    r->sendInterval = seconds;
    return true;
}

std::vector<net::ConnectionId> ServerReplication::ObserversOf(ObjectId id) const {
    std::vector<net::ConnectionId> ids;
    if (const Record* r = Find(id))
        for (Slot s : r->observers) ids.push_back(clients_[s].id);
    // The list is ordered by slot, and reused slots make that differ from the order of connection
    // ids.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool ServerReplication::IsObservedBy(ObjectId id, net::ConnectionId connection) const {
    const Record* r = Find(id);
    auto it = slotOf_.find(connection);
    return r && it != slotOf_.end() && Contains(r->observers, it->second);
}

void ServerReplication::SetObserverPolicy(ObserverPolicy* policy) {
    policy_ = policy ? policy : &defaultPolicy_;
    // The present observers were chosen by the previous policy, so all of them are asked for
    // again.
    rebuildAll_ = true;
}

void ServerReplication::OnObjectAdded(WorldObject& object) {
    const NetClass* netClass = FindNetClass(object);
    if (!netClass || IsNetworked(object.id())) return;
    if (object.prototypeName().empty())
        log::Warning("replication: {} ({}) was made from no template; clients cannot show it", object.name(),
                     netClass->name);
    // The size before the insertion is the index the new record gets.
    indexOf_[object.id()] = records_.size();
    Record& r = records_.emplace_back();
    r.id = object.id();
    r.object = &object;
    r.netClass = netClass;
    r.sendInterval = settings_.sendInterval;
    if (const Prototype* prototype = settings_.templates ? settings_.templates(object.prototypeName()) : nullptr) {
        std::vector<std::string> unknown;
        const NetSettings net = ResolveNetSettings(*netClass, prototype->Networking(), &unknown);
        for (const std::string& name : unknown)
            log::Error("replication: template '{}' keeps '{}' for the owner, which {} does not synchronize",
                       object.prototypeName(), name, netClass->name);
        r.ownerOnly = net.ownerOnly;
        // A template's interval replaces the default from the settings; SetSendInterval can still
        // change it afterwards.
        if (net.sendInterval) r.sendInterval = *net.sendInterval;
    }
    CountObservers(r);
}

void ServerReplication::OnObjectDestroyed(WorldObject& object) {
    if (Record* r = Find(object.id())) {
        // The record stays until the next Update because its observer list says who must be sent a
        // destroy. From here on a null object marks it as dead.
        r->object = nullptr;
        policy_->OnObjectDestroyed(object.id());
    }
}

// ---- calls ----

void ServerReplication::Send(Entity& on, CallKind kind, const RemoteCall& call) {
    Record* r = Find(on.id());
    if (!r || !r->object) return;
    const RemoteKind wanted = kind == CallKind::Broadcast ? RemoteKind::Broadcast : RemoteKind::Target;
    const RemoteMethod* method = methods_.ForCall(call);
    // The argument types must match before writeArgs is given the call's arguments. A broadcast
    // method sent as a target call, or the reverse, is refused too.
    if (!method || method->kind != wanted || !call.argsType || *method->argsType != *call.argsType) {
        log::Error("replication: {} on {} is no {} of the call table with these arguments; not sent",
                   method ? method->name : "a method", on.name(), Describe(wanted));
        return;
    }
    args_.Clear();
    method->writeArgs(call.args, args_);
    // Encoded once and sent unchanged to each receiver.
    packet_.Clear();
    net::EncodeMessage(net::CallMsg{r->id, method->WireId(), args_.Bytes()}, packet_);
    auto sendTo = [&](Slot s) {
        if (!Remote(s)) return;
        if (net::Connection* connection = ConnectionOf(s)) connection->SendPacket(packet_.Bytes());
    };
    if (kind == CallKind::Broadcast) {
        for (Slot s : r->observers) sendTo(s);
        return;
    }
    // An owner that does not have the object spawned has nothing to run the call on, so the call
    // is dropped without a log line.
    if (auto it = slotOf_.find(r->owner); it != slotOf_.end() && Contains(r->observers, it->second)) sendTo(it->second);
}

bool ServerReplication::RunsOnLocalClient(const Entity& on, CallKind kind) const {
    auto it = slotOf_.find(localClient_);
    if (localClient_ == net::kNoConnection || it == slotOf_.end()) return false;
    const Record* r = Find(on.id());
    // A target call depends on ownership alone, whereas a broadcast also asks whether the host's
    // client observes the object.
    if (kind == CallKind::Target) return r && r->owner == localClient_;
    // An object whose observers were not asked for yet counts as seen: its first Update is still to come.
    return !r || r->observersDue || Contains(r->observers, it->second) || Contains(r->joining, it->second);
}

bool ServerReplication::OwnerObserves(const Entity& viewer, const Entity& on) const {
    const Record* v = Find(viewer.id());
    return v && v->owner != net::kNoConnection && IsObservedBy(on.id(), v->owner);
}

// ---- received ----

void ServerReplication::OnCommand(net::Connection& from, const net::CommandMsg& msg) {
    const RemoteMethod* method = methods_.ById(msg.commandId);
    if (!method || method->kind != RemoteKind::Command) {
        log::Warning("replication: connection {} ({}): {} is no command id; closing", from.Id(), from.Address(),
                     msg.commandId);
        from.Disconnect(net::DisconnectReason::Malformed);
        return;
    }
    // Over its kind's budget it is dropped before anything is looked at (a CmdMoved costs a path search).
    if (!from.Admit(CommandBudgetKey(method->id), method->name, CommandBudget(method->id))) return;
    // Refusals keep the connection open and are logged only as often as MayWarn permits. An
    // unknown command id or malformed arguments close it instead.
    auto refuse = [&](const char* why) {
        if (from.MayWarn())
            log::Warning("replication: connection {} ({}): {} on object {} refused: {}", from.Id(), from.Address(),
                         method->name, msg.netId, why);
    };
    if (!IsInWorld(from.Id())) return refuse("the connection is not in the world");
    Record* r = Find(msg.netId);
    // An object destroyed since the last Update still has a record, so a command already on its
    // way to it ends here.
    if (!r || !r->object) return refuse("no such object");
    if (r->owner != from.Id()) return refuse("the connection does not own it");
    net::NetReader args(msg.args);
    InvokeResult result = InvokeResult::Ran;
    try {
        result = method->invoke(*r->object, args);
    } catch (const std::exception& e) {
        log::Error("replication: connection {} ({}): {} on {} failed: {}", from.Id(), from.Address(), method->name,
                   r->object->name(), e.what());
        return;
    }
    if (result == InvokeResult::WrongClass) return refuse("the object has no such command");
    if (result == InvokeResult::Malformed) {
        // Two cases arrive here: the reader failed, and its own error text is shown, or it read
        // everything it wanted and bytes were left over.
        log::Warning("replication: connection {} ({}): {} with malformed arguments ({} at byte {}); closing", from.Id(),
                     from.Address(), method->name, args.Ok() ? "bytes after the last" : args.ErrorText(),
                     args.ErrorOffset());
        from.Disconnect(net::DisconnectReason::Malformed);
    }
}

void ServerReplication::OnAddPlayerRequest(net::Connection& from, const net::AddPlayerMsg& msg) {
    std::optional<int32_t> index = CharacterIndexFrom(msg.extra);
    if (!index) {
        log::Warning("replication: connection {} ({}): add-player request with {} extra bytes instead of 4; ignored",
                     from.Id(), from.Address(), msg.extra ? std::to_string(msg.extra->size()) : std::string("no"));
        return;
    }
    // Calling an empty std::function would throw, so a request without a handler is logged and
    // ignored.
    if (!onAddPlayer) {
        log::Warning("replication: connection {} ({}): add-player request, but nothing handles them; ignored",
                     from.Id(), from.Address());
        return;
    }
    // Nothing enters the world here; the handler decides whether to make a player and call
    // AddPlayer.
    onAddPlayer(from, *index);
}

}  // namespace dm
