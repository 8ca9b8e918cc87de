// The fixed step of PhysicsWorld: trigger contacts and the events that their changes make.
#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/physics/shape_overlap.h"

namespace dm::physics {

bool PhysicsWorld::ReportsContact(uint32_t trigger, uint32_t other) const {
    TriggerQuery triggers = settings_.triggersReportTriggers ? TriggerQuery::Collide : TriggerQuery::Ignore;
    if (trigger == other || !Sees(other, slots_[trigger].desc.triggerMask, triggers)) return false;
    if (!Meet(hot_[trigger], hot_[other].min, hot_[other].max)) return false;
    // An owner's own volumes (a monster's aggro area around its body) never report the owner.
    ObjectId owner = slots_[other].desc.owner;
    if (owner != kNoObject && owner == slots_[trigger].desc.owner) return false;
    return ShapesOverlap(shapes_[trigger], shapes_[other]);
}

const std::vector<TriggerEvent>& PhysicsWorld::Step() {
    nextContacts_.clear();
    for (uint32_t t : triggerSlots_) {
        const Slot& trigger = slots_[t];
        if (!trigger.desc.enabled) continue;
        CollectCandidates(trigger.cells);
        const size_t first = nextContacts_.size();
        for (uint32_t slot : candidates_) {
            if (!ReportsContact(t, slot)) continue;
            const Slot& other = slots_[slot];
            nextContacts_.push_back({trigger.id, other.id, trigger.desc.owner, other.desc.owner});
        }
        std::sort(nextContacts_.begin() + static_cast<std::ptrdiff_t>(first), nextContacts_.end());
    }
    // Each trigger's few contacts are in order now; triggers mostly come in id order too, so the whole
    // list rarely needs the full sort.
    if (!std::is_sorted(nextContacts_.begin(), nextContacts_.end())) std::sort(nextContacts_.begin(), nextContacts_.end());
    events_.clear();
    DiffContacts(contacts_, nextContacts_, events_);
    contacts_.swap(nextContacts_);
    return events_;
}

}  // namespace dm::physics
