#include "content/content_families.h"

#include "content/content.h"
#include "content/scriptable_item.h"
#include "content/scriptable_quest.h"
#include "content/scriptable_skill.h"

namespace dm {

void RegisterContentFamilies() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ScriptableItem>();
    kinds.AddFamily<ScriptableSkill>();
    kinds.AddFamily<ScriptableQuest>();
    // Plain items such as crafting materials and quest items need no kind of their own.
    kinds.Add<ScriptableItem, ScriptableItem>("ScriptableItem");
}

}  // namespace dm
