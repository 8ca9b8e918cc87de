/*
 * Registers the definition kinds of the content, world, area and client layers in one fixed
 * sequence, and finds the folder that content is read from.
 */
#include "app/commands.h"

#include <filesystem>

#include "areas/narrative.h"
#include "client/ui/hud.h"
#include "content/content_families.h"
#include "protocol/net_settings_check.h"
#include "world/character_template.h"
#include "world/items/item_kinds.h"
#include "world/monster/monster_template.h"
#include "world/npc/npc_template.h"
#include "world/pet/pet_templates.h"
#include "world/player/player.h"
#include "world/scriptable_recipe.h"
#include "world/quests/quest_kinds.h"
#include "world/skills/skill_kinds.h"

#ifndef DROSSMOOR_CONTENT_DIR
// Used when the build defines no folder. Both returns of DefaultContentDir then give the relative
// path data, which is resolved against the working directory.
#define DROSSMOOR_CONTENT_DIR "data"
#endif

namespace dm::app {

void RegisterAllKinds() {
    RegisterContentFamilies();
    RegisterMonsterKinds();
    RegisterNpcKinds();
    RegisterPetKinds();
    RegisterPlayerKinds();
    RegisterPlayerHooks();
    RegisterRecipeKinds();
    RegisterItemKinds();
    RegisterSkillKinds();
    RegisterQuestKinds();
    RegisterAreaKinds();
    RegisterClientHooks();
    RegisterNetSettingsCheck();
}

std::string DefaultContentDir() {
    if (std::filesystem::is_directory(DROSSMOOR_CONTENT_DIR)) return DROSSMOOR_CONTENT_DIR;
    return "data";
}

}  // namespace dm::app
