#pragma once
// The quest popup both quest windows open: the quest's text and, for the NPC's offers, one action
// button ("Accept" or "Complete") whose condition and action the opening window gives.
#include <functional>
#include <string>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIQuestPopup : public HudPanel {
public:
    explicit UIQuestPopup(ui::Widget& parent);

    // Opens with the text alone (the quest list's popup).
    void ShowText(const std::string& text);
    // Opens with an action button labelled `label`, interactable while `canAct` holds; `action` runs on
    // it and then the popup closes.
    void ShowAction(const std::string& text, const std::string& label, std::function<bool()> canAct,
                    std::function<void()> action);
    void Hide() { panel.Hide(); }

    ui::Panel& panel;
    ui::Text& text;
    ui::Button& actionButton;

private:
    void Refresh(const HudFrame& frame) override;

    std::function<bool()> canAct_;
};

}  // namespace dm
