// The fixed step of PhysicsWorld: trigger contacts and the events that their changes make.
#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/physics/shape_overlap.h"

namespace dm::physics {

bool PhysicsWorld::ReportsContact(const Slot& trigger, const Slot& other) const {
    const ColliderDesc& o = other.desc;
    if (&trigger == &other || !o.enabled) return false;
    if (o.isTrigger && !settings_.triggersReportTriggers) return false;
    if ((trigger.desc.triggerMask & LayerBit(o.layer)) == 0) return false;
    // An owner's own volumes (a monster's aggro area around its body) never report the owner.
    if (o.owner != kNoObject && o.owner == trigger.desc.owner) return false;
    return trigger.bounds.Intersects(other.bounds) && ShapesOverlap(trigger.shape, other.shape);
}

const std::vector<TriggerEvent>& PhysicsWorld::Step() {
    nextContacts_.clear();
    for (uint32_t t : triggerSlots_) {
        const Slot& trigger = slots_[t];
        if (!trigger.desc.enabled) continue;
        CollectCandidates(trigger.cells);
        for (uint32_t slot : candidates_) {
            const Slot& other = slots_[slot];
            if (ReportsContact(trigger, other))
                nextContacts_.push_back({trigger.id, other.id, trigger.desc.owner, other.desc.owner});
        }
    }
    std::sort(nextContacts_.begin(), nextContacts_.end());
    events_.clear();
    DiffContacts(contacts_, nextContacts_, events_);
    contacts_.swap(nextContacts_);
    return events_;
}

}  // namespace dm::physics
