/*
 * Turns pointer, wheel, key and text input into changes of the widget tree under root_ and into
 * widget callbacks. Raw pointer calls lay the tree out, hit-test it and carry a press from down to
 * up in press_; a front end can instead report finished interactions. The raw calls end in the
 * same interaction methods as the reports, so both pass the same checks. Hover, focus, the open
 * drop-down and the drag outlive a call as references that are resolved and tested again before
 * use. Update sweeps destroyed widgets and lays out first, then drops state whose widget is gone
 * or hidden.
 */
#include "engine/ui/ui_context.h"

#include <algorithm>

#include "engine/ui/utf8_text.h"

namespace dm::ui {

namespace {

// A nanosecond of slack, so that frame times adding up to the delay count as having reached it.
constexpr double kTimeSlack = 1e-9;

// The search starts at w itself and accepts null, so a hit test's result can be passed in
// unchecked.
template <typename T>
T* Nearest(Widget* w) {
    for (; w; w = w->Parent())
        if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
}

bool IsClickable(const Widget& w) {
    switch (w.Type()) {
        case WidgetType::Button:
        case WidgetType::Toggle:
        case WidgetType::Slot:
        case WidgetType::DropDown:
            return true;
        default:
            return false;
    }
}

// Lets a press on a label inside a button count for the button.
Widget* Clickable(Widget* w) {
    for (; w; w = w->Parent())
        if (IsClickable(*w)) return w;
    return nullptr;
}

bool Usable(const Widget& w) { return w.VisibleInHierarchy() && w.InteractableInHierarchy(); }

// Children are tried last to first and before their parent, so the deepest widget of the latest
// sibling wins. A widget with blocksPointer off can still have its children hit. Interactability
// is not asked: a disabled widget still covers what lies behind it.
Widget* HitTestIn(const Widget& w, Vector2 p) {
    if (!w.visible || w.PendingDestroy()) return nullptr;
    const bool inside = w.ScreenRect().Contains(p);
    // Without clipping the search goes on, because a child may reach outside its parent's
    // rectangle.
    if (w.clipsChildren && !inside) return nullptr;
    const auto& children = w.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Widget* hit = HitTestIn(**it, p)) return hit;
    return w.blocksPointer && inside ? const_cast<Widget*>(&w) : nullptr;
}

// Like Mathf.Clamp: with lo above hi, values below lo become lo and the rest hi.
float ClampLowFirst(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

template <typename Fn, typename... Args>
void Call(const Fn& fn, Args&&... args) {
    // A copy, so that a callback may replace or destroy its own holder while it runs.
    if (auto copy = fn) copy(std::forward<Args>(args)...);
}

}  // namespace

// Laying out here gives the root its rectangle before the first Update.
UiContext::UiContext(Vector2 screenSize) : screen_(screenSize) {
    root_.fillParent = true;
    Layout();
}

void UiContext::SetScreenSize(Vector2 size) {
    screen_ = size;
    Layout();
}

void UiContext::Layout() { root_.LayoutTree({0, 0, screen_.x, screen_.y}); }

void UiContext::Update(double dt) {
    // A negative dt counts as zero, so the tooltip clock never runs backwards.
    time_ += std::max(dt, 0.0);
    // The sweep comes before the layout and the checks below, so that they work on a tree without
    // the destroyed widgets.
    root_.SweepDestroyed();
    Layout();
    KeepTreeInScreen(root_);

    // The drag is dropped without EndDrag, so a source that vanishes in mid-drag reports no
    // onSlotClear.
    if (drag_) {
        Widget* source = drag_->source.Get();
        if (!source || !source->VisibleInHierarchy()) drag_.reset();  // its dragged icon goes with it
    }
    if (Widget* f = focus_.Get(); f && !Usable(*f)) focus_.Reset();
    if (Widget* d = openDropDown_.Get(); !d || !Usable(*d)) openDropDown_.Reset();

    // With raw input the hover is tested again on each update, since widgets can move under a
    // resting pointer. A front end reports hover itself, so here it is only cleared when its
    // widget is hidden.
    if (!frontEndReports_) {
        Hover(HitTest(pointer_));
    } else if (Widget* h = hovered_.Get(); h && !h->VisibleInHierarchy()) {
        Hover(nullptr);
    }

    if (Widget* owner = tooltipOwner_.Get();
        owner && !tooltipShown_ && time_ - tooltipSince_ + kTimeSlack >= kTooltipDelay)
        tooltipShown_ = true;
}

// --- pointer calls ---------------------------------------------------------------------------------------

void UiContext::PointerMove(Vector2 position) {
    Layout();
    const Vector2 delta = position - pointer_;
    pointer_ = position;
    // A raw move takes the pointer back from the front end until the next ReportPointer.
    frontEndReports_ = false;
    if (press_) {
        Press& press = *press_;
        // The distance is measured from where the press began, not from the last move, so many
        // small moves add up to a drag.
        if (!press.moved && (position - press.at).Magnitude() >= kDragThreshold) {
            press.moved = true;
            if (press.kind == PressKind::Title) {
                // The first step covers the whole way from the press, later ones only their delta,
                // which keeps the grabbed point under the pointer. Pressed at x 100, with the
                // threshold crossed at 106, the panel moves 6; a move to 110 adds 4, 10 in all.
                if (auto* panel = press.subject.As<Panel>()) MovePanel(*panel, position - press.at);
            } else if (press.kind == PressKind::Plain) {
                if (Slot* slot = Nearest<Slot>(press.target.Get())) BeginDrag(*slot, press.button);
            }
        } else if (press.moved && press.kind == PressKind::Title) {
            if (auto* panel = press.subject.As<Panel>()) MovePanel(*panel, delta);
        }
        if (press.kind == PressKind::Slider)
            if (auto* slider = press.subject.As<Slider>()) {
                const Rect& r = slider->ScreenRect();
                // Past either end the value stays at that end, and a slider without width gives
                // its minimum. For a range of 0 to 10 drawn from x 100 with width 200, a pointer
                // at 150 gives f = 0.25 and the value 2.5.
                const float f = r.w > 0 ? std::clamp((position.x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
                SetSliderValue(*slider, slider->min + f * (slider->max - slider->min));
            }
        if (press.kind == PressKind::Joystick)
            if (auto* stick = press.subject.As<Joystick>()) MoveJoystick(*stick, stick->ValueAt(position));
    }
    Hover(HitTest(position));
}

void UiContext::PointerDown(PointerButton button) {
    Layout();
    if (press_) return;  // one button at a time
    Widget* target = HitTest(pointer_);

    if (DropDown* open = OpenDropDown()) {
        // Any press closes the list, even one that selects nothing. An option is chosen on the
        // press, and returning without a press_ makes the matching release do nothing.
        openDropDown_.Reset();
        for (int i = 0; i < int(open->options.size()); ++i)
            if (open->OptionRect(i).Contains(pointer_)) {
                if (button == PointerButton::Left) SelectOption(*open, i);
                return;
            }
        // No press is recorded here, or the release would activate the drop-down and open it
        // again.
        if (target && (target == open || target->IsDescendantOf(*open))) return;  // the click that closes it
    }

    // A press on nothing is recorded too, so other buttons stay ignored until this one is
    // released.
    press_ = Press{target, button, pointer_, PressKind::Plain, {}, false};
    if (!target) {
        Focus(nullptr);
        return;
    }
    BringToFront(*target);
    if (button != PointerButton::Left) return;  // only slot drags work with the other buttons
    // Null when no input field was pressed, which takes the focus away from the current one.
    Focus(Nearest<InputField>(target));

    Press& press = *press_;
    // Only a hit on the panel itself counts, so a child lying over the title bar keeps its own
    // press. The close box is tested first because it lies within the title bar.
    if (auto* panel = dynamic_cast<Panel*>(target)) {
        if (panel->CloseBoxRect().Contains(pointer_)) {
            press.kind = PressKind::CloseBox;
            press.subject = panel;
        } else if (panel->draggable && panel->TitleBarRect().Contains(pointer_)) {
            press.kind = PressKind::Title;
            press.subject = panel;
        }
    } else if (auto* slider = Nearest<Slider>(target)) {
        press.kind = PressKind::Slider;
        press.subject = slider;
        const Rect& r = slider->ScreenRect();
        const float f = r.w > 0 ? std::clamp((pointer_.x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
        SetSliderValue(*slider, slider->min + f * (slider->max - slider->min));
    } else if (auto* stick = Nearest<Joystick>(target)) {
        press.kind = PressKind::Joystick;
        press.subject = stick;
        MoveJoystick(*stick, stick->ValueAt(pointer_));
    }
}

void UiContext::PointerUp(PointerButton button) {
    Layout();
    if (!press_ || press_->button != button) return;
    // Copied and cleared before anything runs, so callbacks below find no press in progress.
    const Press press = *press_;
    press_.reset();
    Widget* target = HitTest(pointer_);

    if (drag_ && drag_->button == button) {
        // DropOn must precede EndDrag: it sets droppedOnSlot, which EndDrag reads to decide
        // whether the drag cleared the slot.
        if (Slot* to = Nearest<Slot>(target)) DropOn(*to, button);
        EndDrag();
        return;
    }
    if (press.kind == PressKind::Joystick) {
        if (auto* stick = press.subject.As<Joystick>()) MoveJoystick(*stick, {});
        return;
    }
    // A press that once passed the drag threshold is no click, even if the pointer came back.
    if (press.moved || button != PointerButton::Left) return;
    if (press.kind == PressKind::CloseBox) {
        auto* panel = press.subject.As<Panel>();
        if (panel && panel->CloseBoxRect().Contains(pointer_)) ClosePanel(*panel);
        return;
    }
    Widget* pressed = Clickable(press.target.Get());
    // Press and release must lead to the same clickable widget; going from a button's label to its
    // background still counts.
    if (pressed && pressed == Clickable(target)) Activate(*pressed);
}

void UiContext::Wheel(float steps) {
    Layout();
    // Only the innermost scroll view under the pointer takes the wheel; an outer one gets nothing
    // even when the inner is at its end.
    if (auto* view = Nearest<ScrollView>(HitTest(pointer_))) Scroll(*view, steps);
}

void UiContext::Key(KeyCode key, bool shift) {
    InputField* field = FocusedInput();
    if (!field) return;
    switch (key) {
        case KeyCode::Tab:
            FocusNextInput(shift);
            break;
        case KeyCode::Backspace: {
            std::string text = field->text;
            PopCodePoint(text);
            EditText(*field, std::move(text));
            break;
        }
        case KeyCode::Return:
            // Focus is cleared after onSubmit has run, so focus that the callback gives to another
            // field is cleared as well.
            Submit(*field);
            Focus(nullptr);
            break;
        case KeyCode::Escape:
            Focus(nullptr);
            break;
        default:
            break;
    }
}

void UiContext::TypeText(std::string_view utf8) {
    InputField* field = FocusedInput();
    if (!field) return;
    std::string typed;
    // Drops control characters but keeps the bytes of multi-byte UTF-8. The cast matters where
    // char is signed: 0xC3 would be -61 there and fail the first test.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) typed += c;
    if (!typed.empty()) EditText(*field, field->text + typed);
}

// True means the widget was found and visible, not that it took the click: whatever covers its
// centre gets it instead.
bool UiContext::Click(std::string_view path, PointerButton button) {
    Layout();
    Widget* w = FindByName(path);
    if (!w || !w->VisibleInHierarchy()) return false;
    ClickAt(w->ScreenRect().Center(), button);
    return true;
}

void UiContext::ClickAt(Vector2 point, PointerButton button) {
    PointerMove(point);
    PointerDown(button);
    PointerUp(button);
}

void UiContext::DragPointer(Vector2 from, Vector2 to, PointerButton button) {
    constexpr int kSteps = 4;
    PointerMove(from);
    PointerDown(button);
    // Moves in quarters of the way: from x 0 to 100 through 25, 50, 75 and 100.
    for (int i = 1; i <= kSteps; ++i) PointerMove(from + (to - from) * (float(i) / kSteps));
    PointerUp(button);
}

// --- queries ------------------------------------------------------------------------------------------------

Widget* UiContext::HitTest(Vector2 point) const {
    // The open list lies over the whole tree, and its options are not widgets, so they are tested
    // first and stand for their drop-down.
    if (DropDown* open = OpenDropDown())
        for (int i = 0; i < int(open->options.size()); ++i)
            if (open->OptionRect(i).Contains(point)) return open;
    return HitTestIn(root_, point);
}

bool UiContext::IsPointerOverUi() const { return (frontEndReports_ && frontEndOverUi_) || IsOverUi(pointer_); }

// Also forgets a focused field that can no longer be used, so it does not regain the keys when it
// becomes usable again.
InputField* UiContext::FocusedInput() const {
    auto* field = focus_.As<InputField>();
    if (field && Usable(*field)) return field;
    focus_.Reset();
    return nullptr;
}

TooltipView UiContext::Tooltip() const {
    const Widget* owner = tooltipOwner_.Get();
    if (!tooltipShown_ || !owner || owner->tooltip.empty() || !owner->VisibleInHierarchy()) return {};
    return {true, owner->tooltip, owner->ScreenRect()};
}

std::optional<DragView> UiContext::Dragged() const {
    if (!drag_) return std::nullopt;
    const auto* source = drag_->source.As<Slot>();
    if (!source) return std::nullopt;
    return DragView{source, pointer_, source->icon, source->iconTint};
}

// --- reported interactions ------------------------------------------------------------------------------------

void UiContext::ReportPointer(Vector2 position, bool frontEndOverUi) {
    pointer_ = position;
    frontEndReports_ = true;
    frontEndOverUi_ = frontEndOverUi;
}

void UiContext::Hover(Widget* widget) {
    if (widget && !widget->VisibleInHierarchy()) widget = nullptr;
    // The second test is for a hovered widget that is gone: its reference already reads null, yet
    // its ancestors in the chain are still marked as hovered.
    if (hovered_.Get() != widget || (!widget && !hoverChain_.empty())) SetHoverChain(widget);

    // The tooltip belongs to the nearest widget with a text; moving within it keeps its clock running.
    Widget* owner = widget;
    while (owner && owner->tooltip.empty()) owner = owner->Parent();
    if (tooltipOwner_.Get() != owner) {
        tooltipOwner_ = owner;
        tooltipSince_ = time_;
        tooltipShown_ = false;
    }
}

void UiContext::SetHoverChain(Widget* widget) {
    // Walks the stored chain rather than the parents of the old widget, which may no longer exist.
    for (auto& ref : hoverChain_)
        if (Widget* w = ref.Get()) w->hovered_ = false;
    hoverChain_.clear();
    hovered_ = widget;
    for (Widget* w = widget; w; w = w->Parent()) {
        w->hovered_ = true;
        hoverChain_.emplace_back(w);
    }
}

void UiContext::Activate(Widget& widget) {
    Widget* w = Clickable(&widget);
    // A disabled button swallows the click; it is not passed on to a clickable ancestor.
    if (!w || !Usable(*w)) return;
    switch (w->Type()) {
        case WidgetType::Button:
            Call(static_cast<Button*>(w)->onClick);
            break;
        case WidgetType::Toggle: {
            auto* toggle = static_cast<Toggle*>(w);
            toggle->SetOn(!toggle->on, true);
            break;
        }
        case WidgetType::Slot:
            if (drag_ && drag_->source == w) return;  // a slot being dragged takes no clicks
            Call(static_cast<Slot*>(w)->onClick);
            break;
        case WidgetType::DropDown:
            if (openDropDown_ == w) {
                openDropDown_.Reset();
            } else {
                openDropDown_ = w;
            }
            break;
        default:
            break;
    }
}

bool UiContext::BeginDrag(Slot& slot, PointerButton button) {
    if (drag_ || !slot.draggable || button != slot.dragButton || !slot.VisibleInHierarchy()) return false;
    drag_ = Drag{&slot, button, false};
    return true;
}

void UiContext::DropOn(Slot& target, PointerButton button) {
    if (!drag_ || !target.droppable || button != target.dragButton || !target.VisibleInHierarchy()) return;
    auto* source = drag_->source.As<Slot>();
    if (!source) return;
    // Set even when the slot is dropped on itself: nothing is reported then, neither a drop nor a
    // clear.
    if (source->draggable) drag_->droppedOnSlot = true;
    if (source != &target) Call(onSlotDrop, SlotDrop{source->Kind(), source->Index(), target.Kind(), target.Index()});
}

void UiContext::EndDrag() {
    if (!drag_) return;
    const Drag drag = *drag_;
    // Ended before onSlotClear runs, so the callback sees no drag and may begin a new one.
    drag_.reset();
    auto* source = drag.source.As<Slot>();
    if (!source || !source->draggable || drag.button != source->dragButton) return;
    if (!drag.droppedOnSlot && !IsPointerOverUi()) Call(onSlotClear, SlotClear{source->Kind(), source->Index()});
}

void UiContext::MovePanel(Panel& panel, Vector2 delta) {
    if (!panel.draggable || !panel.VisibleInHierarchy()) return;
    panel.position = panel.position + delta;
    // KeepInScreen reads the panel's screen rectangle, which is stale until this layout.
    Layout();
    if (panel.keepInScreen) KeepInScreen(panel);
}

void UiContext::ClosePanel(Panel& panel) {
    if (!panel.closable || !panel.VisibleInHierarchy()) return;
    panel.Close();
}

void UiContext::SetSliderValue(Slider& slider, float value) {
    if (Usable(slider)) slider.SetValue(value, true);
}

void UiContext::SetToggle(Toggle& toggle, bool on) {
    if (Usable(toggle)) toggle.SetOn(on, true);
}

void UiContext::EditText(InputField& field, std::string text) {
    if (!Usable(field)) return;
    // The limit is applied before the comparison, so typing "d" into a full "abc" with a limit of
    // 3 changes nothing and runs no onChange.
    if (field.characterLimit > 0) text = FirstCodePoints(text, size_t(field.characterLimit));
    if (text == field.text) return;
    field.text = std::move(text);
    Call(field.onChange, field.text);
}

void UiContext::Submit(InputField& field) {
    if (Usable(field)) Call(field.onSubmit, field.text);
}

void UiContext::SelectOption(DropDown& dropDown, int index) {
    if (!Usable(dropDown)) return;
    // Closed before the selection, so onChange already sees the list closed.
    if (openDropDown_ == &dropDown) openDropDown_.Reset();
    dropDown.SetSelected(index, true);
}

void UiContext::Focus(InputField* field) {
    if (field && !Usable(*field)) field = nullptr;
    focus_ = field;
}

namespace {

// Collects a parent before its children and siblings in order, which sets the Tab order.
void CollectInputs(Widget& w, std::vector<InputField*>& out) {
    if (auto* field = dynamic_cast<InputField*>(&w); field && Usable(*field)) out.push_back(field);
    for (const auto& child : w.Children()) CollectInputs(*child, out);
}

}  // namespace

void UiContext::FocusNextInput(bool backwards) {
    InputField* field = FocusedInput();
    if (!field) return;
    Widget* window = field;
    while (window->Parent() && window->Parent() != &root_) window = window->Parent();
    std::vector<InputField*> fields;
    CollectInputs(*window, fields);
    const auto at = std::find(fields.begin(), fields.end(), field);
    if (at == fields.end() || fields.size() < 2) return;
    const size_t i = size_t(at - fields.begin()), n = fields.size();
    // Wraps at both ends; adding n keeps the unsigned index from going below zero. With three
    // fields, backwards from 0 gives (0 + 2) % 3 = 2, and forwards from 2 gives 0.
    Focus(fields[backwards ? (i + n - 1) % n : (i + 1) % n]);
}

void UiContext::BringToFront(Widget& widget) {
    Widget* top = &widget;
    while (top->Parent() && top->Parent() != &root_) top = top->Parent();
    // Only panels directly under the root change their order; other top-level widgets stay where
    // they are.
    if (top->Parent() == &root_ && top->Type() == WidgetType::Panel) top->MoveToFront();
}

void UiContext::Scroll(ScrollView& view, float wheelSteps) {
    // One step of -1 with a wheelStep of 40 scrolls 40 pixels towards the end.
    if (view.VisibleInHierarchy()) view.ScrollBy(-wheelSteps * view.wheelStep);
}

void UiContext::MoveJoystick(Joystick& joystick, Vector2 value) {
    // Zero always passes, so a stick disabled while held can still return to its centre.
    if (Usable(joystick) || value == Vector2()) joystick.SetValue(value);
}

// --- keeping widgets on the screen ----------------------------------------------------------------------------

Rect UiContext::ParentContent(const Widget& widget) const {
    return widget.Parent() ? widget.Parent()->ContentRect() : Rect{0, 0, screen_.x, screen_.y};
}

void UiContext::KeepInScreen(Widget& widget) {
    const Rect& r = widget.ScreenRect();
    const float x = ClampLowFirst(r.x, 0, screen_.x - r.w);
    const float y = ClampLowFirst(r.y, 0, screen_.y - r.h);
    if (x == r.x && y == r.y) return;
    // The on-screen correction is added to the position: a panel 200 wide at x 650 on an 800 wide
    // screen may start at 600 at most, so it moves by -50.
    widget.position = widget.position + Vector2(x - r.x, y - r.y);
    widget.LayoutTree(ParentContent(widget));
}

void UiContext::KeepTreeInScreen(Widget& widget) {
    for (auto& child : widget.Children()) {
        if (!child->visible) continue;
        // Children placed by a layout or filling their parent go where the parent puts them.
        if (child->keepInScreen && widget.layout == Layout::None && !child->fillParent) KeepInScreen(*child);
        // Comes after the child itself was moved and laid out again, so its own children are
        // tested at their new places.
        KeepTreeInScreen(*child);
    }
}

}  // namespace dm::ui
