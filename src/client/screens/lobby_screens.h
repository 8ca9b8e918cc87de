#pragma once
// LobbyScreens: the login, character selection and creation screens with the popup that shows every
// error text of the lobby and the confirmation that guards a deletion, under one UiContext root.
//
// The screens follow one connection's manager at a time. A client that went offline is spent, so the
// program binds the screens to the next connection's manager (Bind): the widgets, the texts typed and
// the popup's message stay.
#include <functional>
#include <string>

#include "client/screens/character_previews.h"
#include "client/screens/ui_character_creation.h"
#include "client/screens/ui_character_selection.h"
#include "client/screens/ui_login.h"

namespace dm {

class LobbyScreens {
public:
    // Binds to `manager`; see Bind.
    LobbyScreens(ui::Widget& root, NetworkManagerMMOClient& manager, NetworkAuthenticatorMMO& auth,
                 Preferences& preferences, LoginActions actions, CharacterPreviews& previews);
    // Gives the bound manager its own callbacks back.
    ~LobbyScreens();
    LobbyScreens(const LobbyScreens&) = delete;
    LobbyScreens& operator=(const LobbyScreens&) = delete;

    // Follows `manager` from now on: its onError shows in the popup and its onCharactersAvailable
    // rebuilds the previews, after the callbacks it had (which run first, and come back to it when the
    // screens bind to another manager or go). The manager bound before must still exist.
    void Bind(NetworkManagerMMOClient& manager, NetworkAuthenticatorMMO& auth);
    NetworkManagerMMOClient& manager() const { return *manager_; }

    void Update();

    UILogin login;
    UICharacterCreation creation;
    ui::Confirmation& confirmation;
    UICharacterSelection selection;
    ui::Popup& popup;

private:
    void Unbind();

    CharacterPreviews& previews_;
    NetworkManagerMMOClient* manager_ = nullptr;
    std::function<void(const std::string&)> managerOnError_;
    std::function<void(const CharactersAvailableMsg&)> managerOnCharacters_;
};

}  // namespace dm
