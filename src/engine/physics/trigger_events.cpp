/*
 * Compares two sorted contact lists in a single merge pass: a contact found only in the previous
 * list becomes Exit, only in the current one Enter, and in both Stay.
 */
#include "engine/physics/trigger_events.h"

namespace dm::physics {
namespace {
TriggerEvent EventOf(TriggerPhase phase, const TriggerContact& c) {
    return {phase, c.trigger, c.other, c.triggerOwner, c.otherOwner};
}
}  // namespace

void DiffContacts(const std::vector<TriggerContact>& previous, const std::vector<TriggerContact>& current,
                  std::vector<TriggerEvent>& events) {
    size_t p = 0, c = 0;
    while (p < previous.size() || c < current.size()) {
        if (c == current.size() || (p < previous.size() && previous[p] < current[c])) {
            events.push_back(EventOf(TriggerPhase::Exit, previous[p++]));
        } else if (p == previous.size() || current[c] < previous[p]) {
            events.push_back(EventOf(TriggerPhase::Enter, current[c++]));
        } else {
            // Neither sorts before the other, so their ids match; the owners come from the current
            // step.
            events.push_back(EventOf(TriggerPhase::Stay, current[c++]));
            ++p;
        }
    }
}

}  // namespace dm::physics
