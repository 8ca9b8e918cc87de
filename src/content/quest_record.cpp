/*
 * Gives a quest record its behaviour through the definition its hash names; the definition acts
 * first, then the hooks registered for Quest.
 */
#include "content/quest_record.h"

#include "content/missing_definition.h"
#include "content/text_format.h"
#include "engine/core/hooks.h"

namespace dm {

const ScriptableQuest& Quest::data() const { return LookUpDefinition<ScriptableQuest>(hash); }

// Unlike data(), gives nullptr instead of throwing, both for an unknown hash and for a registry
// that is unavailable.
const ScriptableQuest* Quest::FindData() const {
    const Registry<ScriptableQuest>* registry = ScriptableQuest::dict();
    return registry ? registry->Find(hash) : nullptr;
}

void Quest::OnCompleted(Player& player) const {
    data().OnCompleted(player, *this);
    Hooks().InvokeMany<const Quest, const ScriptableQuest&>(kClassName, *this, "Completed_", data());
}

std::string Quest::ToolTip(const Player& player) const {
    std::string tip = data().ToolTip(player, *this);
    // An unfulfilled quest just loses the token; the hooks then receive the filled-in text and can
    // still change it.
    ReplaceAll(tip, "{STATUS}", IsFulfilled(player) ? "<i>Complete!</i>" : "");
    Hooks().InvokeMany<const Quest, std::string&>(kClassName, *this, "ToolTip_", tip);
    return tip;
}

}  // namespace dm
