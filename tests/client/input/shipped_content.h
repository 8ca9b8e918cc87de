#pragma once
// The content that ships in data/, with every kind registered, for tests that need real character
// classes, skills and the starter world.
#include "areas/narrative.h"
#include "content/content_families.h"
#include "support/temp_dir.h"
#include "world/character_template.h"
#include "world/items/item_kinds.h"
#include "world/monster/monster_template.h"
#include "world/npc/npc_template.h"
#include "world/pet/pet_templates.h"
#include "world/player/player.h"
#include "world/scriptable_recipe.h"
#include "world/quests/quest_kinds.h"
#include "world/skills/skill_kinds.h"

namespace dm::test {

inline void RegisterShippedKinds() {
    RegisterContentFamilies();
    RegisterMonsterKinds();
    RegisterNpcKinds();
    RegisterPetKinds();
    RegisterPlayerKinds();
    RegisterPlayerHooks();
    RegisterItemKinds();
    RegisterSkillKinds();
    RegisterQuestKinds();
    RegisterAreaKinds();
    RegisterRecipeKinds();
}

inline std::filesystem::path ShippedContentDir() { return SourceDir() / "data"; }

}  // namespace dm::test
