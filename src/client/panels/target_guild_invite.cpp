/*
 * Offers a guild invitation for the target that UITarget currently shows, reading it again on each
 * refresh.
 */
#include "client/panels/target_guild_invite.h"

#include "client/panels/ui_target.h"

namespace dm {

TargetGuildInvite::TargetGuildInvite(ui::Widget& playerActions)
    : HudPanel(playerActions.Add<ui::Button>("GuildInvite", "Guild Invite"), Shown::WithPlayer),
      button(Root<ui::Button>()) {
    button.size = {100, 26};
    button.visible = false;
}

void TargetGuildInvite::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    Entity* shown = UITarget::ShownTarget(p);
    const Player* other = shown ? shown->AsPlayer() : nullptr;
    button.visible = other && p.InGuild();
    // Past this point `other` is not null and the local player is in a guild; the lines below rely
    // on both.
    if (!button.visible) return;
    button.interactable = !other->InGuild() && p.guild.get().CanInvite(p.name(), other->name()) &&
                          frame.now >= p.nextRiskyActionTime.get() && p.ClosestDistance(*other) <= p.interactionRange;
    // The command names no player, so the click itself carries no target.
    button.onClick = [frame] { SendCommand<&Player::CmdGuildInviteTarget>(frame); };
}

}  // namespace dm
