/*
 * Shows the targeted NPC's welcome and the services it offers this player. Refresh finds the NPC,
 * updates the buttons from AddService, then runs the "Update_" hooks for the buttons that members
 * keep themselves, and last sizes the window by what is visible. A press looks the NPC up again
 * before acting, since handlers outlive the frame that bound them.
 */
#include "client/panels/ui_npc_dialogue.h"

#include <algorithm>

#include "engine/core/hooks.h"
#include "world/npc/npc.h"

namespace dm {

// The hook buttons are created in the initialiser list, so `buttons` must be declared before them
// in the class. They also become its first children and stand above any button AddService appends
// later.
UINpcDialogue::UINpcDialogue(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("NpcDialogue", "Talk"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      welcome(panel.Add<ui::Text>("Welcome")),
      buttons(panel.Add<ui::Widget>("Services")),
      respawnSaveButton(AddHookButton("RespawnSave", "Save respawn point")),
      storageButton(AddHookButton("Storage", "Storage")),
      upgradeButton(AddHookButton("Upgrade", "Upgrade")) {
    // Must have run before the first Refresh, or the hook buttons would stay hidden.
    RegisterNpcDialogueHooks();
    panel.SetAnchor(ui::Anchor::Left);
    panel.position = {20, 0};
    panel.size = {300, 200};
    welcome.SetAnchor(ui::Anchor::TopLeft);
    welcome.position = {12, 10};
    welcome.size = {276, 72};
    welcome.wrap = true;
    buttons.SetAnchor(ui::Anchor::TopLeft);
    buttons.position = {12, 90};
    buttons.size = {276, 0};
    buttons.layout = ui::Layout::Vertical;
    buttons.spacing = kSpacing;
    buttons.fitContent = true;
    panel.visible = false;
}

ui::Button& UINpcDialogue::AddHookButton(const std::string& name, const std::string& text) {
    auto& button = buttons.Add<ui::Button>(name, text);
    button.size = {276, kButtonHeight};
    button.visible = false;
    return button;
}

ui::Button& UINpcDialogue::AddService(Service service) {
    // The button is made first because the next line moves `service` away, and its name with it.
    ui::Button& button = AddHookButton(service.name, service.name);
    services_.push_back({std::move(service), &button});
    return button;
}

// With duplicate names the first one added wins. The hook buttons are not in services_, so asking
// for "Storage" does not find storageButton.
ui::Button* UINpcDialogue::ServiceButton(const std::string& name) const {
    for (const Entry& e : services_)
        if (e.service.name == name) return e.button;
    return nullptr;
}

// A target exactly at interactionRange still counts as in reach.
Npc* UINpcDialogue::NpcTargetInReach(const Player& player) {
    auto* npc = dynamic_cast<Npc*>(player.target());
    if (!npc || npc->health() <= 0 || player.ClosestDistance(*npc) > player.interactionRange) return nullptr;
    return npc;
}

void UINpcDialogue::Refresh(const HudFrame& frame) {
    Npc* npc = NpcTargetInReach(*frame.player());
    if (!npc) {
        Close();
        return;
    }
    welcome.text = npc->welcome;
    for (Entry& e : services_) {
        ui::Button& button = *e.button;
        // `visible` is called without a test for being set, as are `label` for a shown button and
        // `press` on a click. An empty std::function throws, so a Service has to fill in all
        // three.
        button.visible = e.service.visible(*frame.player(), *npc);
        if (!button.visible) continue;
        // The handler copies `press` and `closes` instead of holding on to the entry, so it does
        // not depend on where services_ keeps its elements as more are added.
        button.text = e.service.label(*npc);
        // Found again when pressed: the NPC may have left the player's view since this frame.
        button.onClick = [this, frame, press = e.service.press, closes = e.service.closes] {
            Npc* at = NpcTargetInReach(*frame.player());
            if (!at) return;
            press(frame, *at);
            if (closes) Close();
        };
    }
    // The hooks take no arguments and read these two members instead, so both are set before the
    // call. Clearing npc_ afterwards makes an Update_ member called at another time hide its
    // button.
    npc_ = npc;
    frame_ = frame;
    Hooks().InvokeMany<UINpcDialogue>(kClassName, *this, "Update_");
    npc_ = nullptr;

    // Counted after the hooks, which may just have shown or hidden their buttons. Three visible
    // buttons give the title bar + 90 + 3 * 32 + 12.
    int shown = 0;
    for (size_t i = 0; i < buttons.ChildCount(); ++i)
        if (buttons.Child(i).visible) ++shown;
    // The buttons sit below the title bar, which the window's height holds too: a last button reaching
    // past the window's bottom would let its lower edge's clicks through to the world.
    panel.size.y = panel.titleHeight + buttons.position.y + float(shown) * (kButtonHeight + kSpacing) + 12;
}

void UINpcDialogue::Update_RespawnSave() {
    Npc* at = npc();
    respawnSaveButton.visible = at && at->RespawnSave;
    if (!respawnSaveButton.visible) return;
    // frame() returns a reference to a member that the next Refresh overwrites, so the handler
    // keeps its own copy. With no callback set, a press in reach just closes the window.
    respawnSaveButton.onClick = [this, frame = frame()] {
        Npc* pressedAt = NpcTargetInReach(*frame.player());
        if (!pressedAt) return;
        if (onRespawnSave) onRespawnSave(*pressedAt);
        Close();
    };
}

void UINpcDialogue::Update_Storage() {
    Npc* at = npc();
    // `at` is tested first: outside Refresh it is nullptr, and the player is then not touched.
    storageButton.visible = at && at->storage && frame().player()->level.get() >= at->characterLevelRequired;
    if (!storageButton.visible) return;
    storageButton.onClick = [this, frame = frame()] {
        if (!NpcTargetInReach(*frame.player())) return;
        if (onStorage) onStorage();
        Close();
    };
}

void UINpcDialogue::Update_Upgrade() {
    Npc* at = npc();
    const Player* player = frame().player();
    // The class list matters only when CharacterClassRequired is set. If it is set and the list is
    // empty, no class matches and the button stays hidden.
    upgradeButton.visible = at && at->Upgrade && player->level.get() >= at->CharacterLevelRequiredForEnchantments &&
                            (!at->CharacterClassRequired ||
                             std::find(at->CharacterClass.begin(), at->CharacterClass.end(), player->className) !=
                                 at->CharacterClass.end());
    if (!upgradeButton.visible) return;
    upgradeButton.onClick = [this, frame = frame()] {
        if (!NpcTargetInReach(*frame.player())) return;
        if (onUpgrade) onUpgrade();
        Close();
    };
}

// The class name and "Update_" have to match those Refresh passes to InvokeMany. A new Update_
// member needs an entry here to be run.
void RegisterNpcDialogueHooks() {
    Hooks().Register<UINpcDialogue>(UINpcDialogue::kClassName, "Update_", "Update_RespawnSave",
                                    [](UINpcDialogue& d) { d.Update_RespawnSave(); });
    Hooks().Register<UINpcDialogue>(UINpcDialogue::kClassName, "Update_", "Update_Storage",
                                    [](UINpcDialogue& d) { d.Update_Storage(); });
    Hooks().Register<UINpcDialogue>(UINpcDialogue::kClassName, "Update_", "Update_Upgrade",
                                    [](UINpcDialogue& d) { d.Update_Upgrade(); });
}

}  // namespace dm
