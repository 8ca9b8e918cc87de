/*
 * Loads the fields shared by all quests and fills the common tooltip tokens; what fulfils a quest
 * is left to the derived kinds.
 */
#include "content/scriptable_quest.h"

#include "content/field_reader.h"
#include "content/text_format.h"
#include "content/value_limits.h"

namespace dm {

const Registry<ScriptableQuest>* ScriptableQuest::dict() { return CurrentContent().Get<ScriptableQuest>(); }

void ScriptableQuest::Read(FieldReader& r) {
    r.Read("toolTip", toolTip);
    r.Read("requiredLevel", requiredLevel);
    r.Read("predecessor", predecessor);
    r.Read("rewardGold", rewardGold);
    r.Read("rewardExperience", rewardExperience);
    r.Read("rewardItem", rewardItem);
    // Gold never goes below 0 and experience is earned: a reward takes nothing away.
    RequireAtLeast(r, "rewardGold", rewardGold, 0);
    RequireAtLeast(r, "rewardExperience", rewardExperience, 0);
}

// Player and quest are unused here, as these tokens depend on the definition alone. Kinds that
// show progress need them in their overrides.
std::string ScriptableQuest::ToolTip(const Player&, const Quest&) const {
    std::string tip = toolTip;
    ReplaceAll(tip, "{NAME}", DisplayName());
    ReplaceAll(tip, "{REWARDGOLD}", std::to_string(rewardGold));
    ReplaceAll(tip, "{REWARDEXPERIENCE}", std::to_string(rewardExperience));
    // A quest without an item reward clears the token, so players do not see the raw placeholder.
    ReplaceAll(tip, "{REWARDITEM}", rewardItem.IsSet() ? rewardItem.Name() : "");
    return tip;
}

}  // namespace dm
