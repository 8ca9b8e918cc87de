/*
 * Registers the kinds that the JSON content names: content families and player kinds first, then
 * the three test kinds under their base types.
 */
#include "database_test_kinds.h"

#include "content/content.h"
#include "content/content_families.h"
#include "world/character_template.h"

namespace dm::test {

void RegisterDatabaseTestKinds() {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    Kinds().Add<ScriptableSkill, DbTestSkill>("DbTestSkill");
    Kinds().Add<ScriptableSkill, DbTestBuff>("DbTestBuff");
    Kinds().Add<ScriptableQuest, DbTestQuest>("DbTestQuest");
}

}  // namespace dm::test
