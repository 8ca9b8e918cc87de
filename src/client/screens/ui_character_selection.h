#pragma once
// UICharacterSelection: the account's characters, standing as previews in the lobby, with a list of
// their names for touch. Selecting one (a name, or a click on its preview) marks it; Start enters the
// world with it, Delete asks first, Create opens the creation screen while the account has room.
#include <functional>

#include "client/net/network_manager_client.h"
#include "client/screens/character_previews.h"
#include "client/screens/ui_character_creation.h"
#include "engine/ui/ui.h"

namespace dm {

class UICharacterSelection {
public:
    UICharacterSelection(ui::Widget& parent, NetworkManagerMMOClient& manager, UICharacterCreation& creation,
                         ui::Confirmation& confirmation, CharacterPreviews& previews, std::function<void()> quit);

    void Update();
    // A click on preview `index` (SelectableCharacter): it becomes the selection and carries the marker.
    void SelectPreview(int32_t index);
    // From now on the screen reads and asks `manager` (a new connection's).
    void Bind(NetworkManagerMMOClient& manager) { manager_ = &manager; }

    // Told after Start asked for the character (the program shows the way into the world).
    std::function<void(int32_t index)> onStart;

    ui::Panel& panel;
    ui::Widget& characterList;  // one button per character, named by its index
    ui::Button& startButton;
    ui::Button& deleteButton;
    ui::Button& createButton;
    ui::Button& quitButton;

private:
    NetworkManagerMMOClient* manager_;
    UICharacterCreation& creation_;
    ui::Confirmation& confirmation_;
    CharacterPreviews& previews_;
    std::function<void()> quit_;
    ui::Button namePrototype_;
};

}  // namespace dm
