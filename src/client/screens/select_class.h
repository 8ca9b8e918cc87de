#pragma once
// SelectClass: the creation screen's three class buttons. The class drop-down stays only as the
// carrier of the chosen index (shrunk to nothing); a button sets it and names the class in a label, and
// the chosen class's button is the one that cannot be pressed.
#include <array>
#include <string>

#include "engine/ui/ui.h"
#include "world/character_classes.h"

namespace dm {

class SelectClass {
public:
    // Adds the buttons in a row under `parent`, in the order of `classes`, and shrinks `classDropdown`.
    SelectClass(ui::Widget& parent, ui::DropDown& classDropdown, ui::Text& nameText);

    // Button i: the class becomes classes[i], shown in the label and selected in the drop-down
    // without its change event.
    void OnButton(size_t index);
    // Every frame: the button of the class the label shows is disabled, the other two are enabled; a
    // label that shows none of them leaves the buttons as they are.
    void Update();

    std::array<std::string, character_classes::kAll.size()> classes{
        character_classes::kWarrior, character_classes::kArcher, character_classes::kMage};
    ui::Widget& row;
    std::array<ui::Button*, 3> classButtons{};
    std::string playerClass;

private:
    ui::DropDown& classDropdown_;
    ui::Text& nameText_;
};

}  // namespace dm
