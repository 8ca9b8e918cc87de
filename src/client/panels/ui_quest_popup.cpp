/*
 * Shows one quest text at a time in a shared window. The two Show methods each replace text,
 * condition and click handler and bring the window to the front; Refresh then evaluates the
 * condition again, so the button follows it while the window is open.
 */
#include "client/panels/ui_quest_popup.h"

namespace dm {

UIQuestPopup::UIQuestPopup(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("QuestPopup", "Quest"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      text(panel.Add<ui::Text>("Text")),
      actionButton(panel.Add<ui::Button>("Action", "Accept")) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {340, 280};
    text.SetAnchor(ui::Anchor::TopLeft);
    text.position = {10, 10};
    text.size = {320, 200};
    text.wrap = true;
    actionButton.SetAnchor(ui::Anchor::Bottom);
    actionButton.position = {0, -10};
    actionButton.size = {120, 30};
    panel.visible = false;
}

void UIQuestPopup::ShowText(const std::string& tooltip) {
    text.text = tooltip;
    // Without a condition Refresh computes false, so nothing left from an earlier offer is called.
    canAct_ = nullptr;
    actionButton.visible = false;
    actionButton.onClick = nullptr;
    panel.Show();
    panel.MoveToFront();
}

void UIQuestPopup::ShowAction(const std::string& tooltip, const std::string& label, std::function<bool()> canAct,
                              std::function<void()> action) {
    text.text = tooltip;
    canAct_ = std::move(canAct);
    actionButton.visible = true;
    actionButton.text = label;
    // An empty canAct counts as false and leaves the button disabled.
    actionButton.interactable = canAct_ && canAct_();
    actionButton.onClick = [this, action = std::move(action)] {
        if (action) action();
        panel.Hide();
    };
    panel.Show();
    panel.MoveToFront();
}

void UIQuestPopup::Refresh(const HudFrame&) { actionButton.interactable = canAct_ && canAct_(); }

}  // namespace dm
