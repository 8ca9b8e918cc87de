#pragma once
// Slots show one item, skill or buff each: an icon, an amount, a label, a cooldown. They are the drag
// sources and drop targets of the interface. A drag from one slot dropped on another is reported to
// UiContext::onSlotDrop with the kinds and indices of both; a drag dropped where there is no interface
// at all is reported to onSlotClear with the kind and index of the dragged slot. Dropped on anything else
// (a slot that takes no drops, a panel's background), nothing is reported. The game dispatches these by
// the composed names SlotDrop::MessageName() and SlotClear::MessageName().
//
// A slot's index is its name read as a number ("3" is 3; anything else is 0); a SlotList names its slots
// by their position. Its kind is its own `slotKind` or else its list's.
#include <functional>
#include <string>

#include "engine/ui/input_state.h"
#include "engine/ui/widget.h"

namespace dm::ui {

class Slot : public Widget {
public:
    explicit Slot(std::string name = {});
    WidgetType Type() const override { return WidgetType::Slot; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<Slot>(*this); }

    const std::string& Kind() const;
    int32_t Index() const { return NameAsIndex(); }
    // Clears what the slot shows (icon, texts, cooldown, tooltip); keeps its settings.
    void ClearContents();

    std::string slotKind;  // empty: the kind of the SlotList it is in
    std::string icon;      // empty: an empty slot
    Color iconTint = Color::White();
    std::string amountText;  // bottom right
    std::string labelText;   // top left: a hot key, an upgrade level
    float cooldown = 0;      // fraction of the cooldown still to run, 0 for none
    std::string cooldownText;
    bool draggable = true;
    bool droppable = true;
    PointerButton dragButton = PointerButton::Left;  // only drags with this button count
    std::function<void()> onClick;
};

// A grid of slots that follows its data: SetCount(n) balances it to n copies of `prototype` named "0" to
// "n-1". It lets the pointer through between its slots.
class SlotList : public Widget {
public:
    explicit SlotList(std::string name = {}, std::string slotKind = {}, Vector2 slotSize = {48, 48}, int columns = 5,
                      float spacing = 4);
    WidgetType Type() const override { return WidgetType::SlotList; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<SlotList>(*this); }

    void SetCount(size_t count);
    size_t Count() const { return ChildCount(); }
    // Slot `index`; throws std::out_of_range when there is none.
    Slot& At(size_t index) const;

    std::string slotKind;
    Slot prototype;
};

struct SlotDrop {
    std::string fromKind;
    int32_t fromIndex = 0;
    std::string toKind;
    int32_t toIndex = 0;
    // "OnDragAndDrop_" + fromKind + "_" + toKind
    std::string MessageName() const;
    bool operator==(const SlotDrop&) const = default;
};

struct SlotClear {
    std::string kind;
    int32_t index = 0;
    // "OnDragAndClear_" + kind
    std::string MessageName() const;
    bool operator==(const SlotClear&) const = default;
};

}  // namespace dm::ui
