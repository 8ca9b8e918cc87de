#pragma once
// UINpcQuests: the quests the targeted NPC has for the local player (QuestsVisibleFor), one name button
// each, while the target is an NPC within interactionRange; the dialogue's quests button opens it. A
// click opens the quest popup: "Accept" for a quest not yet held, "Complete" (only once it can be
// completed) for one held, with the red line when its reward item would not fit.
#include <string>
#include <vector>

#include "client/panels/ui_quest_popup.h"
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class Npc;

class UINpcQuests : public HudPanel {
public:
    UINpcQuests(ui::Widget& parent, UIQuestPopup& popup);
    void Show() { panel.Show(); }

    // The NPC the local player targets within its interaction range; nullptr otherwise.
    static const Npc* NpcInRange(const Player& player);

    // Row i's button and the offer index its quest is sent with.
    ui::Button& NameButton(size_t row) const;
    int32_t OfferIndex(size_t row) const { return offerIndices_.at(row); }
    size_t Rows() const { return offerIndices_.size(); }

    ui::Panel& panel;
    ui::ScrollView& rows;

private:
    void Refresh(const HudFrame& frame) override;

    UIQuestPopup& popup_;
    ui::Widget rowPrototype_;
    std::vector<int32_t> offerIndices_;
};

}  // namespace dm
