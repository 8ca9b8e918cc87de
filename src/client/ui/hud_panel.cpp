/*
 * Settles a panel's visibility before Refresh; OpenRequested comes after the hot key, so a request
 * wins over a key press that closes.
 */
#include "client/ui/hud_panel.h"

namespace dm {

void HudPanel::Update(const HudFrame& frame) {
    if (!frame.local && shown_ != Shown::Always) {
        root_.visible = false;
        return;
    }
    if (shown_ != Shown::WhenOpened) {
        root_.visible = true;
    } else {
        if (frame.KeyDown(hotKey)) root_.visible = !root_.visible;
        if (OpenRequested(frame)) root_.visible = true;
    }
    if (root_.visible) Refresh(frame);
}

}  // namespace dm
