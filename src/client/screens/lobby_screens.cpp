/*
 * Hooks the popup and the previews into a connection's manager and updates the three screens each
 * frame. Bind sets the manager's own two callbacks aside and installs wrappers that call them
 * first. Unbind moves them back.
 */
#include "client/screens/lobby_screens.h"

namespace dm {

LobbyScreens::LobbyScreens(ui::Widget& root, NetworkManagerMMOClient& manager, NetworkAuthenticatorMMO& auth,
                           Preferences& preferences, LoginActions actions, CharacterPreviews& previews)
    : login(root, manager, auth, preferences, actions),
      creation(root, manager),
      confirmation(root.Add<ui::Confirmation>()),
      selection(root, manager, creation, confirmation, previews, actions.quit),
      popup(root.Add<ui::Popup>()),
      previews_(previews) {
    selection.onStart = actions.enterWorld;
    Bind(manager, auth);
}

LobbyScreens::~LobbyScreens() { Unbind(); }

void LobbyScreens::Unbind() {
    // Null until the constructor's first Bind, so there is nothing to give back yet.
    if (!manager_) return;
    manager_->onError = std::move(managerOnError_);
    manager_->onCharactersAvailable = std::move(managerOnCharacters_);
    manager_ = nullptr;
}

void LobbyScreens::Bind(NetworkManagerMMOClient& manager, NetworkAuthenticatorMMO& auth) {
    // Must come before the callbacks are saved. Binding the same manager twice would otherwise
    // save the wrapper as its own predecessor, and it would call itself without end.
    Unbind();
    manager_ = &manager;
    managerOnError_ = manager.onError;
    managerOnCharacters_ = manager.onCharactersAvailable;
    manager.onError = [this](const std::string& text) {
        if (managerOnError_) managerOnError_(text);
        popup.Show(text);
    };
    manager.onCharactersAvailable = [this](const CharactersAvailableMsg& message) {
        if (managerOnCharacters_) managerOnCharacters_(message);
        previews_.Show(message);
    };
    login.Bind(manager, auth);
    creation.Bind(manager);
    selection.Bind(manager);
    previews_.Clear();
}

void LobbyScreens::Update() {
    login.Update();
    creation.Update();
    selection.Update();
}

}  // namespace dm
