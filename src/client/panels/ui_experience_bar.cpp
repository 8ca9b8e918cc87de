/*
 * Shows the player's level and experience on one bar, refreshed each frame and hidden without a
 * player.
 */
#include "client/panels/ui_experience_bar.h"

#include <string>

#include "client/panels/panel_text.h"

namespace dm {

UIExperienceBar::UIExperienceBar(ui::Widget& parent) : panel(parent.Add<ui::Bar>("ExperienceBar")) {
    // A thin strip along the bottom edge, under the skillbar.
    panel.SetAnchor(ui::Anchor::Bottom);
    panel.size = {360, 12};
    panel.fillColor = Color::Hex(0xB8860BFF);
}

void UIExperienceBar::Update(const PanelFrame& frame) {
    panel.visible = frame.player != nullptr;
    if (!frame.player) return;
    // A fraction, not a percentage: 0.256 goes to the bar as it is and is multiplied by 100 for
    // the text, giving 25.60%.
    const float percent = frame.player->ExperiencePercent();
    panel.value = percent;
    panel.text = "Lv." + std::to_string(frame.player->level.get()) + " (" + FixedDecimals(percent * 100.0f, 2) + "%)";
}

}  // namespace dm
