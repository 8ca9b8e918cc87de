#include "client/panels/ui_cast_bar.h"

#include "client/panels/panel_text.h"

namespace dm {

UICastBar::UICastBar(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Widget>("CastBar"), Shown::WithPlayer),
      panel(root()),
      bar(panel.Add<ui::Bar>("Progress")),
      skillName(bar.Add<ui::Text>("SkillName")),
      remaining(bar.Add<ui::Text>("Remaining")) {
    // Above the skillbar, in the middle, where the eye already is while fighting.
    panel.SetAnchor(ui::Anchor::Bottom);
    panel.position = {0, -128};
    panel.size = {240, 22};
    bar.fillParent = true;
    bar.fillColor = Color::Hex(0xE1B12CFF);
    skillName.SetAnchor(ui::Anchor::Left);
    skillName.position = {6, 0};
    skillName.size = {160, 20};
    remaining.SetAnchor(ui::Anchor::Right);
    remaining.position = {-6, 0};
    remaining.size = {60, 20};
    remaining.align = ui::TextAlign::Right;
    panel.visible = false;
}

void UICastBar::Refresh(const HudFrame& frame) {
    const Player* p = frame.player();
    // A skill this client's content lacks shows no bar: it does not know whether the skill wants one.
    const ScriptableSkill* data = p->state() == states::kCasting && p->skills.ValidIndex(p->currentSkill.get())
                                      ? p->skills[p->currentSkill.get()].FindData()
                                      : nullptr;
    const bool casting = data && data->showCastBar;
    panel.visible = casting;
    if (!casting) return;
    const Skill& skill = p->skills[p->currentSkill.get()];
    const float castTime = data->castTime.Get(skill.level);
    const float left = skill.CastTimeRemaining(p->Now());
    bar.value = castTime > 0 ? (castTime - left) / castTime : 1.0f;
    skillName.text = data->DisplayName();
    remaining.text = FixedDecimals(left, 1) + "s";
}

}  // namespace dm
