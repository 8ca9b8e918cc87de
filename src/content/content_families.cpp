#include "content/content_families.h"

#include "content/content.h"
#include "content/object_template.h"
#include "content/scene_definition.h"
#include "content/scriptable_item.h"
#include "content/scriptable_quest.h"
#include "content/scriptable_skill.h"

namespace dm {

void RegisterContentFamilies() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ScriptableItem>();
    kinds.AddFamily<ScriptableSkill>();
    kinds.AddFamily<ScriptableQuest>();
    kinds.AddFamily<ObjectTemplate>();
    kinds.AddFamily<SceneDefinition>();
    // Plain items such as crafting materials and quest items need no kind of their own.
    kinds.Add<ScriptableItem, ScriptableItem>("ScriptableItem");
    // Scenery; the other template kinds come with the layers that give them behaviour.
    kinds.Add<ObjectTemplate, PropTemplate>("Prop");
    kinds.Add<SceneDefinition, SceneDefinition>("Scene");
}

}  // namespace dm
