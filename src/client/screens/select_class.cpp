/*
 * Keeps a row of class buttons, a label and a hidden drop-down in step: a press writes the choice
 * to the label and the drop-down, and Update reads the label back to set the buttons.
 */
#include "client/screens/select_class.h"

#include "engine/core/log.h"

namespace dm {

SelectClass::SelectClass(ui::Widget& parent, ui::DropDown& classDropdown, ui::Text& nameText)
    : row(parent.Add<ui::Widget>("ClassButtons")), classDropdown_(classDropdown), nameText_(nameText) {
    row.layout = ui::Layout::Horizontal;
    row.spacing = 6;
    row.fitContent = true;
    row.size = {0, 34};
    for (size_t i = 0; i < classes.size(); ++i) {
        auto& button = row.Add<ui::Button>(classes[i] + "Button", classes[i]);
        button.size = {96, 34};
        // Holds `this`, so the object must stay where it was built.
        button.onClick = [this, i] { OnButton(i); };
        classButtons[i] = &button;
    }
    classDropdown_.size = {0, 0};
    classDropdown_.visible = false;
    log::Info("Dropdown hidden");
}

void SelectClass::OnButton(size_t index) {
    if (index >= classes.size()) return;
    playerClass = classes[index];
    nameText_.text = playerClass;
    classDropdown_.SetSelected(int(index), false);
    log::Info("Option selected: {}", index);
}

void SelectClass::Update() {
    for (size_t i = 0; i < classes.size(); ++i) {
        // With "Archer" in the label, i is 1: button 1 is disabled, 0 and 2 are enabled.
        if (nameText_.text != classes[i]) continue;
        for (size_t j = 0; j < classes.size(); ++j) classButtons[j]->interactable = j != i;
        return;
    }
}

}  // namespace dm
