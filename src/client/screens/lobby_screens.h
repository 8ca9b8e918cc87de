#pragma once
// LobbyScreens: the login, character selection and creation screens with the popup that shows every
// error text of the lobby and the confirmation that guards a deletion, under one UiContext root.
#include "client/screens/character_previews.h"
#include "client/screens/ui_character_creation.h"
#include "client/screens/ui_character_selection.h"
#include "client/screens/ui_login.h"

namespace dm {

class LobbyScreens {
public:
    // Takes over the manager's onError (the popup) and onCharactersAvailable (the previews).
    LobbyScreens(ui::Widget& root, NetworkManagerMMOClient& manager, NetworkAuthenticatorMMO& auth,
                 Preferences& preferences, LoginActions actions, CharacterPreviews& previews);

    void Update();

    UILogin login;
    UICharacterCreation creation;
    ui::Confirmation& confirmation;
    UICharacterSelection selection;
    ui::Popup& popup;
};

}  // namespace dm
