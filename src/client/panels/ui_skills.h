#pragma once
// UISkills: the local player's skills (toggled with R). Each row shows the skill's slot (image once
// learned, tooltip with requirements until then, cooldown), its name and level, and a Learn or Upgrade
// button while the player can upgrade it. A click on a learned active skill that is ready uses it;
// such skills drag onto the skillbar. The panel also shows the skill experience to spend.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UISkills : public HudPanel {
public:
    explicit UISkills(ui::Widget& parent);

    // Row i: the skill's Slot (named i), its "Name" text and its "Upgrade" button.
    ui::Slot& SkillSlot(size_t index) const;
    ui::Text& NameText(size_t index) const;
    ui::Button& UpgradeButton(size_t index) const;

    ui::Panel& panel;
    ui::ScrollView& rows;
    ui::Text& skillExperienceText;

private:
    void Refresh(const HudFrame& frame) override;

    ui::Widget rowPrototype_;
};

}  // namespace dm
