/*
 * Rebuilds the list on each refresh: it collects the indices of the unfinished quests, matches the
 * number of rows to them and fills each row. Rows and QuestIndex therefore speak of the last
 * refresh.
 */
#include "client/panels/ui_quests.h"

#include "client/panels/quest_texts.h"

namespace dm {

UIQuests::UIQuests(ui::Widget& parent, UIQuestPopup& popup)
    : HudPanel(parent.Add<ui::Panel>("Quests", "Quests"), Shown::WhenOpened, ui::KeyCode::Q),
      panel(Root<ui::Panel>()),
      rows(panel.Add<ui::ScrollView>("QuestRows")),
      popup_(popup) {
    panel.SetAnchor(ui::Anchor::Right);
    panel.position = {-8, 10};  // below the minimap, above the attack button
    panel.size = {260, 320};
    rows.SetAnchor(ui::Anchor::TopLeft);
    rows.position = {6, 6};
    rows.size = {248, 280};
    rows.layout = ui::Layout::Vertical;
    rows.spacing = 4;
    rowPrototype_.size = {240, 30};
    auto& name = rowPrototype_.Add<ui::Button>("Name");
    name.size = {240, 30};
    panel.visible = false;
}

// The cast holds because the row prototype's first child is a button.
ui::Button& UIQuests::NameButton(size_t row) const { return static_cast<ui::Button&>(rows.Child(row).Child(0)); }

void UIQuests::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    questIndices_.clear();
    // With quest 0 of three completed this gives {1, 2}, so row 0 shows quest 1.
    for (int32_t i = 0; i < p.quests.Count(); ++i)
        if (!p.quests[i].completed) questIndices_.push_back(i);
    ui::BalanceChildren(rows, questIndices_.size(), rowPrototype_);
    for (size_t row = 0; row < questIndices_.size(); ++row) {
        const QuestView view = ViewOfQuest(p.quests[questIndices_[row]], p);
        ui::Button& name = NameButton(row);
        name.text = view.name;
        // view ends with this pass, so the handler keeps its own copy of the tooltip.
        name.onClick = [this, tooltip = view.tooltip] { popup_.ShowText(tooltip); };
    }
}

}  // namespace dm
