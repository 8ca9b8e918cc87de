#pragma once
// UIQuests: the local player's open quests in list order (toggled with Q), one name button each;
// clicking one shows its tooltip in the quest popup.
#include <vector>

#include "client/panels/ui_quest_popup.h"
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIQuests : public HudPanel {
public:
    UIQuests(ui::Widget& parent, UIQuestPopup& popup);

    // Row i's button, for the quest at QuestIndex(i) of the player's list.
    ui::Button& NameButton(size_t row) const;
    int32_t QuestIndex(size_t row) const { return questIndices_.at(row); }
    size_t Rows() const { return questIndices_.size(); }

    ui::Panel& panel;
    ui::ScrollView& rows;

private:
    void Refresh(const HudFrame& frame) override;

    UIQuestPopup& popup_;
    ui::Widget rowPrototype_;
    std::vector<int32_t> questIndices_;
};

}  // namespace dm
