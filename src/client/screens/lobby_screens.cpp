#include "client/screens/lobby_screens.h"

namespace dm {

LobbyScreens::LobbyScreens(ui::Widget& root, NetworkManagerMMOClient& manager, NetworkAuthenticatorMMO& auth,
                           Preferences& preferences, LoginActions actions, CharacterPreviews& previews)
    : login(root, manager, auth, preferences, actions),
      creation(root, manager),
      confirmation(root.Add<ui::Confirmation>()),
      selection(root, manager, creation, confirmation, previews, actions.quit),
      popup(root.Add<ui::Popup>()) {
    manager.onError = [this](const std::string& text) { popup.Show(text); };
    manager.onCharactersAvailable = [&previews](const CharactersAvailableMsg& message) { previews.Show(message); };
}

void LobbyScreens::Update() {
    login.Update();
    creation.Update();
    selection.Update();
}

}  // namespace dm
