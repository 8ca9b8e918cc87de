/*
 * Shows the account's characters as a column of name buttons and turns the choice into start,
 * delete and create requests. The choice lives in the manager's selection: SelectPreview writes
 * it, and Update reads it each frame to place the marker, colour the names and rebuild the button
 * callbacks. The panel gives way while the creation form is open and returns once that closes.
 */
#include "client/screens/ui_character_selection.h"

#include <string>

#include "engine/core/log.h"

namespace dm {

namespace {
// Called once, for characterList; the button initialisers look the column up by name and need it
// to exist.
ui::Widget& Column(ui::Panel& panel) {
    auto& column = panel.Add<ui::Widget>("Column");
    column.SetAnchor(ui::Anchor::Top);
    column.position = {0, 8};
    column.size = {200, 0};
    column.layout = ui::Layout::Vertical;
    column.spacing = 6;
    column.fitContent = true;
    return column;
}

ui::Button& ColumnButton(ui::Widget& column, const char* name, const char* text) {
    auto& button = column.Add<ui::Button>(name, text);
    button.size = {200, 30};
    return button;
}
}  // namespace

// A column at the left edge, so the previews in the middle of the lobby stay in sight.
UICharacterSelection::UICharacterSelection(ui::Widget& parent, NetworkManagerMMOClient& manager,
                                           UICharacterCreation& creation, ui::Confirmation& confirmation,
                                           CharacterPreviews& previews, std::function<void()> quit)
    : panel(parent.Add<ui::Panel>("CharacterSelection", "Characters")),
      characterList(Column(panel).Add<ui::Widget>("Characters")),
      startButton(ColumnButton(*panel.Find("Column"), "StartButton", "Start")),
      deleteButton(ColumnButton(*panel.Find("Column"), "DeleteButton", "Delete")),
      createButton(ColumnButton(*panel.Find("Column"), "CreateButton", "Create")),
      quitButton(ColumnButton(*panel.Find("Column"), "QuitButton", "Quit")),
      manager_(&manager),
      creation_(creation),
      confirmation_(confirmation),
      previews_(previews),
      quit_(std::move(quit)) {
    panel.SetAnchor(ui::Anchor::Left);
    panel.position = {12, 0};
    panel.size = {220, 400};
    panel.closable = false;
    characterList.size = {200, 0};
    characterList.layout = ui::Layout::Vertical;
    characterList.spacing = 4;
    characterList.fitContent = true;
    namePrototype_.size = {200, 32};
    namePrototype_.color = Color::Hex(0x22313FFF);
    panel.visible = false;
}

void UICharacterSelection::SelectPreview(int32_t index) {
    manager_->selection = index;
    // Moves the marker at once instead of at the next Update.
    previews_.Mark(index);
}

void UICharacterSelection::Update() {
    if (manager_->state != NetworkState::Lobby || creation_.panel.visible) {
        panel.visible = false;
        return;
    }
    panel.visible = true;
    // Every preview but the selected one drops its marker.
    previews_.Mark(manager_->selection);
    // Before the first list arrives the panel shows, but its names and callbacks are left
    // untouched.
    if (!manager_->charactersAvailableMsg) return;

    const auto& characters = manager_->charactersAvailableMsg->characters;
    // The loop below needs one child per character, each a ui::Button, since static_cast doesn't
    // check the type.
    ui::BalanceChildren(characterList, characters.size(), namePrototype_);
    for (size_t i = 0; i < characters.size(); ++i) {
        auto& name = static_cast<ui::Button&>(characterList.Child(i));
        name.SetName(std::to_string(i));
        name.text = characters[i].name + " (" + characters[i].className + ")";
        // Copied into the callback, which runs long after the loop variable is gone.
        const int32_t index = int32_t(i);
        name.color = index == manager_->selection ? Color::Hex(0x2980B9FF) : namePrototype_.color;
        name.onClick = [this, index] { SelectPreview(index); };
    }

    const int32_t selection = manager_->selection;
    // The sign is tested first because -1 as a size_t would be a huge number. With 3 characters, 0
    // to 2 count as selected, -1 and 3 don't.
    const bool selected = selection >= 0 && size_t(selection) < characters.size();
    startButton.visible = selection != -1;
    deleteButton.visible = selection != -1;
    // The request goes out before the previews are removed, and onStart runs last with the same
    // index. Hide holds only until the next Update if the manager is still in the Lobby state.
    startButton.onClick = [this, selection] {
        manager_->RequestCharacterSelect(selection);
        previews_.Clear();
        panel.Hide();
        if (onStart) onStart(selection);
    };
    // The name as the list shows it now: the question names what the player sees.
    const std::string selectedName = selected ? characters[size_t(selection)].name : std::string();
    deleteButton.onClick = [this, selection, name = selectedName] {
        log::Info("Index that will be sent with delete: {}", selection);
        // The answer callback carries its own copy of the index, so picking another character
        // while the question is open doesn't change which index is sent.
        confirmation_.Show("Do you really want to delete <b>" + name + "</b>?",
                           [this, selection] { manager_->RequestCharacterDelete(selection); });
    };

    // With a limit of 4, a list of 3 leaves Create enabled and a list of 4 disables it.
    createButton.interactable = int32_t(characters.size()) < manager_->settings.characterLimit;
    createButton.onClick = [this] {
        panel.Hide();
        // Once the form is visible, the check at the top of Update keeps this panel hidden until
        // it closes.
        creation_.Show();
    };
    quitButton.onClick = [this] {
        // quit may have been passed empty, and calling an empty std::function throws.
        if (quit_) quit_();
    };
}

}  // namespace dm
