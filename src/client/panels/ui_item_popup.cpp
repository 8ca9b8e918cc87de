/*
 * One popup shared by several panels: Show fills it with an icon, a text and two optional
 * functions, and brings it to the front. canAct_ is kept so that Refresh can ask it again while
 * the popup is open.
 */
#include "client/panels/ui_item_popup.h"

namespace dm {

UIItemPopup::UIItemPopup(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("ItemPopup", "Item"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      image(panel.Add<ui::Image>("Image")),
      text(panel.Add<ui::Text>("Text")),
      actionButton(panel.Add<ui::Button>("Action", "Use")) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {300, 260};
    image.SetAnchor(ui::Anchor::TopLeft);
    image.position = {10, 10};
    image.size = {48, 48};
    text.SetAnchor(ui::Anchor::TopLeft);
    text.position = {68, 10};
    text.size = {222, 170};
    text.wrap = true;
    actionButton.SetAnchor(ui::Anchor::Bottom);
    actionButton.position = {0, -10};
    panel.visible = false;
}

void UIItemPopup::Show(const std::string& icon, const std::string& tooltip, std::function<bool()> canAct,
                       std::function<void()> action) {
    image.icon = icon;
    text.text = tooltip;
    canAct_ = std::move(canAct);
    // Tests canAct_ before calling it, because calling an empty std::function throws; no function
    // means a disabled button.
    actionButton.interactable = canAct_ && canAct_();
    // The action moves into the handler and replaces the one from the previous Show. A click hides
    // the popup whether or not there is an action.
    actionButton.onClick = [this, action = std::move(action)] {
        if (action) action();
        panel.Hide();
    };
    panel.Show();
    panel.MoveToFront();
}

void UIItemPopup::Refresh(const HudFrame&) { actionButton.interactable = canAct_ && canAct_(); }

}  // namespace dm
