#pragma once
// Hud: the game's interface over the world, built once under the context's root: a container "Hud" with
// the attack button and joystick, the skillbar and the shortcut bar, then the windows (the narrative,
// the dialogs, and the game panels added with Add). Windows are children of the root, so each is one
// window of the renderer that the player drags and raises; the container comes first because a
// container drawn in front would take the pointer over its whole box (see ui_renderer.h). It wires the
// context's slot drags to the local player through its drag-and-drop handlers (the skillbar's
// registered). Update refreshes every part from the local player.
#include <memory>
#include <vector>

#include "client/ui/drag_and_drop.h"
#include "client/ui/hud_panel.h"
#include "client/ui/ui_dialogs.h"
#include "client/ui/ui_narrative.h"
#include "client/ui/ui_normal_attack.h"
#include "client/ui/ui_shortcuts.h"
#include "client/ui/ui_skillbar.h"

namespace dm {

class Hud {
public:
    // `local` is asked for the local player whenever a drag ends.
    Hud(ui::UiContext& ui, std::function<LocalPlayer*()> local);
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Where game panels build their windows: the context's root.
    ui::Widget& windows() const { return windows_; }
    // Takes a panel built under windows(); it is updated after the HUD's own parts, in the order added.
    template <typename T>
    T& Add(std::unique_ptr<T> panel) {
        T& ref = *panel;
        panels_.push_back(std::move(panel));
        return ref;
    }

    // Before the local player's input: the joystick's axes go into `input`.
    void FeedAxes(ui::InputState& input) const { attack_.FeedAxes(input); }
    void Update(const HudFrame& frame);

    DragAndDropHandlers& dragAndDrop() { return dragAndDrop_; }
    UISkillbar& skillbar() { return skillbar_; }
    UIShortcuts& shortcuts() { return shortcuts_; }
    UINarrative& narrative() { return narrative_; }
    UINormalAttack& attack() { return attack_; }
    UIPopup& popup() { return popup_; }
    UIConfirmation& confirmation() { return confirmation_; }

private:
    ui::Widget& hudLayer_;
    ui::Widget& windows_;
    DragAndDropHandlers dragAndDrop_;
    UINormalAttack attack_;
    UISkillbar skillbar_;
    UIShortcuts shortcuts_;
    UINarrative narrative_;
    UIPopup popup_;
    UIConfirmation confirmation_;
    std::vector<std::unique_ptr<HudPanel>> panels_;
};

// Registers the hook members of the game's interface and local player (shortcut bar, local start).
void RegisterClientHooks();

}  // namespace dm
