/*
 * Lays out the new character form and turns it into a creation request. The class buttons write
 * the choice into the drop-down, and Create sends the typed name with the drop-down's index.
 * Update reads the manager's settings again each frame, so a newly bound manager takes effect
 * without rebuilding the form.
 */
#include "client/screens/ui_character_creation.h"

namespace dm {

namespace {
// Runs once, for nameInput; the later initialisers find the form by its name, so nameInput has to
// be initialised before them.
ui::Widget& Form(ui::Panel& panel) {
    auto& form = panel.Add<ui::Widget>("Form");
    form.SetAnchor(ui::Anchor::Top);
    form.position = {0, 10};
    form.size = {300, 0};
    form.layout = ui::Layout::Vertical;
    form.spacing = 6;
    form.fitContent = true;
    return form;
}
}  // namespace

UICharacterCreation::UICharacterCreation(ui::Widget& parent, NetworkManagerMMOClient& manager)
    : panel(parent.Add<ui::Panel>("CharacterCreation", "New character")),
      nameInput(Form(panel).Add<ui::InputField>("Name")),
      classDropdown(panel.Find("Form")->Add<ui::DropDown>("Class")),
      classText(panel.Find("Form")->Add<ui::Text>("ClassName")),
      createButton(panel.Find("Form")->Add<ui::Button>("CreateButton", "Create")),
      cancelButton(panel.Find("Form")->Add<ui::Button>("CancelButton", "Cancel")),
      selectClass(*panel.Find("Form"), classDropdown, classText),
      manager_(&manager) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {320, 250};
    panel.closable = false;
    nameInput.size = {300, 28};
    nameInput.placeholder = "Name";
    nameInput.characterLimit = manager.settings.characterNameMaxLength;
    classText.size = {300, 20};
    classText.align = ui::TextAlign::Center;
    createButton.size = cancelButton.size = {300, 30};
    // The class row sits between the label and the buttons.
    selectClass.row.MoveToFront();
    createButton.MoveToFront();
    cancelButton.MoveToFront();
    // A new character is a Warrior until another class is chosen.
    classDropdown.options = manager.settings.playerClasses;
    // Comes after the options are filled, because it selects an index among them.
    selectClass.OnButton(0);
    panel.visible = false;
}

void UICharacterCreation::Update() {
    // Leaving the lobby closes the form, and returning doesn't reopen it: that takes another Show.
    if (!panel.visible || manager_->state != NetworkState::Lobby) {
        panel.visible = false;
        return;
    }
    classDropdown.options = manager_->settings.playerClasses;
    selectClass.Update();

    createButton.interactable = manager_->IsAllowedCharacterName(nameInput.text);
    createButton.onClick = [this] {
        // The class travels as an index that OnButton took from SelectClass's own list, so that
        // list and playerClasses must keep the same order.
        manager_->RequestCharacterCreate(nameInput.text, classDropdown.selected);
        panel.Hide();
    };
    cancelButton.onClick = [this] {
        // Cancel empties the name; Create leaves it in the field.
        nameInput.text.clear();
        panel.Hide();
    };
}

}  // namespace dm
