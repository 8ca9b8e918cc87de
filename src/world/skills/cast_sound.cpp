#include "world/skills/cast_sound.h"

#include "content/scriptable_skill.h"
#include "world/player/player.h"

namespace dm {

void PlayCastSound(const ScriptableSkill& skill, Entity& caster) {
    if (skill.castSound.empty()) return;
    if (auto* player = dynamic_cast<Player*>(&caster)) player->clipsToPlay.push_back(skill.castSound);
}

}  // namespace dm
