#pragma once
// World: owns the world objects of one process and runs its frame.
//
// Frame(), in order:
//   1. objects added since the previous frame join the update list (in the order they were added);
//   2. due timers run;
//   3. objects that are active in the hierarchy and have not begun get OnBegin;
//   4. the fixed steps that are due (0.02 s each, from an accumulator over clock time, at most
//      maxFixedStepsPerFrame; the rest are dropped with one warning so that a stall never spirals): each
//      step calls the fixed-step handlers in the order they were added, then FixedUpdate of every active
//      object that has begun;
//   5. Update of every active object that has begun and WantsUpdate(), in the order they joined;
//   6. LateUpdate of the same objects (WantsUpdate asked again);
//   7. the destroy pass: OnDestroyed of every object destroyed since the last pass, then deletion.
// Objects created during a frame (by a timer, an update, a destroy handler) exist and can be found at
// once, but join the update list at the start of the next frame: a loop never sees the list grow.
// Destroy() only marks: a destroyed object is skipped by every later loop, cannot be found, and is
// deleted in the destroy pass, never in the middle of a loop. Its subtree goes with it.
//
// Everything runs on the main thread. The per-object cost of an idle frame is a pointer load, a few flag
// tests and the virtual calls: the update list is a contiguous vector of pointers and an idle frame
// allocates nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/id_table.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/random.h"
#include "engine/core/timers.h"
#include "engine/scene/prototype.h"
#include "engine/scene/world_object.h"

namespace dm {

// The first id a client's world hands out to objects of its own (popups, previews). The ids below it are
// the server's: a client's copy of a networked object keeps the server's id, so the two ranges must not meet.
constexpr ObjectId kFirstClientLocalId = 0x80000000u;

struct WorldSettings {
    double fixedStep = 0.02;         // seconds of clock time per fixed step
    int maxFixedStepsPerFrame = 10;  // after a stall, the steps beyond this are dropped
    // The first id this world hands out itself; a client sets kFirstClientLocalId. AddWithId takes only
    // ids below it.
    ObjectId firstLocalId = 1;
};

// Hears of objects joining and leaving a world; the networking layer keeps its networked objects by it.
class WorldListener {
public:
    virtual ~WorldListener() = default;
    // Right after the object's OnCreated.
    virtual void OnObjectAdded(WorldObject& /*object*/) {}
    // When Destroy marks the object; it is deleted in the destroy pass that follows.
    virtual void OnObjectDestroyed(WorldObject& /*object*/) {}
};

using FixedStepHandlerId = uint64_t;

class World {
public:
    // The clock and the random source are the process's own and outlive the world. Fixed steps count
    // clock time from construction.
    World(Clock& clock, Random& random, WorldSettings settings = {});
    // Deletes the remaining objects without calling OnDestroyed, because the services those handlers talk
    // to may be gone already; call Clear() first for an orderly end. An object's destructor must not
    // rely on its world: by then Find finds nothing.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() const { return clock_; }
    Random& random() const { return random_; }
    Timers& timers() { return timers_; }
    double Now() const { return clock_.Now(); }
    const WorldSettings& settings() const { return settings_; }

    // Timers from now. With an owner the timer ends when the owner is destroyed; an owner that is
    // destroyed already schedules nothing and gets 0.
    TimerId After(double delay, std::function<void()> fn, const WorldObject* owner = nullptr);
    TimerId Every(double delay, double interval, std::function<void()> fn, const WorldObject* owner = nullptr);
    void CancelTimer(TimerId id) { timers_.Cancel(id); }

    // ---- objects ----

    // Makes an object from `prototype` at the given world pose, under `parent` when that names a live
    // object (else, logged, as a root). It is named after the prototype unless Create named it, then
    // OnCreated runs. Returns nullptr, logged, when the prototype makes nothing.
    WorldObject* Instantiate(const Prototype& prototype, Vector3 position, Quaternion rotation = {},
                             ObjectId parent = kNoObject);
    // Takes an object made elsewhere, as a root at its current pose, then runs OnCreated. Links to
    // parents or children it had outside a world are cut, with a warning.
    template <typename T>
    T* Add(std::unique_ptr<T> object) {
        T* raw = object.get();
        return AddObject(std::move(object)) ? raw : nullptr;
    }
    // As Add, for a copy of another world's object (a client's copy of a server object): the object takes
    // `id` instead of a fresh one. nullptr, logged, when the id is none, in use (a destroyed object keeps
    // its id until the destroy pass), or not below settings().firstLocalId.
    template <typename T>
    T* AddWithId(std::unique_ptr<T> object, ObjectId id) {
        T* raw = object.get();
        return AddObjectWithId(std::move(object), id, nullptr) ? raw : nullptr;
    }
    // As Add (or AddWithId for a non-zero id), for an object `prototype` made whose caller places it
    // itself: the object remembers the prototype's name, which networking sends as its template.
    template <typename T>
    T* AddMadeFrom(std::unique_ptr<T> object, const Prototype& prototype, ObjectId id = kNoObject) {
        T* raw = object.get();
        WorldObject* added = id == kNoObject ? AddObject(std::move(object), &prototype)
                                             : AddObjectWithId(std::move(object), id, &prototype);
        return added ? raw : nullptr;
    }

