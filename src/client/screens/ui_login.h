#pragma once
// UILogin: the first screen. Account, password and server, and the buttons that start a client (login
// and register do the same: an unknown account is made at its first login), a host, or a dedicated
// server, cancel a connection under way, or quit. It shows while the client is offline or logging in.
#include <functional>
#include <string>

#include "client/net/network_manager_client.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui.h"
#include "protocol/network_authenticator_mmo.h"

namespace dm {

// What the login screen's buttons start; the program's faces fill it in.
struct LoginActions {
    // A client, a host or a server runs in this process.
    std::function<bool()> networkActive;
    std::function<void(const std::string& address)> startClient;
    std::function<void()> startHost;
    std::function<void()> startServer;
    std::function<void()> stopClient;
    std::function<void()> quit;
    // The selection screen's Start asked for the character at `index`.
    std::function<void(int32_t index)> enterWorld;
    // A web-browser build can neither host nor serve.
    bool webBuild = false;
};

class UILogin {
public:
    static constexpr const char* kLastServer = "LastServer";

    // Selects the server that "LastServer" names, when it names one of the list.
    UILogin(ui::Widget& parent, NetworkManagerMMOClient& manager, NetworkAuthenticatorMMO& auth,
            Preferences& preferences, LoginActions actions);
    // Stores the shown server's name under "LastServer".
    ~UILogin();
    UILogin(const UILogin&) = delete;
    UILogin& operator=(const UILogin&) = delete;

    void Update();

    // From now on the screen reads `manager` and fills in `auth` (a new connection's); the texts and the
    // chosen server stay.
    void Bind(NetworkManagerMMOClient& manager, NetworkAuthenticatorMMO& auth);

    // The address of the server chosen in the list; what the login and register buttons connect to.
    const std::string& networkAddress() const { return networkAddress_; }

    ui::Panel& panel;
    ui::Text& statusText;
    ui::InputField& accountInput;
    ui::InputField& passwordInput;
    ui::DropDown& serverDropdown;
    ui::Button& loginButton;
    ui::Button& registerButton;
    ui::Button& hostButton;
    ui::Button& dedicatedButton;
    ui::Button& cancelButton;
    ui::Button& quitButton;
    ui::Text& registerMessage;

private:
    bool NetworkActive() const { return actions_.networkActive && actions_.networkActive(); }
    void FillServerList();

    NetworkManagerMMOClient* manager_;
    NetworkAuthenticatorMMO* auth_;
    Preferences& preferences_;
    LoginActions actions_;
    std::string networkAddress_;
    std::string shownServer_;  // for "LastServer" when the screen goes
};

}  // namespace dm
