/*
 * Ties each kind name to the class that implements it, all under the ScriptableQuest family; a new
 * kind of quest needs its own line here.
 */
#include "world/quests/quest_kinds.h"

#include "content/content.h"
#include "world/quests/gather_quest.h"
#include "world/quests/kill_quest.h"
#include "world/quests/location_quest.h"

namespace dm {

void RegisterQuestKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ScriptableQuest>();
    kinds.Add<ScriptableQuest, KillQuest>("KillQuest");
    kinds.Add<ScriptableQuest, MultiKillQuest>("MultiKillQuest");
    kinds.Add<ScriptableQuest, GatherQuest>("GatherQuest");
    kinds.Add<ScriptableQuest, LocationQuest>("LocationQuest");
}

}  // namespace dm
