/*
 * Offers founding and ending a guild while a guild manager is in reach. Refresh closes the window
 * once that no longer holds, and otherwise works out anew which controls can be used, so gold
 * spent or a guild joined shows while it is open. The buttons only send commands; the guild state
 * read here comes from the player.
 */
#include "client/panels/ui_npc_guild_management.h"

#include "client/panels/panel_text.h"
#include "world/guild_system.h"

namespace dm {

UINpcGuildManagement::UINpcGuildManagement(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("NpcGuildManagement", "Guild Management"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      nameInput(panel.Add<ui::InputField>("GuildNameInput")),
      priceText(panel.Add<ui::Text>("Price")),
      createButton(panel.Add<ui::Button>("Create", "Create")),
      terminateButton(panel.Add<ui::Button>("Terminate", "Terminate")) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {280, 150};
    nameInput.SetAnchor(ui::Anchor::TopLeft);
    nameInput.position = {10, 10};
    nameInput.size = {260, 26};
    nameInput.placeholder = "Guild name";
    nameInput.characterLimit = static_cast<int>(GuildSystem::NameMaxLength);
    priceText.SetAnchor(ui::Anchor::TopLeft);
    priceText.position = {10, 44};
    priceText.size = {260, 20};
    // Written once, as the price is a constant of GuildSystem.
    priceText.text = "Price: " + GroupedDigits(GuildSystem::CreationPrice) + " gold";
    createButton.SetAnchor(ui::Anchor::BottomLeft);
    createButton.position = {10, -12};
    createButton.size = {120, 28};
    terminateButton.SetAnchor(ui::Anchor::BottomRight);
    terminateButton.position = {-10, -12};
    terminateButton.size = {120, 28};
    panel.visible = false;
}

// Asks the entity itself, so no cast to an NPC type is needed; the null test must come first.
bool UINpcGuildManagement::ManagerInRange(const Player& player) {
    const Entity* npc = player.target();
    return npc && npc->OffersGuildManagement() && player.ClosestDistance(*npc) <= player.interactionRange;
}

void UINpcGuildManagement::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    if (!ManagerInRange(p)) {
        panel.Hide();
        return;
    }
    // Membership in a guild switches off both the name input and "Create".
    const bool free = !p.InGuild();
    nameInput.interactable = free && p.gold() >= GuildSystem::CreationPrice;
    createButton.interactable = free && GuildSystem::IsValidGuildName(nameInput.text);
    createButton.onClick = [this, frame] {
        // The name is copied before the input is cleared; the other way round the command would
        // carry an empty name.
        const std::string name = nameInput.text;
        nameInput.text.clear();
        SendCommand<&Player::CmdCreateGuild>(frame, name);
    };
    // Decided from the guild's data and the player's own name, so it follows changes among the
    // members.
    terminateButton.interactable = p.guild.get().CanTerminate(p.name());
    terminateButton.onClick = [frame] { SendCommand<&Player::CmdTerminateGuild>(frame); };
}

}  // namespace dm
