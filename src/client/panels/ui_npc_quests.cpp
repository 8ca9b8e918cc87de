/*
 * Lists the quests the targeted NPC has for the player and hands a clicked one to the shared quest
 * popup. Refresh rebuilds the rows and their offer indices together, so row i and offerIndices_[i]
 * belong to the same quest. The popup gets its text, condition and action at the click, and the
 * action sends the command.
 */
#include "client/panels/ui_npc_quests.h"

#include "client/panels/quest_texts.h"
#include "world/npc/npc.h"
#include "world/quest_offer.h"

namespace dm {

UINpcQuests::UINpcQuests(ui::Widget& parent, UIQuestPopup& popup)
    : HudPanel(parent.Add<ui::Panel>("NpcQuests", "Quests"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      rows(panel.Add<ui::ScrollView>("NpcQuestRows")),
      popup_(popup) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.position = {-200, 0};
    panel.size = {260, 280};
    rows.SetAnchor(ui::Anchor::TopLeft);
    rows.position = {6, 6};
    rows.size = {248, 240};
    rows.layout = ui::Layout::Vertical;
    rows.spacing = 4;
    // NameButton casts child 0 of a row to a button, so the button has to stay the first child.
    rowPrototype_.size = {240, 30};
    auto& name = rowPrototype_.Add<ui::Button>("Name");
    name.size = {240, 30};
    panel.visible = false;
}

const Npc* UINpcQuests::NpcInRange(const Player& player) {
    const auto* npc = dynamic_cast<const Npc*>(player.target());
    return npc && player.ClosestDistance(*npc) <= player.interactionRange ? npc : nullptr;
}

ui::Button& UINpcQuests::NameButton(size_t row) const {
    return static_cast<ui::Button&>(rows.Child(row).Child(0));
}

void UINpcQuests::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    const Npc* npc = NpcInRange(p);
    if (!npc) {
        panel.Hide();
        // The popup goes too: its button would act on an offer of the NPC just left.
        popup_.Hide();
        return;
    }
    const std::vector<const ScriptableQuest*> visible = QuestsVisibleFor(npc->quests, p);
    offerIndices_.clear();
    ui::BalanceChildren(rows, visible.size(), rowPrototype_);
    for (size_t row = 0; row < visible.size(); ++row) {
        const ScriptableQuest& quest = *visible[row];
        // Looked up in the NPC's whole list, because a row number counts only the visible quests
        // and shifts when one is filtered out.
        const int32_t offer = QuestOfferIndex(npc->quests, quest.Name());
        offerIndices_.push_back(offer);
        ui::Button& name = NameButton(row);
        name.text = quest.Name();
        const std::string questName = quest.Name();
        // `quest` refers to the quest object itself, not to the local list of pointers, which is
        // gone by the time of the click.
        name.onClick = [this, frame, &quest, questName, offer] {
            const Player& me = *frame.player();
            const std::string text = NpcQuestPopupText(me, quest);
            // Whether the quest is held (-1: not held) is asked at the click, so one accepted
            // since the last Refresh already gets "Complete".
            if (me.GetQuestIndexByName(questName) == -1) {
                popup_.ShowAction(text, "Accept", [] { return true; },
                                  [frame, offer] { SendCommand<&Player::CmdAcceptQuest>(frame, offer); });
            } else {
                // The condition is passed as a function that asks the player anew at each call,
                // not as the answer at the click.
                popup_.ShowAction(
                    text, "Complete", [frame, questName] { return frame.player()->CanCompleteQuest(questName); },
                    [frame, offer] { SendCommand<&Player::CmdCompleteQuest>(frame, offer); });
            }
        };
    }
}

}  // namespace dm
