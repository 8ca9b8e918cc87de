/*
 * Builds one row per binding and lets a click on a row's button catch the next key. `waiting_`
 * holds the index of the row that waits, or -1, and the click handlers and Update share it. Update
 * passes the caught key to KeyBindings, which may change another row's key too, so all the button
 * texts are written again every frame.
 */
#include "client/flow/key_binding_rows.h"

#include <string>

namespace dm {

namespace {
constexpr float kRowWidth = 230, kRowHeight = 24;

ui::Widget& List(ui::Widget& parent) {
    auto& list = parent.Add<ui::Widget>("KeyBindings");
    list.layout = ui::Layout::Vertical;
    list.spacing = 3;
    list.fitContent = true;
    list.size = {kRowWidth, 0};
    list.Add<ui::Text>("KeysLabel", "Keys").size = {kRowWidth, 20};
    return list;
}
}  // namespace

// Rows are made once from the bindings present now, so actions must be added to `bindings`
// beforehand. `buttons_` keeps the same order, which lets one index serve both.
KeyBindingRows::KeyBindingRows(ui::Widget& parent, KeyBindings& bindings)
    : list(List(parent)), defaultsButton(list.Add<ui::Button>("Defaults", "Defaults")), bindings_(bindings) {
    for (size_t i = 0; i < bindings_.bindings().size(); ++i) {
        const KeyBindings::Binding& b = bindings_.bindings()[i];
        auto& row = list.Add<ui::Widget>(b.action);
        row.size = {kRowWidth, kRowHeight};
        auto& label = row.Add<ui::Text>("Label", b.label);
        label.SetAnchor(ui::Anchor::Left);
        label.size = {130, kRowHeight};
        auto& button = row.Add<ui::Button>("Key");
        button.SetAnchor(ui::Anchor::Right);
        button.size = {96, kRowHeight};
        // A second click on the waiting row cancels it, and a click on another row moves the wait
        // there.
        button.onClick = [this, i] { waiting_ = waiting_ == int(i) ? -1 : int(i); };
        buttons_.push_back(&button);
    }
    defaultsButton.size = {96, kRowHeight};
    defaultsButton.onClick = [this] {
        waiting_ = -1;
        bindings_.ResetAll();
    };
    defaultsButton.MoveToFront();  // below the rows
    Refresh();
}

void KeyBindingRows::Update(const ui::InputState& input) {
    // Closing the settings ends the wait; otherwise a hidden row would take a key meant for the
    // game.
    if (!list.VisibleInHierarchy()) waiting_ = -1;
    if (waiting_ >= 0 && input.KeyDown(ui::KeyCode::Escape)) waiting_ = -1;
    if (waiting_ >= 0)
        for (size_t k = 1; k < size_t(ui::KeyCode::Count); ++k) {
            const auto key = ui::KeyCode(k);
            // A key that cannot be bound is passed over and the row goes on waiting.
            if (!input.KeyDown(key) || !KeyBindings::Bindable(key)) continue;
            bindings_.Bind(bindings_.bindings()[size_t(waiting_)].action, key);
            waiting_ = -1;
            break;
        }
    Refresh();
}

void KeyBindingRows::Refresh() {
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->text = int(i) == waiting_ ? std::string("Press a key") : std::string(ui::KeyName(*bindings_.bindings()[i].key));
}

}  // namespace dm
