#pragma once
// The interface of one screen: the widget tree, the screen size, the pointer, keyboard focus, the
// tooltip clock and the drag in progress.
//
// Input reaches it in one of two ways, and a program uses one of them:
// - pointer calls (PointerMove, PointerDown, PointerUp, Wheel, Key, TypeText): the context finds the
//   widget under the pointer itself. Tests use these, with Click() and DragPointer() as shorthands.
// - reported interactions (Hover, Activate, BeginDrag, DropOn, EndDrag, MovePanel, ...): a front end that
//   does its own hit testing, such as the Dear ImGui renderer, says what the player did to which widget.
// The pointer calls are built on the reported interactions, so both obey the same rules: hidden widgets
// get nothing, widgets that are not interactable ignore clicks and edits, a drag reports a slot drop or
// a clear, a tooltip shows after the pointer rested 0.5 s over its widget.
//
// Callbacks of widgets run inside these calls. They may change the tree: Destroy() is always safe, and
// removing widgets is safe as long as the callback does not touch the removed ones afterwards.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/controls.h"
#include "engine/ui/input_state.h"
#include "engine/ui/panel.h"
#include "engine/ui/slots.h"
#include "engine/ui/visuals.h"
#include "engine/ui/widget.h"

namespace dm::ui {

struct TooltipView {
    bool visible = false;
    std::string text;
    Rect ownerRect;  // the widget it explains; the tooltip shows next to it
};

struct DragView {
    const Slot* source = nullptr;
    Vector2 pointer;  // where the dragged icon is drawn
    std::string icon;
    Color tint;
};

class UiContext {
public:
    static constexpr double kTooltipDelay = 0.5;  // seconds of rest before a tooltip shows
    static constexpr float kDragThreshold = 5;    // pixels the pointer moves with a button held before a drag starts

    explicit UiContext(Vector2 screenSize = {1280, 720});
    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;

    // The top of the tree: fills the screen, lets the pointer through. Panels and HUD parts go below it;
    // later children are drawn over earlier ones.
    Widget& Root() { return root_; }
    void SetScreenSize(Vector2 size);
    Vector2 ScreenSize() const { return screen_; }
    // Seconds of Update() so far.
    double Time() const { return time_; }

    // Once per frame, after the input and before drawing: advances the time and the tooltip, removes
    // destroyed widgets, keeps widgets inside the screen and ends a drag whose slot went away.
    void Update(double dt);
    // Recomputes every rectangle; the calls here do it themselves when they need it.
    void Layout();

    // --- pointer calls ----------------------------------------------------------------------------------
    void PointerMove(Vector2 position);
    void PointerMove(float x, float y) { PointerMove(Vector2(x, y)); }
    void PointerDown(PointerButton button = PointerButton::Left);
    void PointerUp(PointerButton button = PointerButton::Left);
    // Wheel steps, positive away from the player (scrolls up).
    void Wheel(float steps);
    // A key that went down, for the focused input field: Backspace, Return (submits and leaves the
    // field), Escape (leaves it) and Tab (the next field of its window; with `shift`, the one before).
    // Other keys do nothing here.
    void Key(KeyCode key, bool shift = false);
    // Moves the keyboard focus to the next usable input field of the focused field's window, in the
    // order the window holds them, from the last back to the first; `backwards` the other way.
    void FocusNextInput(bool backwards = false);
    // Typed text for the focused input field.
    void TypeText(std::string_view utf8);

    // Moves the pointer to the centre of the widget found by `path` and clicks there, so that whatever
    // covers it gets the click instead. False when there is no such widget or it is hidden.
    bool Click(std::string_view path, PointerButton button = PointerButton::Left);
    void ClickAt(Vector2 point, PointerButton button = PointerButton::Left);
    // Presses at `from`, moves to `to` in a few steps and releases there.
    void DragPointer(Vector2 from, Vector2 to, PointerButton button = PointerButton::Left);

