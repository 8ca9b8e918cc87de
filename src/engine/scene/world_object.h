#pragma once
// WorldObject: the base of everything that lives in a World. It has an id, a name, a tag, an active flag
// and a transform; the World owns it, calls its lifecycle methods in a fixed order each frame, and deletes
// it only in the destroy pass after the late update, never in the middle of a loop.
#include <optional>
#include <string>

#include "engine/core/object_id.h"
#include "engine/core/timers.h"
#include "engine/scene/transform.h"

namespace dm {

class World;

class WorldObject {
public:
    explicit WorldObject(std::string name = {}, std::string tag = {});
    virtual ~WorldObject();
    WorldObject(const WorldObject&) = delete;
    WorldObject& operator=(const WorldObject&) = delete;

    // kNoObject until a World takes the object; never reused within a run.
    ObjectId id() const { return id_; }
    // The world that owns it, or nullptr before it joins one.
    World* ownerWorld() const { return world_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    // A label that groups objects across kinds ("SafeZone", "Monster"); the World finds objects by it.
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    // The prototype it was instantiated from; empty for objects added directly.
    const std::string& prototypeName() const { return prototypeName_; }

    // Inactive objects are not updated and run no fixed steps. An inactive parent makes its whole
    // subtree inactive in the hierarchy while each child keeps its own flag.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active) { active_ = active; }

    // True from the moment World::Destroy marks it; it is deleted in that frame's destroy pass.
    bool IsDestroyed() const { return destroyed_; }
    // True once OnBegin has run.
    bool HasBegun() const { return begun_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Pass to World::After/Every (or Timers) so that a timer ends with this object: from the moment it is
    // destroyed, not only when it is deleted. Null once destroyed.
    const TimerOwner* timerOwner() const { return timerOwner_ ? &*timerOwner_ : nullptr; }

    // ---- lifecycle, called by the World on the main thread ----

    // Right after the object joined the world: its id, name, pose and parent are set. It runs no frame
    // methods before the next Frame() starts.
    virtual void OnCreated() {}
    // Once, in the first frame in which the object is active in the hierarchy, before its first fixed
    // step and its first update. An object that is never active never begins.
    virtual void OnBegin() {}
    // Asked before Update and LateUpdate; false skips both for this frame. Must be cheap: it is asked
    // of every active object every frame (entities answer with whether anyone observes them).
    virtual bool WantsUpdate() const { return true; }
    // Once per frame with the frame's elapsed clock time in seconds.
    virtual void Update(double /*dt*/) {}
    // After every object's Update, for what must see the frame's movement (animation flags, riders).
    virtual void LateUpdate(double /*dt*/) {}
    // At each fixed step (0.02 s of clock time), after the world's fixed-step handlers; for what needs a
    // steady rate (projectiles). Runs for active objects that have begun, whatever WantsUpdate says.
    virtual void FixedUpdate(double /*dt*/) {}
    // In the destroy pass, before the object is deleted; its parent and children still exist then.
    virtual void OnDestroyed() {}
    // A trigger volume and another collider began to overlap, still overlap at a fixed step, or stopped;
    // called on both objects, each with the other. The world routes the physics events here.
    virtual void OnTriggerEnter(WorldObject& /*other*/) {}
    virtual void OnTriggerStay(WorldObject& /*other*/) {}
    virtual void OnTriggerExit(WorldObject& /*other*/) {}

private:
    friend class World;

    // The frame loop reads these for every object; they sit next to the vtable pointer and the transform's
    // parent link, so the common case touches one cache line.
    bool active_ = true;
    bool destroyed_ = false;
    bool begun_ = false;
    ObjectId id_ = kNoObject;
    Transform transform_{*this};
    World* world_ = nullptr;
    size_t slot_ = 0;  // index in the World's update list, once it joined it
    std::string name_, tag_, prototypeName_;
    std::optional<TimerOwner> timerOwner_{std::in_place};
};

}  // namespace dm
