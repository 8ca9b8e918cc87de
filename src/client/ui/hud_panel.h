#pragma once
// HudPanel: what every panel of the HUD is. A panel builds its widgets once under one root widget of its
// own and rewrites their contents every frame from the local player's replicated state. Update is the
// opening all panels share: without a local player the panel hides (unless it shows without one); a
// piece of the HUD shows whenever there is one; a window toggles with its hot key while no text field
// has the keys, opens when it asks to (OpenRequested), and stays as the player left it otherwise; a
// hidden panel does nothing more. Then Refresh sets the shown panel from the frame.
#include "client/ui/hud_frame.h"
#include "engine/ui/widget.h"

namespace dm {

class HudPanel {
public:
    enum class Shown {
        WithPlayer,  // a piece of the HUD: shown while there is a local player (Refresh may hide it again)
        WhenOpened,  // a window: opened and closed by the player, its hot key or OpenRequested
        Always,      // shown with or without a local player; Refresh must not expect one
    };

    virtual ~HudPanel() = default;
    HudPanel(const HudPanel&) = delete;
    HudPanel& operator=(const HudPanel&) = delete;

    void Update(const HudFrame& frame);

    // The widget the panel's others are under; hiding it hides the panel.
    ui::Widget& root() const { return root_; }
    // The window's toggle key; None: no key.
    ui::KeyCode hotKey = ui::KeyCode::None;

protected:
    HudPanel(ui::Widget& root, Shown shown, ui::KeyCode hotKey = ui::KeyCode::None)
        : hotKey(hotKey), root_(root), shown_(shown) {}

    // The root as the kind of widget it was built as.
    template <typename W>
    W& Root() const {
        return static_cast<W&>(root_);
    }

    // Every frame the panel is shown; with a local player unless it is shown Always.
    virtual void Refresh(const HudFrame& frame) = 0;
    // A window: true to open it this frame (a request of the game's); asked while there is a local player.
    virtual bool OpenRequested(const HudFrame&) { return false; }

private:
    ui::Widget& root_;
    Shown shown_;
};

}  // namespace dm