    // --- queries -----------------------------------------------------------------------------------------
    Widget* FindByName(std::string_view path) { return root_.Find(path); }
    template <typename T>
    T* Find(std::string_view path) {
        return root_.FindAs<T>(path);
    }
    // The topmost visible widget at `point` that stops the pointer, or null (as of the last layout).
    Widget* HitTest(Vector2 point) const;
    // Whether the pointer is over the interface (so a click there is not meant for the world).
    bool IsPointerOverUi() const;
    // Whether `point` (a touch, say) is over the interface.
    bool IsOverUi(Vector2 point) const { return HitTest(point) != nullptr; }
    // True while a text input field has keyboard focus; key shortcuts of the game wait meanwhile.
    bool AnyInputActive() const { return FocusedInput() != nullptr; }
    InputField* FocusedInput() const;
    Widget* Hovered() const { return hovered_.Get(); }
    Vector2 Pointer() const { return pointer_; }
    TooltipView Tooltip() const;
    std::optional<DragView> Dragged() const;
    DropDown* OpenDropDown() const { return openDropDown_.As<DropDown>(); }

    // --- reported interactions -----------------------------------------------------------------------------
    // Where the pointer is, and whether the front end has something of its own under it (an open list).
    // From the first call on, Update() leaves the hovered widget to Hover().
    void ReportPointer(Vector2 position, bool frontEndOverUi);
    // The innermost widget under the pointer, or null. The widget and everything above it count as hovered.
    void Hover(Widget* widget);
    // A click on `widget` or the nearest clickable widget above it: a button runs onClick, a toggle
    // flips, a slot runs onClick, a drop-down opens or closes.
    void Activate(Widget& widget);
    // Starts dragging `slot` with `button`; false (and no drag) unless the slot is draggable with it.
    bool BeginDrag(Slot& slot, PointerButton button);
    // The drag in progress was released over `target`.
    void DropOn(Slot& target, PointerButton button);
    // The drag in progress ends where the pointer is: with no slot taking it and no interface under
    // the pointer, that is a clear.
    void EndDrag();
    void MovePanel(Panel& panel, Vector2 delta);
    void ClosePanel(Panel& panel);
    void SetSliderValue(Slider& slider, float value);
    void SetToggle(Toggle& toggle, bool on);
    // The field's new text as the player edited it; cut to the character limit.
    void EditText(InputField& field, std::string text);
    void Submit(InputField& field);
    void SelectOption(DropDown& dropDown, int index);
    // Gives keyboard focus to `field`, or takes it away with null.
    void Focus(InputField* field);
    // Raises the panel that `widget` belongs to above the other panels.
    void BringToFront(Widget& widget);
    void Scroll(ScrollView& view, float wheelSteps);
    void MoveJoystick(Joystick& joystick, Vector2 value);

    // Where slot drags end up; see slots.h.
    std::function<void(const SlotDrop&)> onSlotDrop;
    std::function<void(const SlotClear&)> onSlotClear;

private:
    enum class PressKind { Plain, Title, CloseBox, Slider, Joystick };
    struct Press {
        WidgetRef target;
        PointerButton button;
        Vector2 at;
        PressKind kind = PressKind::Plain;
        WidgetRef subject;  // the panel, slider or joystick being operated
        bool moved = false;
    };
    struct Drag {
        WidgetRef source;
        PointerButton button;
        bool droppedOnSlot = false;
    };

    void SetHoverChain(Widget* widget);
    void KeepInScreen(Widget& widget);
    void KeepTreeInScreen(Widget& widget);
    Rect ParentContent(const Widget& widget) const;

    Widget root_{"Root"};
    Vector2 screen_;
    double time_ = 0;
    Vector2 pointer_;
    bool frontEndReports_ = false;
    bool frontEndOverUi_ = false;

    WidgetRef hovered_;
    std::vector<WidgetRef> hoverChain_;
    WidgetRef tooltipOwner_;
    double tooltipSince_ = 0;
    bool tooltipShown_ = false;

    mutable WidgetRef focus_;  // dropped by the first query that finds the field hidden or disabled
    WidgetRef openDropDown_;
    std::optional<Press> press_;
    std::optional<Drag> drag_;
};

}  // namespace dm::ui
