/*
 * Owns the objects of one world and runs their lives frame by frame. A new object can be found at
 * once, but waits in joining_ until the next Frame puts it into the update list and calls OnBegin
 * once it is active. Destroying works in two stages: marking hides the object from lookups and
 * queues it in doomed_, and RunDestroyPass later calls OnDestroyed and deletes it. Pointers held
 * by a running loop therefore stay valid until the frame's loops are over. A frame goes through
 * joining, timers, OnBegin, fixed steps, Update, LateUpdate and the destroy pass, in that order.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace dm {

World::World(Clock& clock, Random& random, WorldSettings settings)
    : clock_(clock), random_(random), settings_(settings), lastFrameTime_(clock.Now()) {
    // Written as a negated comparison so that NaN, which compares false with everything, is caught
    // along with zero and negative steps.
    if (!(settings_.fixedStep > 0) || !std::isfinite(settings_.fixedStep)) {
        log::Warning("world: fixed step {} is unusable; using 0.02 s", settings_.fixedStep);
        settings_.fixedStep = 0.02;
    }
    if (settings_.maxFixedStepsPerFrame < 1) settings_.maxFixedStepsPerFrame = 1;
    // kNoObject stands for "no id", so the counter must not start by handing it out.
    if (settings_.firstLocalId == kNoObject) settings_.firstLocalId = 1;
    nextId_ = settings_.firstLocalId;
}

World::~World() {
    // Objects go first, while the rest of the world still exists; one whose destructor looks something up
    // finds nothing rather than a half-destroyed table.
    index_.Clear();
    auto objects = std::move(owned_);
    owned_.clear();
    objects.clear();
}

TimerId World::After(double delay, std::function<void()> fn, const WorldObject* owner) {
    // MarkDestroyed resets the timer owner, so a destroyed owner gets 0 and no timer instead of
    // one that belongs to nobody.
    if (owner && !owner->timerOwner()) return 0;
    return timers_.After(Now(), delay, std::move(fn), owner ? owner->timerOwner() : nullptr);
}

TimerId World::Every(double delay, double interval, std::function<void()> fn, const WorldObject* owner) {
    if (owner && !owner->timerOwner()) return 0;
    return timers_.Every(Now(), delay, interval, std::move(fn), owner ? owner->timerOwner() : nullptr);
}

// ---- objects ----

WorldObject* World::Instantiate(const Prototype& prototype, Vector3 position, Quaternion rotation,
                                ObjectId parentId) {
    std::unique_ptr<WorldObject> object = prototype.Create();
    if (!object) {
        log::Error("prototype '{}' made no object", prototype.Name());
        return nullptr;
    }
    // The name must be final before Adopt, which files the object under it in byName_.
    if (object->name_.empty()) object->name_ = prototype.Name();
    object->prototypeName_ = prototype.Name();
    WorldObject* parent = nullptr;
    // Find hides destroyed objects, so a parent that is already marked counts as gone. The
    // position is a world position either way, so placing the object as a root does not move it.
    if (parentId != kNoObject) {
        parent = Find(parentId);
        if (!parent)
            log::Warning("instantiating '{}': parent {} is gone or unknown; placed as a root", prototype.Name(),
                         parentId);
    }
    return Adopt(std::move(object), parent, position, rotation);
}

WorldObject* World::AddObjectWithId(std::unique_ptr<WorldObject> object, ObjectId id, const Prototype* madeFrom) {
    if (!object) return AddObject(nullptr);
    // Ids from outside must lie below firstLocalId, where nextId_ starts, so the two ranges cannot
    // meet. With firstLocalId 1000, 999 is accepted if it is free and 1000 is refused.
    const char* refusal = id == kNoObject                ? "it is none"
                          : id >= settings_.firstLocalId ? "it lies in the range this world hands out"
                          : owned_.count(id)             ? "it is in use"
                                                         : nullptr;
    if (refusal) {
        log::Error("world: cannot add '{}' under id {}: {}", object->name_, id, refusal);
        return nullptr;
    }
    return AddObject(std::move(object), madeFrom, id);
}

WorldObject* World::AddObject(std::unique_ptr<WorldObject> object, const Prototype* madeFrom, ObjectId id) {
    if (!object) {
        log::Error("world: cannot add a null object");
        return nullptr;
    }
    if (madeFrom) {
        if (object->name_.empty()) object->name_ = madeFrom->Name();
        object->prototypeName_ = madeFrom->Name();
    }
    Transform& t = object->transform_;
    if (t.parent() || !t.children().empty()) {
        log::Warning("object '{}': links made outside a world are cut when it joins one", object->name_);
        // SetParent keeps the world pose by default, so the object and its former children stay
        // where they were. The pose is read only after the cut, when local and world values are
        // the same.
        t.SetParent(nullptr);
        while (!t.children().empty()) t.children().back()->SetParent(nullptr);
    }
    Vector3 position = t.position();
    Quaternion rotation = t.rotation();
    return Adopt(std::move(object), nullptr, position, rotation, id);
}

// The one way into the world for every new object. The tables are filled and the pose is set
// before OnCreated, so that code there can already look the object up and read where it stands.
WorldObject* World::Adopt(std::unique_ptr<WorldObject> object, WorldObject* parent, Vector3 position,
                          Quaternion rotation, ObjectId id) {
    WorldObject& o = *object;
    o.id_ = id != kNoObject ? id : nextId_++;
    o.world_ = this;
    o.slot_ = kNoSlot;
    owned_.emplace(o.id_, std::move(object));
    index_.Insert(o.id_, &o);
    IndexInsert(byName_, o.name_, o);
    IndexInsert(byTag_, o.tag_, o);
    // The local values are about to be replaced, so there is no need to keep the world pose here;
    // the next line sets the world pose relative to the new parent.
    if (parent) o.transform_.SetParent(&parent->transform_, KeepPose::Local);
    o.transform_.SetPositionAndRotation(position, rotation);
    joining_.push_back(&o);
    ++liveCount_;
    o.OnCreated();
    // OnCreated may have destroyed the object again, and then it is not announced as added.
    if (listener_ && !o.destroyed_) listener_->OnObjectAdded(o);
    return &o;
}

WorldObject* World::Find(ObjectId id) const {
    WorldObject* o = index_.Find(id);
    // A destroyed object stays in index_ until the destroy pass, so the flag has to be checked
    // here. The name and tag tables need no such check, as MarkDestroyed takes it out of them.
    return o && !o->destroyed_ ? o : nullptr;
}

WorldObject* World::FindByName(const std::string& name) const {
    auto it = byName_.find(name);
    // IndexErase removes a key together with its last object, so a key that is found has at least
    // one entry for begin().
    return it == byName_.end() ? nullptr : it->second.begin()->second;
}

WorldObject* World::FindWithTag(const std::string& tag) const {
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? nullptr : it->second.begin()->second;
}

// Returns a list of its own, so the caller may destroy or retag the objects while going through
// it; an empty list when there are none.
std::vector<WorldObject*> World::FindAllWithTag(const std::string& tag) const {
    std::vector<WorldObject*> found;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return found;
    found.reserve(it->second.size());
    for (const auto& [id, object] : it->second) found.push_back(object);
    return found;
}

void World::IndexInsert(Index& index, const std::string& key, WorldObject& object) {
    if (!key.empty()) index[key].emplace(object.id_, &object);
}

void World::IndexErase(Index& index, const std::string& key, const WorldObject& object) {
    auto it = index.find(key);
    if (it == index.end()) return;
    it->second.erase(object.id_);
    if (it->second.empty()) index.erase(it);
}

// A null pointer leaves that key as it is. The old entry must go before the field changes, because
// the field is the key it is filed under.
void World::Reindex(WorldObject& object, std::string* newName, std::string* newTag) {
    if (newName) {
        IndexErase(byName_, object.name_, object);
        object.name_ = std::move(*newName);
        IndexInsert(byName_, object.name_, object);
    }
    if (newTag) {
        IndexErase(byTag_, object.tag_, object);
        object.tag_ = std::move(*newTag);
        IndexInsert(byTag_, object.tag_, object);
    }
}

bool World::Destroy(ObjectId id) {
    WorldObject* root = Find(id);
    if (!root) return false;
    // Depth first, parents before their children, so OnDestroyed runs top-down.
    std::vector<WorldObject*> stack{root};
    while (!stack.empty()) {
        WorldObject* o = stack.back();
        stack.pop_back();
        MarkDestroyed(*o);
        const auto& children = o->transform_.children();
        // Pushed in reverse so that the first child is popped first: children A, B, C go on as C,
        // B, A, and A's whole branch is marked before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (!(*it)->object().destroyed_) stack.push_back(&(*it)->object());
    }
    return true;
}

void World::MarkDestroyed(WorldObject& o) {
    o.destroyed_ = true;
    o.timerOwner_.reset();
    IndexErase(byName_, o.name_, o);
    IndexErase(byTag_, o.tag_, o);
    // Only queued: the object stays in owned_ and the update list, because a loop further up the
    // call stack may still be using it.
    doomed_.push_back(&o);
    --liveCount_;
    if (listener_) listener_->OnObjectDestroyed(o);
}

void World::SetListener(WorldListener* listener) {
    listener_ = listener;
    if (!listener_) return;
    // The ids are copied first because a callback may add objects and so change owned_ during the
    // walk. Sorting makes the order independent of how the table stores them.
    std::vector<ObjectId> ids;
    ids.reserve(owned_.size());
    for (const auto& [id, object] : owned_)
        if (!object->destroyed_) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (ObjectId id : ids) listener_->OnObjectAdded(*owned_.at(id));
}

void World::Clear() {
    // Oldest first, so that OnDestroyed runs in the same order however the objects are stored.
    std::vector<ObjectId> ids;
    ids.reserve(owned_.size());
    for (const auto& [id, object] : owned_)
        if (!object->destroyed_) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (ObjectId id : ids) MarkDestroyed(*owned_.at(id));
    // Inside a frame, or from an OnDestroyed of a pass under way, the running pass finishes the job.
    if (!inFrame_ && !inDestroyPass_) RunDestroyPass();
}

// ---- the frame ----

FixedStepHandlerId World::AddFixedStepHandler(std::function<void(double)> handler) {
    FixedStepHandlerId id = nextHandlerId_++;
    fixedHandlers_.push_back(std::make_shared<FixedHandler>(FixedHandler{id, std::move(handler)}));
    return id;
}

void World::RemoveFixedStepHandler(FixedStepHandlerId id) {
    for (auto& h : fixedHandlers_)
        if (h->id == id) h->removed = true;
    // Inside a frame the entries are only marked, as RunFixedStep walks the vector by index; Frame
    // erases them at its end.
    if (!inFrame_) std::erase_if(fixedHandlers_, [](const auto& h) { return h->removed; });
}

void World::Frame() {
    if (inFrame_) {
        log::Error("world: Frame() called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    double now = clock_.Now();
    // If the clock goes from 10.00 back to 9.98, this frame gets 0 rather than -0.02, and the next
    // one is measured from 9.98.
    double dt = std::max(0.0, now - lastFrameTime_);  // a client's estimate of server time may step back
    lastFrameTime_ = now;
    deltaTime_ = dt;

    // Joining comes before the timers, so an object made by a timer waits for the next frame.
    // OnBegin comes after them and before the first FixedUpdate or Update of the frame.
    JoinNewObjects();
    timers_.RunDue(now);
    BeginNewObjects();
    RunFixedSteps(dt);

    // The list does not change size during the loops: new objects wait in joining_.
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        WorldObject* o = updateList_[i];
        // Tested right before each call, since an earlier object's Update may have destroyed this
        // one; null entries are the holes left by deleted objects.
        if (o && Runs(*o) && o->WantsUpdate()) o->Update(dt);
    }
    // A loop of its own, so LateUpdate sees the results of every Update of this frame.
    for (size_t i = 0; i < n; ++i) {
        WorldObject* o = updateList_[i];
        if (o && Runs(*o) && o->WantsUpdate()) o->LateUpdate(dt);
    }

    RunDestroyPass();
    std::erase_if(fixedHandlers_, [](const auto& h) { return h->removed; });
    ++frameCount_;
    inFrame_ = false;
}

void World::JoinNewObjects() {
    for (WorldObject* o : joining_) {
        if (o->destroyed_) continue;  // waits in doomed_ for the destroy pass
        // The object remembers its index so that the destroy pass can clear the entry without a
        // search.
        o->slot_ = updateList_.size();
        updateList_.push_back(o);
        unbegun_.push_back(o);
    }
    joining_.clear();
}

void World::BeginNewObjects() {
    // OnBegin may activate an object further down the list, which then begins in this same pass; nothing
    // is appended to unbegun_ until the next frame joins new objects.
    size_t kept = 0;
    for (size_t i = 0; i < unbegun_.size(); ++i) {
        WorldObject* o = unbegun_[i];
        if (o->destroyed_) continue;
        if (!o->activeInHierarchy()) {
            // Objects that are not active yet move to the front and are tried again next frame. If
            // only B of A, B, C is inactive, it moves to index 0 and the list shrinks to one.
            unbegun_[kept++] = o;
            continue;
        }
        o->begun_ = true;
        o->OnBegin();
    }
    unbegun_.resize(kept);
}

void World::RunFixedSteps(double dt) {
    const double step = settings_.fixedStep;
    // Clock times are sums of doubles: 0.06 - 0.04 may come out a hair below 0.02 and must still count.
    const double slack = step * 1e-6;
    // With a step of 0.02 and nothing carried over, a frame of 0.05 s runs two steps and keeps
    // 0.01 for the next.
    accumulator_ += dt;
    int ran = 0;
    while (accumulator_ + slack >= step && ran < settings_.maxFixedStepsPerFrame) {
        accumulator_ -= step;
        ++ran;
        RunFixedStep();
    }
    // The limit stops a slow frame from causing ever more steps in the next. With a limit of 5, a
    // step of 0.02 and 0.21 s due, 5 steps run, 5 of the remaining 0.11 s are dropped and 0.01
    // stays.
    if (accumulator_ + slack >= step) {
        double dropped = std::floor((accumulator_ + slack) / step);
        accumulator_ -= dropped * step;
        droppedFixedSteps_ += static_cast<uint64_t>(dropped);
        log::Warning("world: {} fixed steps were due after a stall of {:.3f} s; ran {}, dropped {}",
                     ran + static_cast<int64_t>(dropped), dt, ran, static_cast<int64_t>(dropped));
    }
    // A step let through by the slack can leave a tiny negative rest, which would delay later
    // steps.
    if (accumulator_ < 0) accumulator_ = 0;
}

void World::RunFixedStep() {
    const double step = settings_.fixedStep;
    ++fixedStepCount_;
    // The count is taken once, so a handler added during this step first runs in the next one.
    const size_t handlers = fixedHandlers_.size();
    for (size_t i = 0; i < handlers; ++i) {
        // A handler may add handlers, which can move the vector: hold this one while it runs.
        std::shared_ptr<FixedHandler> h = fixedHandlers_[i];
        if (!h->removed) h->fn(step);
    }
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        WorldObject* o = updateList_[i];
        // WantsUpdate is not asked here; it governs only Update and LateUpdate.
        if (o && Runs(*o)) o->FixedUpdate(step);
    }
}

void World::RunDestroyPass() {
    if (doomed_.empty()) return;
    inDestroyPass_ = true;
    std::vector<WorldObject*> dying;
    // OnDestroyed may destroy more objects; they are handled in this same pass.
    while (!doomed_.empty()) {
        std::vector<WorldObject*> batch;
        // Taken out before the walk, because OnDestroyed may push to doomed_, which could move the
        // vector being read.
        batch.swap(doomed_);
        for (WorldObject* o : batch) {
            o->OnDestroyed();
            dying.push_back(o);
        }
    }
    // These lists hold plain pointers, so they must let go of the dying objects before the loop
    // below deletes them.
    std::erase_if(joining_, [](const WorldObject* o) { return o->destroyed_; });
    std::erase_if(unbegun_, [](const WorldObject* o) { return o->destroyed_; });
    // Deleting starts only when every OnDestroyed has run, so such a call can still reach the
    // other objects dying in this pass.
    for (WorldObject* o : dying) {
        // An object destroyed before it ever joined has no entry to clear.
        if (o->slot_ != kNoSlot) {
            updateList_[o->slot_] = nullptr;
            ++deletedSlots_;
        }
        index_.Erase(o->id_);
        owned_.erase(o->id_);  // deletes it; its transform leaves the hierarchy
    }
    inDestroyPass_ = false;
    // Holes cost a skipped pointer each; close them once they are a quarter of the list, which keeps
    // removal O(1) amortized and the order of the survivors unchanged.
    if (deletedSlots_ * 4 > updateList_.size()) {
        size_t kept = 0;
        for (WorldObject* o : updateList_) {
            if (!o) continue;
            o->slot_ = kept;
            updateList_[kept++] = o;
        }
        updateList_.resize(kept);
        deletedSlots_ = 0;
    }
}

}  // namespace dm
