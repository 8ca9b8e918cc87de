// Constructors and small operations of the concrete widgets.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/ui/controls.h"
#include "engine/ui/dialogs.h"
#include "engine/ui/panel.h"
#include "engine/ui/slots.h"
#include "engine/ui/utf8_text.h"
#include "engine/ui/visuals.h"

namespace dm::ui {

Text::Text(std::string name, std::string text_) : Widget(std::move(name)), text(std::move(text_)) { size = {160, 20}; }

Image::Image(std::string name, std::string icon_) : Widget(std::move(name)), icon(std::move(icon_)) {
    size = {32, 32};
    blocksPointer = true;
}

Bar::Bar(std::string name) : Widget(std::move(name)) {
    size = {200, 18};
    color = Color::Gray(0.1f, 0.8f);
    blocksPointer = true;
}

Button::Button(std::string name, std::string text_) : Widget(std::move(name)), text(std::move(text_)) {
    size = {120, 28};
    color = Color::Hex(0x34495EFF);
    blocksPointer = true;
}

Toggle::Toggle(std::string name, std::string text_, bool on_)
    : Widget(std::move(name)), text(std::move(text_)), on(on_) {
    size = {160, 24};
    color = Color::Hex(0x34495EFF);
    blocksPointer = true;
}

// Stores the new state before calling onChange, so the handler reads the current `on`; a handler
// that sets the same value again ends at the first check.
void Toggle::SetOn(bool value, bool notify) {
    if (on == value) return;
    on = value;
    if (notify && onChange) onChange(on);
}

Slider::Slider(std::string name, float min_, float max_, float value_)
    : Widget(std::move(name)), min(min_), max(max_), value(value_) {
    size = {160, 20};
    color = Color::Hex(0x34495EFF);
    blocksPointer = true;
}

// NaN and infinities are dropped. The bounds are ordered first because std::clamp requires low <=
// high, and a slider may run from a larger min to a smaller max. The comparison comes last, so a
// drag that rounds to the current step stays silent: with wholeNumbers, 3.2 on a slider at 3
// changes nothing.
void Slider::SetValue(float v, bool notify) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, std::min(min, max), std::max(min, max));
    if (wholeNumbers) v = std::round(v);
    if (v == value) return;
    value = v;
    if (notify && onChange) onChange(value);
}

// A reversed range works too: min 10, max 0, value 7.5 gives -2.5 / -10 = 0.25. An empty range
// gives 0 instead of a division by zero. The constructor stores its value unclamped, hence the
// clamp here.
float Slider::Fraction() const { return max == min ? 0.0f : std::clamp((value - min) / (max - min), 0.0f, 1.0f); }

InputField::InputField(std::string name) : Widget(std::move(name)) {
    size = {200, 26};
    color = Color::Gray(0.32f, 0.95f);  // lighter than the panels it stands on, so that the field shows
    blocksPointer = true;
}

std::string InputField::DisplayText() const { return password ? std::string(CodePointCount(text), '*') : text; }

DropDown::DropDown(std::string name) : Widget(std::move(name)) {
    size = {200, 26};
    color = Color::Hex(0x34495EFF);
    blocksPointer = true;
}

// -1 is valid and means no selection; other indexes out of range are ignored, not clamped. The
// cast to int matters, since comparing -1 with an unsigned size would turn it into a huge number.
void DropDown::SetSelected(int index, bool notify) {
    if (index < -1 || index >= int(options.size()) || index == selected) return;
    selected = index;
    if (notify && onChange) onChange(selected);
}

// Checks the index again, because `options` may have become shorter since SetSelected accepted it.
std::string DropDown::SelectedText() const {
    return selected >= 0 && selected < int(options.size()) ? options[size_t(selected)] : std::string();
}

// Rows hang below the closed box, each as high as the box: with y 100 and height 26, option 0
// starts at 126 and option 2 at 178.
Rect DropDown::OptionRect(int index) const {
    const Rect& r = ScreenRect();
    return {r.x, r.y + r.h * float(index + 1), r.w, r.h};
}

