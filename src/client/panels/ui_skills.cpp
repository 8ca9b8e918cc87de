/*
 * Redraws a row for each entry of the player's skill list on each refresh, with row index and
 * skill index the same. The skill supplies level and remaining cooldown, its content data supplies
 * maximum level and cooldown length, and the player decides whether it can be cast or upgraded.
 * Clicks go two ways: the slot hands the index to the local player's input, while the upgrade
 * button sends a command.
 */
#include "client/panels/ui_skills.h"

#include <cmath>
#include <string>

#include "client/panels/item_slot_view.h"
#include "client/panels/panel_text.h"
#include "client/ui/drag_and_drop.h"
#include "client/panels/record_view.h"
#include "client/player_input.h"

namespace dm {

UISkills::UISkills(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("Skills", "Skills"), Shown::WhenOpened, ui::KeyCode::R),
      panel(Root<ui::Panel>()),
      rows(panel.Add<ui::ScrollView>("SkillRows")),
      skillExperienceText(panel.Add<ui::Text>("SkillExperience")) {
    // Under the portrait and the bars, clear of the joystick below.
    panel.SetAnchor(ui::Anchor::TopLeft);
    panel.position = {8, 80};
    panel.size = {300, 340};
    rows.SetAnchor(ui::Anchor::TopLeft);
    rows.position = {6, 6};
    rows.size = {288, 270};
    rows.layout = ui::Layout::Vertical;
    rows.spacing = 4;
    skillExperienceText.SetAnchor(ui::Anchor::BottomLeft);
    skillExperienceText.position = {10, -10};
    skillExperienceText.size = {280, 20};

    rowPrototype_.size = {280, 44};
    rowPrototype_.layout = ui::Layout::Horizontal;
    rowPrototype_.spacing = 8;
    auto& slot = rowPrototype_.Add<ui::Slot>("0");
    slot.slotKind = slot_kinds::kSkills;
    slot.size = {44, 44};
    auto& name = rowPrototype_.Add<ui::Text>("Name");
    name.size = {130, 44};
    auto& upgrade = rowPrototype_.Add<ui::Button>("Upgrade", "Learn");
    upgrade.size = {88, 30};
    panel.visible = false;
}

// These three casts rely on the order in which the constructor adds children to the prototype:
// slot, text, button.
ui::Slot& UISkills::SkillSlot(size_t index) const { return static_cast<ui::Slot&>(rows.Child(index).Child(0)); }
ui::Text& UISkills::NameText(size_t index) const { return static_cast<ui::Text&>(rows.Child(index).Child(1)); }
ui::Button& UISkills::UpgradeButton(size_t index) const {
    return static_cast<ui::Button&>(rows.Child(index).Child(2));
}

void UISkills::Refresh(const HudFrame& frame) {
    Player& p = *frame.player();
    const double now = p.Now();
    const size_t count = size_t(p.skills.Count());
    // Rows must match the skill count before the accessors below index into them.
    ui::BalanceChildren(rows, count, rowPrototype_);
    for (size_t i = 0; i < count; ++i) {
        const int32_t index = int32_t(i);
        const Skill skill = p.skills[index];
        const bool learned = skill.level > 0;
        // A skill this client's content lacks is shown, but nothing can be done with it here.
        const ScriptableSkill* data = skill.FindData();
        const RecordView view = ViewOfSkill(skill, !learned);
        const bool active = learned && data && !data->IsPassive();

        ui::Slot& slot = SkillSlot(i);
        slot.SetName(std::to_string(i));
        // Icon and cooldown text are set only in some cases below, so the old ones must go first.
        slot.ClearContents();
        // An unlearned skill shows no icon unless its content is lacking.
        if (learned || !data) slot.icon = view.icon;
        slot.tooltip = view.tooltip;
        const float left = skill.CooldownRemaining(now);
        if (left > 0) slot.cooldownText = FixedDecimals(left, 0);
        const float cooldown = data ? data->cooldown.Get(skill.level) : 0.0f;
        // The share of the cooldown still to run: 3 seconds left of 12 gives 0.25. A length of 0,
        // also used without data, skips the division.
        slot.cooldown = cooldown > 0 ? left / cooldown : 0.0f;
        slot.draggable = active;
        slot.interactable = active && p.CastCheckSelf(skill, true);
        slot.onClick = [local = frame.local, index] { local->input().TryUseSkill(index, false); };

        NameText(i).text = view.name + (learned ? " (" + std::to_string(skill.level) + ")" : std::string());
        ui::Button& upgrade = UpgradeButton(i);
        // Hidden at the maximum level and for a skill without data, whose maximum is unknown.
        upgrade.visible = data && skill.level < data->maxLevel && p.CanUpgradeSkill(skill);
        upgrade.text = learned ? "Upgrade" : "Learn";
        upgrade.onClick = [frame, index] { SendCommand<&Player::CmdUpgradeSkill>(frame, index); };
    }
    skillExperienceText.text = "Skill Experience: " + std::to_string(p.skillExperience.get());
}

}  // namespace dm
