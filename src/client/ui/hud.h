#pragma once
// Hud: the game's one interface over the world, built under the context's root. First one screen-wide
// container "Hud" (layer()) for the pieces that sit on the screen's edges: the attack button and
// joystick, the skillbar, the shortcut bar and those of the game panels added later. Then the windows as
// children of the root (windows()): the narrative, the dialogs and the game's windows added later, so
// each is one window of the renderer that the player drags and raises. Windows keep clear of the
// controls (controls()): after every Update each shown window stands where it covers none. Only the container's widgets
// take the pointer, the world gets it everywhere else; and since a container drawn in front of a window
// takes the pointer over its whole box (see ui_renderer.h), it is the only one and comes first.
//
// Update refreshes every panel from one frame: its own, then those added, in the order added. The
// context's slot drags go to its drag-and-drop handlers with the frame of the last Update (the
// skillbar's handlers registered; each feature registers its own).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/drag_and_drop.h"
#include "client/ui/hud_frame.h"
#include "client/ui/hud_panel.h"
#include "client/ui/ui_dialogs.h"
#include "client/ui/ui_narrative.h"
#include "client/ui/ui_normal_attack.h"
#include "client/ui/ui_shortcuts.h"
#include "client/ui/ui_skillbar.h"
#include "client/ui/window_placement.h"

namespace dm {

class Hud {
public:
    explicit Hud(ui::UiContext& ui);
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Where the pieces on the screen's edges go: the one "Hud" container.
    ui::Widget& layer() const { return layer_; }
    ui::UiContext& context() const { return ui_; }
    // Where windows go: the context's root.
    ui::Widget& windows() const { return windows_; }
    // Builds a panel T(args...) (under layer() or windows(), as the arguments say) and updates it after
    // the panels before it.
    template <typename T, typename... Args>
    T& Add(Args&&... args) {
        auto panel = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *panel;
        panels_.push_back(std::move(panel));
        return ref;
    }

    // Before the local player's input: the joystick's axes go into `input`.
    void FeedAxes(ui::InputState& input) const { attack_.FeedAxes(input); }
    // Refreshes every panel, then moves the shown windows off the controls (window_placement.h).
    void Update(const HudFrame& frame);
    const HudFrame& lastFrame() const { return last_; }

    // The controls that windows keep clear of: the HUD's own and those the game panels add.
    void AddControl(std::string name, const ui::Widget& widget) { controls_.push_back({std::move(name), &widget}); }
    const std::vector<HudControl>& controls() const { return controls_; }

    DragAndDropHandlers& dragAndDrop() { return dragAndDrop_; }
    UISkillbar& skillbar() { return skillbar_; }
    UIShortcuts& shortcuts() { return shortcuts_; }
    UINarrative& narrative() { return narrative_; }
    UINormalAttack& attack() { return attack_; }
    UIPopup& popup() { return popup_; }
    UIConfirmation& confirmation() { return confirmation_; }

private:
    ui::UiContext& ui_;
    ui::Widget& layer_;
    ui::Widget& windows_;
    HudFrame last_;
    DragAndDropHandlers dragAndDrop_;
    UINormalAttack attack_;
    UISkillbar skillbar_;
    UIShortcuts shortcuts_;
    UINarrative narrative_;
    UIPopup popup_;
    UIConfirmation confirmation_;
    std::vector<std::unique_ptr<HudPanel>> panels_;
    std::vector<HudControl> controls_;
    std::vector<ui::WidgetRef> shownWindows_;  // the windows shown after the last Update
};

// Registers the hook members of the game's interface and local player (shortcut bar, local start).
void RegisterClientHooks();

}  // namespace dm