Joystick::Joystick(std::string name) : Widget(std::move(name)) {
    size = {140, 140};
    color = Color::Gray(0.2f, 0.5f);
    blocksPointer = true;
}

// Screen y grows downward, so y is negated to make a push upward positive. With a 140 x 140 stick
// the radius is 70, and a point 35 pixels right of the centre gives (0.5, 0). A stick without area
// gives zero rather than dividing by it.
Vector2 Joystick::ValueAt(Vector2 screenPoint) const {
    const Rect& r = ScreenRect();
    const float radius = std::min(r.w, r.h) * 0.5f;
    if (radius <= 0) return {};
    const Vector2 d = screenPoint - r.Center();
    return Vector2(d.x / radius, -d.y / radius).ClampedToUnit();
}

Panel::Panel(std::string name, std::string title_) : Widget(std::move(name)), title(std::move(title_)) {
    size = {320, 240};
    color = Color::Gray(0.12f);  // opaque: the text of a window behind never shows through
    blocksPointer = true;
    keepInScreen = true;
}

// The bar is cut to the panel's height, so a panel lower than its title bar gets a content height
// of 0, not a negative one.
Rect Panel::ContentRect() const {
    const Rect& r = ScreenRect();
    const float bar = std::min(titleHeight, r.h);
    return {r.x, r.y + bar, r.w, r.h - bar};
}

Rect Panel::TitleBarRect() const {
    const Rect& r = ScreenRect();
    return {r.x, r.y, r.w, std::min(titleHeight, r.h)};
}

// A square as wide as the bar is high, at its right end: a 24 pixel bar on a 320 wide panel puts
// it 296 from the left.
Rect Panel::CloseBoxRect() const {
    if (!closable || titleHeight <= 0) return {};
    const Rect bar = TitleBarRect();
    return {bar.x + bar.w - bar.h, bar.y, bar.h, bar.h};
}

// onClose runs before closeAction is read, so the callback still finds the panel in place and may
// choose what happens to it.
void Panel::Close() {
    if (onClose) onClose();
    switch (closeAction) {
        case CloseAction::DoNothing:
            break;
        case CloseAction::Hide:
            visible = false;
            break;
        case CloseAction::Destroy:
            Destroy();
            break;
    }
}

ScrollView::ScrollView(std::string name) : Widget(std::move(name)) {
    size = {240, 200};
    clipsChildren = true;
    color = Color::Clear();
}

// Shifting the origin up by `scroll` is what moves the content; ContentHeight measures from this
// same shifted top.
Rect ScrollView::ContentRect() const {
    const Rect& r = ScreenRect();
    return {r.x, r.y - scroll, r.w, r.h};
}

// Child rectangles already include the scroll offset, so measuring from the shifted top cancels
// it: view at y 100, scroll 30 and lowest child edge at 370 give 370 - 70 = 300, plus padding.
// Hidden children don't count.
float ScrollView::ContentHeight() const {
    const float top = ScreenRect().y - scroll;
    float bottom = top;
    for (const auto& c : Children())
        if (c->visible) bottom = std::max(bottom, c->ScreenRect().y + c->ScreenRect().h);
    return bottom - top + padding;
}

float ScrollView::MaxScroll() const { return std::max(0.0f, ContentHeight() - ScreenRect().h); }

// The limit is computed afresh on each call, so even ScrollBy(0) pulls the view back after the
// content has shrunk.
void ScrollView::ScrollBy(float pixels) { scroll = std::clamp(scroll + pixels, 0.0f, MaxScroll()); }

Slot::Slot(std::string name) : Widget(std::move(name)) {
    size = {48, 48};
    color = Color::Gray(0.2f, 0.9f);
    hoverColor = Color::Gray(0.3f, 0.95f);
    blocksPointer = true;
}

// The slot's own kind wins over that of its list. The reference points into the slot or its
// parent, so it must not outlive them.
const std::string& Slot::Kind() const {
    auto* list = dynamic_cast<const SlotList*>(Parent());
    return slotKind.empty() && list ? list->slotKind : slotKind;
}

