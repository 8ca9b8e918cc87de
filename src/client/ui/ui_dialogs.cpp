/*
 * Wraps the engine's popup and confirmation panels, passing each Show on to its panel, and keeps a
 * static pointer to one live instance of each.
 */
#include "client/ui/ui_dialogs.h"

#include <utility>

namespace dm {

UIPopup* UIPopup::singleton = nullptr;
UIConfirmation* UIConfirmation::singleton = nullptr;

UIPopup::UIPopup(ui::Widget& parent) : panel_(parent.Add<ui::Popup>("Popup")) {
    if (!singleton) singleton = this;
}

UIPopup::~UIPopup() {
    // A later instance did not take the pointer, so its end must not clear the first one's.
    if (singleton == this) singleton = nullptr;
}

void UIPopup::Show(const std::string& message) { panel_.Show(message); }

UIConfirmation::UIConfirmation(ui::Widget& parent) : panel_(parent.Add<ui::Confirmation>("Confirmation")) {
    if (!singleton) singleton = this;
}

UIConfirmation::~UIConfirmation() {
    if (singleton == this) singleton = nullptr;
}

void UIConfirmation::Show(const std::string& message, std::function<void()> onConfirm) {
    panel_.Show(message, std::move(onConfirm));
}

}  // namespace dm
