/*
 * Builds a list of label and value rows once and writes the local player's numbers into them on
 * each refresh. The constructor makes the list together with its first row; later rows and the two
 * attribute buttons find their parents again by widget name. The value texts are kept as
 * references, so a refresh creates no widgets. The buttons change no number here: they send a
 * command, and the texts follow whatever the player then holds.
 */
#include "client/panels/ui_character_info.h"

#include <string>

#include "client/panels/panel_text.h"
#include "content/text_format.h"

namespace dm {

namespace {

// One line of the panel: a label on the left and the value text that Update sets on the right.
ui::Widget& Row(ui::Widget& list, const std::string& label) {
    // The label is also the widget's name, by which the constructor finds the Strength and
    // Intelligence rows; changing such a label means changing its Find call too.
    auto& row = list.Add<ui::Widget>(label);
    row.size = {260, 20};
    auto& name = row.Add<ui::Text>("Label", label);
    name.SetAnchor(ui::Anchor::Left);
    name.size = {120, 20};
    name.color = Color::Gray(0.75f);
    auto& value = row.Add<ui::Text>("Value");
    // The value spans 124 to 224 of the row's 260 px, which leaves the last 28 px, from 232, to a
    // plus button.
    value.SetAnchor(ui::Anchor::Left);
    value.position = {124, 0};
    value.size = {100, 20};
    return row;
}

// Relies on the order in Row: child 0 is the label and child 1 the value. The cast is unchecked,
// so nothing may be added between them.
ui::Text& Value(ui::Widget& row) { return static_cast<ui::Text&>(row.Child(1)); }

// A "+" at the right end of an attribute's row.
ui::Button& PlusButton(ui::Widget& row, const std::string& name) {
    auto& button = row.Add<ui::Button>(name, "+");
    button.SetAnchor(ui::Anchor::Right);
    button.size = {28, 20};
    return button;
}

// Takes a fraction, not a percentage: 0.25 gives "25%".
std::string Percent(float fraction) { return FixedDecimals(fraction * 100.0f, 0) + "%"; }

// To be called once per panel, as every call adds another "Values" list.
ui::Widget& List(ui::Panel& panel) {
    auto& list = panel.Add<ui::Widget>("Values");
    list.SetAnchor(ui::Anchor::TopLeft);
    list.position = {10, 6};
    list.size = {260, 0};
    list.layout = ui::Layout::Vertical;
    list.spacing = 2;
    list.fitContent = true;
    return list;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// damageText must stay the first of the texts, because its List call creates the "Values" widget
// that the others look up and dereference, and the buttons must come after the rows they sit in.
UICharacterInfo::UICharacterInfo(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("CharacterInfo", "Character"), Shown::WhenOpened, ui::KeyCode::T),
      panel(Root<ui::Panel>()),
      damageText(Value(Row(List(panel), "Damage"))),
      defenseText(Value(Row(*panel.Find("Values"), "Defense"))),
      healthText(Value(Row(*panel.Find("Values"), "Health"))),
      manaText(Value(Row(*panel.Find("Values"), "Mana"))),
      criticalText(Value(Row(*panel.Find("Values"), "Critical"))),
      blockText(Value(Row(*panel.Find("Values"), "Block"))),
      speedText(Value(Row(*panel.Find("Values"), "Speed"))),
      levelText(Value(Row(*panel.Find("Values"), "Level"))),
      experienceText(Value(Row(*panel.Find("Values"), "Experience"))),
      skillExperienceText(Value(Row(*panel.Find("Values"), "Skill Experience"))),
      strengthText(Value(Row(*panel.Find("Values"), "Strength"))),
      intelligenceText(Value(Row(*panel.Find("Values"), "Intelligence"))),
      strengthButton(PlusButton(*panel.Find("Strength"), "StrengthButton")),
      intelligenceButton(PlusButton(*panel.Find("Intelligence"), "IntelligenceButton")) {
    // Twelve rows of 22 px under the title: fits a phone's 450 px height.
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {280, 300};
    panel.visible = false;
}

void UICharacterInfo::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    damageText.text = std::to_string(p.damage());
    defenseText.text = std::to_string(p.defense());
    healthText.text = std::to_string(p.healthMax());
    manaText.text = std::to_string(p.manaMax());
    criticalText.text = Percent(p.criticalChance());
    blockText.text = Percent(p.blockChance());
    speedText.text = FormatFloat(p.speed());
    levelText.text = std::to_string(p.level.get());
    experienceText.text = std::to_string(p.experience()) + " / " + std::to_string(p.experienceMax());
    skillExperienceText.text = std::to_string(p.skillExperience.get());
    strengthText.text = std::to_string(p.strength.get());
    intelligenceText.text = std::to_string(p.intelligence.get());

    // Both attributes draw on the same points, so the two buttons switch together.
    const bool spendable = p.AttributesSpendable() > 0;
    strengthButton.interactable = spendable;
    intelligenceButton.interactable = spendable;
    // The handlers hold a copy of the frame and are renewed on each refresh, so a click works with
    // the latest one.
    strengthButton.onClick = [frame] { SendCommand<&Player::CmdIncreaseStrength>(frame); };
    intelligenceButton.onClick = [frame] { SendCommand<&Player::CmdIncreaseIntelligence>(frame); };
}

}  // namespace dm