void Slot::ClearContents() {
    icon.clear();
    iconTint = Color::White();
    amountText.clear();
    labelText.clear();
    cooldown = 0;
    cooldownText.clear();
    tooltip.clear();
}

SlotList::SlotList(std::string name, std::string slotKind_, Vector2 slotSize, int columns_, float spacing_)
    : Widget(std::move(name)), slotKind(std::move(slotKind_)) {
    layout = Layout::Grid;
    columns = columns_;
    spacing = spacing_;
    fitContent = true;
    prototype.size = slotSize;
}

// Renames all children, not just new ones, so that each name equals the child's current index.
void SlotList::SetCount(size_t count) {
    BalanceChildren(*this, count, prototype);
    for (size_t i = 0; i < ChildCount(); ++i) Child(i).SetName(std::to_string(i));
}

Slot& SlotList::At(size_t index) const {
    auto* slot = dynamic_cast<Slot*>(&Child(index));
    if (!slot) throw std::out_of_range("child " + std::to_string(index) + " of " + Name() + " is no slot");
    return *slot;
}

std::string SlotDrop::MessageName() const { return "OnDragAndDrop_" + fromKind + "_" + toKind; }
std::string SlotClear::MessageName() const { return "OnDragAndClear_" + kind; }

namespace {

// `name` becomes both the widget's name, by which the dialogs find the button again, and its
// caption.
Button& DialogButton(Panel& dialog, const char* name, Anchor at, float x) {
    auto& b = dialog.Add<Button>(name, name);
    b.size = {100, 28};
    b.SetAnchor(at);
    b.position = {x, -12};
    return b;
}

Text& DialogMessage(Panel& dialog) {
    auto& t = dialog.Add<Text>("Message");
    t.position = {12, 8};
    t.size = {356, 100};
    t.wrap = true;
    return t;
}

void SetUpDialog(Panel& dialog) {
    dialog.size = {380, 180};
    dialog.SetAnchor(Anchor::Center);
    dialog.closable = false;
    dialog.visible = false;
}

}  // namespace

Popup::Popup(std::string name) : Panel(std::move(name)) {
    SetUpDialog(*this);
    DialogMessage(*this);
    DialogButton(*this, "OK", Anchor::Bottom, 0).onClick = [this] { Hide(); };
}

// A message arriving while the popup is open is appended, so the earlier one isn't lost: "A" then
// "B" reads "A;\nB". `visible` must therefore be tested before it is set.
void Popup::Show(const std::string& message) {
    Text& text = Message();
    text.text = visible ? text.text + ";\n" + message : message;
    visible = true;
    MoveToFront();
}

Text& Popup::Message() { return *FindAs<Text>("Message"); }
Button& Popup::CloseButton() { return *FindAs<Button>("OK"); }

Confirmation::Confirmation(std::string name) : Panel(std::move(name)) {
    SetUpDialog(*this);
    DialogMessage(*this);
    DialogButton(*this, "Yes", Anchor::Bottom, -60);
    DialogButton(*this, "No", Anchor::Bottom, 60);
}

// Replaces the text and both handlers, so the buttons answer only the latest question. The dialog
// is hidden before the callback runs, and either callback may be empty.
void Confirmation::Show(const std::string& message, std::function<void()> onConfirm, std::function<void()> onCancel) {
    Message().text = message;
    ConfirmButton().onClick = [this, onConfirm = std::move(onConfirm)] {
        Hide();
        if (onConfirm) onConfirm();
    };
    CancelButton().onClick = [this, onCancel = std::move(onCancel)] {
        Hide();
        if (onCancel) onCancel();
    };
    visible = true;
    MoveToFront();
}

Text& Confirmation::Message() { return *FindAs<Text>("Message"); }
Button& Confirmation::ConfirmButton() { return *FindAs<Button>("Yes"); }
Button& Confirmation::CancelButton() { return *FindAs<Button>("No"); }

}  // namespace dm::ui
