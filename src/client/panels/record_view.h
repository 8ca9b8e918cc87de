#pragma once
// What the panels show of an item slot, a buff or a skill. A server may run newer content than this
// client: a record whose definition the client's content lacks is shown as a placeholder (a grey icon,
// the hash as the name, a tooltip saying so) and logged once per hash, instead of stopping the client.
#include <cstdint>
#include <string>

#include "content/item_records.h"
#include "content/skill_records.h"

namespace dm {

struct RecordView {
    std::string icon;
    std::string name;
    std::string tooltip;
    bool known = true;  // false: a placeholder
};

// A filled slot (the caller skips empty ones).
RecordView ViewOfItemSlot(const ItemSlot& slot);
RecordView ViewOfBuff(const Buff& buff);
RecordView ViewOfSkill(const Skill& skill, bool showRequirements = false);

// The placeholder of a record of `familyName` ("ScriptableItem") with `hash`; logs the warning the first
// time this process meets that family and hash.
RecordView PlaceholderView(const char* familyName, int32_t hash);

}  // namespace dm
