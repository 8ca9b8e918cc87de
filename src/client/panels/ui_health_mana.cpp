/*
 * Copies the local player's health and mana into two stacked bars on each Refresh, using the
 * percentage for the fill and the raw numbers for the text.
 */
#include "client/panels/ui_health_mana.h"

#include <string>

namespace dm {

namespace {
// For example, 75 and 100 give "75 / 100".
std::string OutOf(int32_t value, int32_t max) { return std::to_string(value) + " / " + std::to_string(max); }
}  // namespace

UIHealthMana::UIHealthMana(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Widget>("HealthMana"), Shown::WithPlayer),
      panel(root()),
      healthBar(panel.Add<ui::Bar>("Health")),
      manaBar(panel.Add<ui::Bar>("Mana")) {
    // Beside the portrait, top left.
    panel.SetAnchor(ui::Anchor::TopLeft);
    panel.position = {76, 10};
    panel.layout = ui::Layout::Vertical;
    panel.spacing = 4;
    // The height starts at 0 and comes from the content: two bars of 20 with a gap of 4 make 44.
    panel.fitContent = true;
    panel.size = {200, 0};
    healthBar.size = {200, 20};
    healthBar.fillColor = Color::Hex(0xC0392BFF);
    manaBar.size = {200, 20};
    manaBar.fillColor = Color::Hex(0x2E86DEFF);
}

void UIHealthMana::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    healthBar.value = p.HealthPercent();
    healthBar.text = OutOf(p.health(), p.healthMax());
    manaBar.value = p.ManaPercent();
    manaBar.text = OutOf(p.mana(), p.manaMax());
}

}  // namespace dm
