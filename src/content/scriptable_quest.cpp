#include "content/scriptable_quest.h"

#include "content/field_reader.h"
#include "content/text_format.h"

namespace dm {

const Registry<ScriptableQuest>* ScriptableQuest::dict() { return CurrentContent().Get<ScriptableQuest>(); }

void ScriptableQuest::Read(FieldReader& r) {
    r.Read("toolTip", toolTip);
    r.Read("requiredLevel", requiredLevel);
    r.Read("predecessor", predecessor);
    r.Read("rewardGold", rewardGold);
    r.Read("rewardExperience", rewardExperience);
    r.Read("rewardItem", rewardItem);
}

std::string ScriptableQuest::ToolTip(const Player&, const Quest&) const {
    std::string tip = toolTip;
    ReplaceAll(tip, "{NAME}", DisplayName());
    ReplaceAll(tip, "{REWARDGOLD}", std::to_string(rewardGold));
    ReplaceAll(tip, "{REWARDEXPERIENCE}", std::to_string(rewardExperience));
    ReplaceAll(tip, "{REWARDITEM}", rewardItem.IsSet() ? rewardItem.Name() : "");
    return tip;
}

}  // namespace dm
