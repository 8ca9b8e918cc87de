/*
 * Maps the name of a slot message to the function that handles it, and supplies the skillbar's own
 * handlers. Registration and Dispatch both build their key with MessageName, so the two always
 * agree on its form. Connect makes the interface's callbacks call Dispatch, which checks for a
 * local player before it runs a handler. The skillbar handlers check their indices themselves and
 * change an entry's reference, leaving its hot key alone.
 */
#include "client/ui/drag_and_drop.h"

#include <utility>

#include "client/local_player.h"
#include "world/player/player.h"

namespace dm {

void DragAndDropHandlers::RegisterDrop(const std::string& fromKind, const std::string& toKind, DropHandler handler) {
    // The zeros are placeholders: the name comes from the two kinds, so one handler serves all
    // index pairs, and the real indices arrive with the drop.
    drops_[ui::SlotDrop{fromKind, 0, toKind, 0}.MessageName()] = std::move(handler);
}

void DragAndDropHandlers::RegisterClear(const std::string& kind, ClearHandler handler) {
    clears_[ui::SlotClear{kind, 0}.MessageName()] = std::move(handler);
}

bool DragAndDropHandlers::HasHandler(const std::string& messageName) const {
    return drops_.count(messageName) != 0 || clears_.count(messageName) != 0;
}

bool DragAndDropHandlers::Dispatch(const ui::SlotDrop& drop, const HudFrame& frame) const {
    auto it = drops_.find(drop.MessageName());
    // Handlers dereference frame.local unchecked, so this test has to come before the call.
    if (!frame.local || it == drops_.end()) return false;
    it->second(frame, drop.fromIndex, drop.toIndex);
    return true;
}

bool DragAndDropHandlers::Dispatch(const ui::SlotClear& clear, const HudFrame& frame) const {
    auto it = clears_.find(clear.MessageName());
    if (!frame.local || it == clears_.end()) return false;
    it->second(frame, clear.index);
    return true;
}

void DragAndDropHandlers::Connect(ui::UiContext& ui, const HudFrame& frame) const {
    // The result is dropped, so a drop between kinds without a handler passes silently.
    ui.onSlotDrop = [this, &frame](const ui::SlotDrop& drop) { Dispatch(drop, frame); };
    ui.onSlotClear = [this, &frame](const ui::SlotClear& clear) { Dispatch(clear, frame); };
}

namespace {

// Skillbar's operator[] uses at(), which throws outside the array, so handlers ask here first: 0
// and 9 pass, -1 and 10 do not.
bool ValidEntry(int32_t index) { return index >= 0 && index < Skillbar::kSize; }

// The name of the item in a slot that holds one; empty otherwise (or when its definition is gone).
std::string ItemNameIn(const SyncList<ItemSlot>& slots, int32_t index) {
    if (!slots.ValidIndex(index) || slots[index].amount <= 0) return {};
    const auto* items = ScriptableItem::dict();
    return items && items->Find(slots[index].item.hash) ? slots[index].item.name() : std::string();
}

void NameItemOnEntry(LocalPlayer& local, const SyncList<ItemSlot>& slots, int32_t slotIndex, int32_t entry) {
    if (!ValidEntry(entry)) return;
    // An empty name leaves the entry as it was; a failed drop does not clear it.
    if (std::string name = ItemNameIn(slots, slotIndex); !name.empty()) local.skillbar()[entry].reference = name;
}

}  // namespace

void RegisterSkillbarDragAndDrop(DragAndDropHandlers& handlers) {
    using namespace slot_kinds;
    handlers.RegisterDrop(kSkills, kSkillbar, [](const HudFrame& frame, int32_t skillIndex, int32_t entry) {
        LocalPlayer& local = *frame.local;
        const Player& player = local.player();
        if (!ValidEntry(entry) || !player.skills.ValidIndex(skillIndex)) return;
        const Skill& skill = player.skills[skillIndex];
        if (Player::IsKnownSkill(skill)) local.skillbar()[entry].reference = skill.name();
    });
    handlers.RegisterDrop(kInventory, kSkillbar, [](const HudFrame& frame, int32_t slot, int32_t entry) {
        NameItemOnEntry(*frame.local, frame.player()->inventory, slot, entry);
    });
    handlers.RegisterDrop(kEquipment, kSkillbar, [](const HudFrame& frame, int32_t slot, int32_t entry) {
        NameItemOnEntry(*frame.local, frame.player()->equipment, slot, entry);
    });
    handlers.RegisterDrop(kSkillbar, kSkillbar, [](const HudFrame& frame, int32_t from, int32_t to) {
        if (!ValidEntry(from) || !ValidEntry(to)) return;
        Skillbar& bar = frame.local->skillbar();
        // Keys stay with their positions: if entry 0 holds a skill and entry 3 is empty, the skill
        // moves to entry 3 and is then triggered by entry 3's key.
        std::swap(bar[from].reference, bar[to].reference);
    });
    handlers.RegisterClear(kSkillbar, [](const HudFrame& frame, int32_t entry) {
        if (ValidEntry(entry)) frame.local->skillbar()[entry].reference.clear();
    });
}

}  // namespace dm