    // The live object with `id`; nullptr for unknown and destroyed ones.
    WorldObject* Find(ObjectId id) const;
    template <typename T>
    T* FindAs(ObjectId id) const {
        return dynamic_cast<T*>(Find(id));
    }
    // The oldest live object with that name or tag; nullptr if none. An empty text finds nothing.
    WorldObject* FindByName(const std::string& name) const;
    WorldObject* FindWithTag(const std::string& tag) const;
    // Every live object with the tag, oldest first. A copy, so the caller may create and destroy freely.
    std::vector<WorldObject*> FindAllWithTag(const std::string& tag) const;
    // Live objects (destroyed ones awaiting deletion are not counted).
    size_t Count() const { return liveCount_; }

    // Marks the object and its whole subtree destroyed (see above); their owned timers end now. False for
    // an unknown id or an object destroyed already.
    bool Destroy(ObjectId id);
    // Destroys every object at once, OnDestroyed included. Inside a frame it only marks them, and the
    // frame's destroy pass finishes the job.
    void Clear();

    // One listener at a time; a new one first hears of every live object already here, in id order.
    // nullptr removes it.
    void SetListener(WorldListener* listener);

    // ---- the frame ----

    // Called at each fixed step with the step length, before the objects' FixedUpdate. A handler added
    // during a step runs from the next step on; one removed during a step does not run again.
    FixedStepHandlerId AddFixedStepHandler(std::function<void(double)> handler);
    void RemoveFixedStepHandler(FixedStepHandlerId id);

    // Runs one frame (see above). Calling it from inside a frame is logged and ignored.
    void Frame();

    // The clock was set (a client's estimate of the server's time took its first sample): the next frame
    // covers the time from now, instead of the jump.
    void RestartFrameTime() { lastFrameTime_ = clock_.Now(); }

    uint64_t FrameCount() const { return frameCount_; }
    // Clock time covered by the last frame; never negative, even when the clock stepped back.
    double DeltaTime() const { return deltaTime_; }
    // Clock time not yet consumed by fixed steps, always below one step after a frame.
    double FixedAccumulator() const { return accumulator_; }
    uint64_t FixedStepCount() const { return fixedStepCount_; }
    uint64_t DroppedFixedSteps() const { return droppedFixedSteps_; }
    bool InFrame() const { return inFrame_; }

private:
    friend class WorldObject;

    struct FixedHandler {
        FixedStepHandlerId id;
        std::function<void(double)> fn;
        bool removed = false;
    };
    using Index = std::unordered_map<std::string, std::map<ObjectId, WorldObject*>>;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    WorldObject* AddObject(std::unique_ptr<WorldObject> object, const Prototype* madeFrom = nullptr,
                           ObjectId id = kNoObject);
    WorldObject* AddObjectWithId(std::unique_ptr<WorldObject> object, ObjectId id, const Prototype* madeFrom);
    // `id` none takes the next id of this world's own.
    WorldObject* Adopt(std::unique_ptr<WorldObject> object, WorldObject* parent, Vector3 position, Quaternion rotation,
                       ObjectId id = kNoObject);
    // Called by WorldObject::SetName/SetTag on a live object of this world.
    void Reindex(WorldObject& object, std::string* newName, std::string* newTag);
    static void IndexInsert(Index& index, const std::string& key, WorldObject& object);
    static void IndexErase(Index& index, const std::string& key, const WorldObject& object);
    void MarkDestroyed(WorldObject& object);

    void JoinNewObjects();
    void BeginNewObjects();
    void RunFixedSteps(double dt);
    void RunFixedStep();
    void RunDestroyPass();
    // Each loop's test: live, begun and active in the hierarchy.
    static bool Runs(const WorldObject& o) { return !o.destroyed_ && o.begun_ && o.activeInHierarchy(); }

    Clock& clock_;
    Random& random_;
    WorldSettings settings_;
    Timers timers_;

    std::unordered_map<ObjectId, std::unique_ptr<WorldObject>> owned_;
    IdTable<WorldObject> index_;  // owned_ again, flat, for Find
    std::vector<WorldObject*> updateList_;  // joined objects in join order; null where one was deleted
    size_t deletedSlots_ = 0;
    std::vector<WorldObject*> joining_;  // added, not yet in the update list
    std::vector<WorldObject*> unbegun_;  // joined, waiting for their first active frame
    std::vector<WorldObject*> doomed_;   // destroyed since the last destroy pass, in marking order
    Index byName_, byTag_;
    std::vector<std::shared_ptr<FixedHandler>> fixedHandlers_;
    FixedStepHandlerId nextHandlerId_ = 1;
    ObjectId nextId_ = 1;
    size_t liveCount_ = 0;
    WorldListener* listener_ = nullptr;

    double lastFrameTime_;
    double deltaTime_ = 0;
    double accumulator_ = 0;
    uint64_t frameCount_ = 0;
    uint64_t fixedStepCount_ = 0;
    uint64_t droppedFixedSteps_ = 0;
    bool inFrame_ = false;
    bool inDestroyPass_ = false;
};

}  // namespace dm
