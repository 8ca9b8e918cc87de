#include "world/items/usable_item.h"

#include "content/field_reader.h"
#include "content/text_format.h"
#include "content/value_limits.h"
#include "world/player/player.h"

namespace dm {

void UsableItem::Read(FieldReader& r) {
    ScriptableItem::Read(r);
    r.Read("minLevel", minLevel);
    r.Read("cooldownBuff", cooldownBuff);
    RequireAtLeast(r, "minLevel", minLevel, 0);
}

std::string UsableItem::ToolTip() const {
    std::string tip = ScriptableItem::ToolTip();
    ReplaceAll(tip, "{MINLEVEL}", std::to_string(minLevel));
    return tip;
}

bool UsableItem::CooldownRunning(const Player& player) const {
    if (!cooldownBuff.IsSet()) return false;
    // By hash, which names the buff as surely as its name does, and without looking up every buff's
    // definition. A buff whose time is up but that the frame has not removed yet no longer counts.
    const double now = player.Now();
    for (const Buff& buff : player.buffs)
        if (buff.hash == cooldownBuff.Hash() && buff.BuffTimeRemaining(now) > 0) return true;
    return false;
}

bool UsableItem::CanUse(const Player& player, int32_t) const {
    return player.level.get() >= minLevel && !CooldownRunning(player);
}

void UsableItem::Use(Player& player, int32_t) const {
    const BuffSkill* buff = cooldownBuff.Get();
    if (!buff) return;
    // The buff skill gives its buff to the caster's target; the player is that target for the moment.
    // The id is kept as it was, even one whose object is gone.
    ObjectId previous = player._target.get();
    player.SetTarget(&player);
    buff->Apply(player, 1);
    player._target = previous;
}

}  // namespace dm
