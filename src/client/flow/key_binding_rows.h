#pragma once
// KeyBindingRows: the settings' list of key bindings, one row per action with its key on a button. A
// click on the button waits for the next key: a key that can be bound becomes the action's (and is
// stored), Escape gives up; "Defaults" puts every key back. While a row waits the keys are its own, so
// the key pressed does not also toggle a window.
#include <vector>

#include "client/flow/key_bindings.h"
#include "engine/ui/ui.h"

namespace dm {

class KeyBindingRows {
public:
    KeyBindingRows(ui::Widget& parent, KeyBindings& bindings);

    // Every frame before the HUD reads the keys: a waiting row takes the key that went down.
    void Update(const ui::InputState& input);
    // Whether a row waits for a key (the HUD's hot keys wait meanwhile).
    bool Waiting() const { return waiting_ >= 0; }
    void StopWaiting() { waiting_ = -1; }

    ui::Widget& list;
    ui::Button& defaultsButton;

private:
    void Refresh();

    KeyBindings& bindings_;
    std::vector<ui::Button*> buttons_;
    int waiting_ = -1;
};

}  // namespace dm
