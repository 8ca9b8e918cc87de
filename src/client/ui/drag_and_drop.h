#pragma once
// Where a drag between slots goes: the interface reports a drop of one slot on another, or a slot
// dragged out onto the world (engine/ui/slots.h), and this hands it, with the HUD's frame, to the handler
// named after the two slot kinds, "OnDragAndDrop_<from>_<to>" with both indices or "OnDragAndClear_<kind>"
// with the dragged slot's index. Each feature registers the handlers of its slot kinds at start-up; a
// message without a handler, or with no local player, changes nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "client/ui/hud_frame.h"
#include "engine/ui/slots.h"
#include "engine/ui/ui_context.h"

namespace dm {

// The slot kinds (a slot's tag) the handlers are named after.
namespace slot_kinds {
inline constexpr const char* kSkillbar = "SkillbarSlot";
inline constexpr const char* kSkills = "SkillsSlot";
inline constexpr const char* kInventory = "InventorySlot";
inline constexpr const char* kEquipment = "EquipmentSlot";
inline constexpr const char* kTrash = "TrashSlot";
inline constexpr const char* kStorage = "StorageSlot";
inline constexpr const char* kUpgrade = "UpgradeSlot";
inline constexpr const char* kNpcSell = "NpcSellSlot";
inline constexpr const char* kNpcRevive = "NpcReviveSlot";
inline constexpr const char* kTrading = "TradingSlot";
inline constexpr const char* kCraftingIngredient = "CraftingIngredientSlot";
}  // namespace slot_kinds

class DragAndDropHandlers {
public:
    // The frame always has a local player.
    using DropHandler = std::function<void(const HudFrame&, int32_t fromIndex, int32_t toIndex)>;
    using ClearHandler = std::function<void(const HudFrame&, int32_t index)>;

    // "OnDragAndDrop_<from>_<to>" and "OnDragAndClear_<kind>"; registering a name again replaces its handler.
    void RegisterDrop(const std::string& fromKind, const std::string& toKind, DropHandler handler);
    void RegisterClear(const std::string& kind, ClearHandler handler);
    bool HasHandler(const std::string& messageName) const;

    // Runs the message's handler with `frame`; false when it has no local player or there is no handler.
    bool Dispatch(const ui::SlotDrop& drop, const HudFrame& frame) const;
    bool Dispatch(const ui::SlotClear& clear, const HudFrame& frame) const;

    // Routes the context's drops and clears here, with `frame` as it is at the time. This object and
    // `frame` must outlive the context's use of them.
    void Connect(ui::UiContext& ui, const HudFrame& frame) const;

private:
    std::map<std::string, DropHandler, std::less<>> drops_;
    std::map<std::string, ClearHandler, std::less<>> clears_;
};

// The skillbar's own handlers, which change only the client's bar: a skill, an inventory item or an
// equipment item dropped on an entry names it there, two entries swap, and an entry dragged onto the
// world is emptied.
void RegisterSkillbarDragAndDrop(DragAndDropHandlers& handlers);

}  // namespace dm
