#include "client/panels/ui_experience_bar.h"

#include <string>

#include "client/panels/panel_text.h"

namespace dm {

UIExperienceBar::UIExperienceBar(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Bar>("ExperienceBar"), Shown::WithPlayer), panel(Root<ui::Bar>()) {
    // A strip along the bottom edge, under the skillbar, tall enough for its text and clear of the edge.
    panel.SetAnchor(ui::Anchor::Bottom);
    panel.position = {0, -4};
    panel.size = {360, 18};
    panel.fillColor = Color::Hex(0xB8860BFF);
}

void UIExperienceBar::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    const float percent = p.ExperiencePercent();
    panel.value = percent;
    panel.text = "Lv." + std::to_string(p.level.get()) + " (" + FixedDecimals(percent * 100.0f, 2) + "%)";
}

}  // namespace dm
