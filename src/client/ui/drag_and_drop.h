#pragma once
// Where a drag between slots goes: the interface reports a drop of one slot on another, or a slot
// dragged out onto the world (engine/ui/slots.h), and this sends it to the local player as a message
// named after the two slot kinds, "OnDragAndDrop_<from>_<to>" with both indices or "OnDragAndClear_<kind>"
// with the dragged slot's index. Each feature registers the handlers of its slot kinds at start-up; a
// message without a handler, or with no local player, changes nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/ui/slots.h"
#include "engine/ui/ui_context.h"

namespace dm {

class LocalPlayer;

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
    using DropHandler = std::function<void(LocalPlayer&, int32_t fromIndex, int32_t toIndex)>;
    using ClearHandler = std::function<void(LocalPlayer&, int32_t index)>;

    // "OnDragAndDrop_<from>_<to>" and "OnDragAndClear_<kind>"; registering a name again replaces its handler.
    void RegisterDrop(const std::string& fromKind, const std::string& toKind, DropHandler handler);
    void RegisterClear(const std::string& kind, ClearHandler handler);
    bool HasHandler(const std::string& messageName) const;

    // Runs the message's handler on `local`; false when there is no local player or no handler.
    bool Dispatch(const ui::SlotDrop& drop, LocalPlayer* local) const;
    bool Dispatch(const ui::SlotClear& clear, LocalPlayer* local) const;

    // Routes the context's drops and clears here, to whatever `localPlayer` returns at the time. This
    // object must outlive the context's use of them.
    void Connect(ui::UiContext& ui, std::function<LocalPlayer*()> localPlayer) const;

private:
    std::map<std::string, DropHandler, std::less<>> drops_;
    std::map<std::string, ClearHandler, std::less<>> clears_;
};

// The skillbar's own handlers, which change only the client's bar: a skill, an inventory item or an
// equipment item dropped on an entry names it there, two entries swap, and an entry dragged onto the
// world is emptied.
void RegisterSkillbarDragAndDrop(DragAndDropHandlers& handlers);

}  // namespace dm
