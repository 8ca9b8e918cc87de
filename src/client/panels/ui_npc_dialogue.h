#pragma once
// UINpcDialogue: what an NPC says and offers. It opens when the local player acts on the NPC it targets
// (a second click within reach) and closes itself in any frame in which the player has no living NPC as
// its target within interactionRange. Every frame it shows the NPC's welcome and one button per service
// that is offered to this player.
//
// Services are added in two ways, both run in the window's own frame:
//   - AddService: a button with its label, when it is visible and what pressing it does. The window
//     decides the visibility and the label every frame; the game's panels add theirs (trading,
//     teleport, revive, ...) where they are built (GamePanels).
//   - the "Update_" hook list of class "UINpcDialogue": members that keep a button of their own up to
//     date (Update_RespawnSave, Update_Storage here; upgrade adds its own). They run after the services, with
//     npc() set.
// Pressing any service button runs its action; the action says whether the dialogue closes.
#include <functional>
#include <string>
#include <vector>

#include "client/ui/hud_panel.h"
#include "engine/ui/controls.h"
#include "engine/ui/panel.h"
#include "engine/ui/visuals.h"

namespace dm {

class Npc;

class UINpcDialogue : public HudPanel {
public:
    // The class name of its hook lists.
    static constexpr char kClassName[] = "UINpcDialogue";

    // One service button.
    struct Service {
        std::string name;  // the button's widget name ("Trading", "Teleport", ...)
        // The button's text for this NPC ("Trading", "Teleport: Canyon Camp").
        std::function<std::string(const Npc&)> label;
        std::function<bool(const Player&, const Npc&)> visible;
        // What pressing does; the dialogue closes afterwards when `closes` is set.
        std::function<void(const HudFrame&, Npc&)> press;
        bool closes = true;
    };

    explicit UINpcDialogue(ui::Widget& parent);

    // Opens the window; the next frame closes it again unless an NPC is in reach.
    void Show() { panel.Show(); }
    // Appends a service button (after those added before it). Returns its button.
    ui::Button& AddService(Service service);
    // A button for an Update_ member to keep: hidden until the member shows it.
    ui::Button& AddHookButton(const std::string& name, const std::string& text);
    // The service button of that name, nullptr if none.
    ui::Button* ServiceButton(const std::string& name) const;

    // The NPC in reach during this frame's update (for the Update_ members); nullptr outside it.
    Npc* npc() const { return npc_; }
    const HudFrame& frame() const { return frame_; }

    // The living NPC `player` targets within its interactionRange, whatever the player's state (the
    // window stays while the player walks or casts); nullptr if none.
    static Npc* NpcTargetInReach(const Player& player);

    // What the respawn-save button does with the NPC it was pressed at (the respawn-save panel opens).
    std::function<void(Npc&)> onRespawnSave;

    // Hook member: the respawn-save button, shown at an NPC that offers saving the respawn point.
    void Update_RespawnSave();

    // What the storage button does (the storage window opens).
    std::function<void()> onStorage;
    // Hook member: the storage button, shown at an NPC with the storage service to a player of at least
    // its characterLevelRequired.
    void Update_Storage();

    // What the upgrade button does (the upgrade window and the inventory open).
    std::function<void()> onUpgrade;
    // Hook member: the upgrade button, shown at an NPC with the upgrade service to a player of at least
    // its CharacterLevelRequiredForEnchantments and, when it names classes, of one of them.
    void Update_Upgrade();

    ui::Panel& panel;
    ui::Text& welcome;
    ui::Widget& buttons;  // the service buttons, in order, one under the other
    ui::Button& respawnSaveButton;
    ui::Button& storageButton;
    ui::Button& upgradeButton;

    static constexpr float kButtonHeight = 28;
    static constexpr float kSpacing = 4;

private:
    void Refresh(const HudFrame& frame) override;
    void Close() { panel.Hide(); }

    struct Entry {
        Service service;
        ui::Button* button;
    };
    std::vector<Entry> services_;
    Npc* npc_ = nullptr;
    HudFrame frame_;
};

// Registers UINpcDialogue's hook members: Update_RespawnSave, Update_Storage,
// Update_Upgrade. Repeating it changes nothing.
void RegisterNpcDialogueHooks();

}  // namespace dm
