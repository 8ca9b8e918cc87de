/*
 * Builds a small window with a status line and a Stop button, and each Update shows or hides it by
 * whether a status was passed.
 */
#include "client/screens/ui_server_status.h"

#include <string>

namespace dm {

// Above the login form, which stays in the middle (its buttons wait until the server stops).
UIServerStatus::UIServerStatus(ui::Widget& parent)
    : panel(parent.Add<ui::Panel>("ServerStatus", "Dedicated server")),
      statusText(panel.Add<ui::Text>("Status")),
      stopButton(panel.Add<ui::Button>("StopButton", "Stop")) {
    panel.SetAnchor(ui::Anchor::Top);
    panel.position = {0, 8};
    panel.size = {320, 96};
    panel.closable = false;
    panel.draggable = false;
    statusText.SetAnchor(ui::Anchor::Top);
    statusText.position = {0, 6};
    statusText.size = {300, 20};
    statusText.align = ui::TextAlign::Center;
    stopButton.SetAnchor(ui::Anchor::Bottom);
    stopButton.position = {0, -8};
    stopButton.size = {120, 28};
    // onStop is looked up at the click, so the owner may set it after construction; until then the
    // button does nothing.
    stopButton.onClick = [this] {
        if (onStop) onStop();
    };
    panel.visible = false;
}

void UIServerStatus::Update(const std::optional<ServerStatus>& status) {
    panel.visible = status.has_value();
    if (!status) return;
    // For port 7000 and one player this reads "Running on UDP port 7000, 1 player online"; zero
    // players takes the plural.
    statusText.text = "Running on UDP port " + std::to_string(status->port) + ", " +
                      std::to_string(status->playersOnline) + (status->playersOnline == 1 ? " player" : " players") +
                      " online";
}

}  // namespace dm
