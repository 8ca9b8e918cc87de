#pragma once
// The two generic dialogs: a message window (connection errors, disconnect reasons) and a yes/no
// question. Both are panels centred on the screen, hidden until shown. Put one of each under the root
// and keep a reference; they are not meant to be cloned.
#include <functional>
#include <string>

#include "engine/ui/controls.h"
#include "engine/ui/panel.h"
#include "engine/ui/visuals.h"

namespace dm::ui {

class Popup : public Panel {
public:
    explicit Popup(std::string name = "Popup");

    // Opens with `message`; when it is already open the message is added to the shown one after ";\n",
    // so that nothing the player has not read yet is lost.
    void Show(const std::string& message);
    Text& Message();
    Button& CloseButton();  // named "OK": hides the popup
};

class Confirmation : public Panel {
public:
    explicit Confirmation(std::string name = "Confirmation");

    // Opens with `message`; "Yes" hides the dialog and runs onConfirm, "No" hides it and runs onCancel.
    // A second Show replaces the message and both actions.
    void Show(const std::string& message, std::function<void()> onConfirm, std::function<void()> onCancel = {});
    Text& Message();
    Button& ConfirmButton();  // "Yes"
    Button& CancelButton();   // "No"
};

}  // namespace dm::ui
