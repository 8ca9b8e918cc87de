#pragma once
// Trigger events: what changed between two fixed steps in the set of (trigger, other collider) contacts.
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace dm::physics {

// Enter on the first step of a contact, Stay on every later step while it lasts, Exit on the first step
// after it ended (also when either collider was removed or disabled in between).
enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId trigger = kNoCollider;
    ColliderId other = kNoCollider;
    // Kept with the event, because after a removal the ids no longer lead to their owners.
    ObjectId triggerOwner = kNoObject;
    ObjectId otherOwner = kNoObject;

    bool operator==(const TriggerEvent&) const = default;
};

// A trigger and a collider overlapping it during one step.
struct TriggerContact {
    ColliderId trigger = kNoCollider;
    ColliderId other = kNoCollider;
    ObjectId triggerOwner = kNoObject;
    ObjectId otherOwner = kNoObject;

    bool operator<(const TriggerContact& o) const {
        return trigger != o.trigger ? trigger < o.trigger : other < o.other;
    }
};

// Appends to `events`, ordered by trigger id then other id, the events that lead from the contacts of the
// previous step to those of this one; both lists must be sorted and free of duplicates.
void DiffContacts(const std::vector<TriggerContact>& previous, const std::vector<TriggerContact>& current,
                  std::vector<TriggerEvent>& events);

}  // namespace dm::physics
