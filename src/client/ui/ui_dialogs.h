#pragma once
// The game's two dialogs and their access points: UIPopup shows messages (connection errors, disconnect
// reasons), adding a message to the one still open after ";\n"; UIConfirmation asks a yes/no question and
// runs the given action on yes. Each puts its panel under the parent it is given, and the first of each
// kind made is its `singleton` until it goes, so any panel can reach them.
#include <functional>
#include <string>

#include "engine/ui/dialogs.h"
#include "engine/ui/widget.h"

namespace dm {

class UIPopup {
public:
    static UIPopup* singleton;

    explicit UIPopup(ui::Widget& parent);
    ~UIPopup();
    UIPopup(const UIPopup&) = delete;
    UIPopup& operator=(const UIPopup&) = delete;

    void Show(const std::string& message);
    ui::Popup& panel() const { return panel_; }

private:
    ui::Popup& panel_;
};

class UIConfirmation {
public:
    static UIConfirmation* singleton;

    explicit UIConfirmation(ui::Widget& parent);
    ~UIConfirmation();
    UIConfirmation(const UIConfirmation&) = delete;
    UIConfirmation& operator=(const UIConfirmation&) = delete;

    // Sets the question, makes `onConfirm` the confirm button's only action and opens the dialog. Either
    // button closes it.
    void Show(const std::string& message, std::function<void()> onConfirm);
    ui::Confirmation& panel() const { return panel_; }

private:
    ui::Confirmation& panel_;
};

}  // namespace dm
