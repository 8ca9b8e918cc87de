/*
 * Builds the login form and, on each update, derives its whole state from the bound manager, the
 * authenticator's name and password rules and the process's network activity. Input flows out two
 * ways: account and password are written into the authenticator, while the chosen server's address
 * is kept for the start action. Buttons only call the supplied actions, and an action left empty
 * does nothing. The shown server's name is saved when the screen is destroyed and selected again
 * when one is built.
 */
#include "client/screens/ui_login.h"

namespace dm {

namespace {
// Adds the caption first and the widget second, because the column stacks its children vertically.
// Only the widget is returned; the caption stays reachable through its name, such as
// "AccountLabel".
template <typename T>
T& Labelled(ui::Widget& column, const std::string& name, const std::string& label) {
    auto& text = column.Add<ui::Text>(name + "Label", label);
    text.size = {300, 18};
    text.color = Color::Gray(0.8f);
    auto& widget = column.Add<T>(name);
    widget.size = {300, 28};
    return widget;
}

// The constructor calls this once, while initialising statusText, and every later member finds the
// result by the name "Form". Members are initialised in the order the class declares them, so
// statusText must stay declared before the other form widgets.
ui::Widget& Column(ui::Panel& panel) {
    auto& column = panel.Add<ui::Widget>("Form");
    column.SetAnchor(ui::Anchor::Top);
    column.position = {0, 8};
    column.size = {300, 0};
    column.layout = ui::Layout::Vertical;
    column.spacing = 4;
    column.fitContent = true;
    return column;
}

// Called for the first button of a row only; the buttons after it find the row by `name`. That
// button must therefore be declared first: loginButton for "ClientButtons", dedicatedButton for
// "OtherButtons".
ui::Widget& ButtonRow(ui::Widget& column, const char* name) {
    auto& row = column.Add<ui::Widget>(name);
    row.layout = ui::Layout::Horizontal;
    row.spacing = 6;
    row.fitContent = true;
    row.size = {0, 30};
    return row;
}

ui::Button& RowButton(ui::Widget& row, const char* name, const char* text) {
    auto& button = row.Add<ui::Button>(name, text);
    button.size = {96, 30};
    return button;
}
}  // namespace

// The form is one column of 300 px and 390 px: it fits a phone in landscape (800 x 450).
UILogin::UILogin(ui::Widget& parent, NetworkManagerMMOClient& manager, NetworkAuthenticatorMMO& auth,
                 Preferences& preferences, LoginActions actions)
    : panel(parent.Add<ui::Panel>("Login", "Drossmoor")),
      statusText(Column(panel).Add<ui::Text>("Status")),
      accountInput(Labelled<ui::InputField>(*panel.Find("Form"), "Account", "Account")),
      passwordInput(Labelled<ui::InputField>(*panel.Find("Form"), "Password", "Password")),
      serverDropdown(Labelled<ui::DropDown>(*panel.Find("Form"), "Server", "Server")),
      loginButton(RowButton(ButtonRow(*panel.Find("Form"), "ClientButtons"), "LoginButton", "Login")),
      registerButton(RowButton(*panel.Find("ClientButtons"), "RegisterButton", "Register")),
      hostButton(RowButton(*panel.Find("ClientButtons"), "HostButton", "Host")),
      dedicatedButton(RowButton(ButtonRow(*panel.Find("Form"), "OtherButtons"), "DedicatedButton", "Server")),
      cancelButton(RowButton(*panel.Find("OtherButtons"), "CancelButton", "Cancel")),
      quitButton(RowButton(*panel.Find("OtherButtons"), "QuitButton", "Quit")),
      registerMessage(panel.Find("Form")->Add<ui::Text>(
          "RegisterMessage", "First time? Just log in and we will\ncreate an account automatically.")),
      manager_(&manager),
      auth_(&auth),
      preferences_(preferences),
      actions_(std::move(actions)) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {320, 390};
    panel.closable = false;
    panel.draggable = false;
    statusText.size = {300, 20};
    statusText.align = ui::TextAlign::Center;
    passwordInput.password = true;
    accountInput.characterLimit = auth.settings.accountMaxLength;
    registerMessage.size = {300, 40};
    registerMessage.wrap = true;
    registerMessage.color = Color::Gray(0.75f);

    // Must come before the stored name is looked up: it fills the options that SetSelected chooses
    // from and selects the first entry, which stands when the stored name is no longer listed.
    FillServerList();
    if (preferences_.Has(kLastServer)) {
        const std::string last = preferences_.GetString(kLastServer);
        const auto& servers = manager_->settings.serverList;
        for (size_t i = 0; i < servers.size(); ++i)
            if (servers[i].name == last) serverDropdown.SetSelected(int(i), false);
    }
    shownServer_ = serverDropdown.SelectedText();
}

// From the name kept at the last update: the widgets may be gone with the interface by now.
UILogin::~UILogin() {
    // An empty name is not written, so the choice stored earlier survives.
    if (!shownServer_.empty()) preferences_.SetString(kLastServer, shownServer_);
}

// The button handlers go through actions_ and networkAddress_, so they need no rewiring here. The
// character limit is copied from the settings and has to be set again for the new authenticator.
void UILogin::Bind(NetworkManagerMMOClient& manager, NetworkAuthenticatorMMO& auth) {
    manager_ = &manager;
    auth_ = &auth;
    accountInput.characterLimit = auth.settings.accountMaxLength;
    FillServerList();
}

void UILogin::FillServerList() {
    const auto& servers = manager_->settings.serverList;
    serverDropdown.options.clear();
    for (const ServerInfo& server : servers) serverDropdown.options.push_back(server.name);
    // The selection is kept by index, not by name. If index 3 was selected and the new list has
    // two servers, it becomes -1 here and 0 below; with an empty list it stays -1.
    if (serverDropdown.selected >= int(servers.size())) serverDropdown.selected = -1;
    // The first entry stands chosen until the player picks another.
    if (serverDropdown.selected < 0 && !servers.empty()) serverDropdown.selected = 0;
}

void UILogin::Update() {
    const NetworkState state = manager_->state;
    // Returning here leaves the authenticator's fields, networkAddress_ and shownServer_ as the
    // last update before the lobby set them.
    if (state == NetworkState::Lobby || state == NetworkState::World) {
        panel.visible = false;
        return;
    }
    panel.visible = true;

    if (manager_->IsConnecting())
        statusText.text = "Connecting...";
    else if (state == NetworkState::Handshake)
        statusText.text = "Handshake...";
    else
        statusText.text.clear();

    // Covers a client, host or server running in this process, not just the bound manager's state.
    const bool active = NetworkActive();
    const bool formValid = auth_->IsAllowedAccountName(accountInput.text) && auth_->IsAllowedPassword(passwordInput.text);
    loginButton.interactable = !active && formValid;
    registerButton.interactable = loginButton.interactable;
    hostButton.interactable = !actions_.webBuild && !active && formValid;
    // Unlike hosting, a dedicated server does not depend on the account and password fields.
    dedicatedButton.interactable = !actions_.webBuild && !active;
    cancelButton.visible = manager_->IsConnecting();

    loginButton.onClick = [this] {
        if (actions_.startClient) actions_.startClient(networkAddress_);
    };
    registerButton.onClick = loginButton.onClick;
    // Enter in either field logs in, as the button would, once the form is complete.
    const auto submit = [this](const std::string&) {
        // Enter does not pass through the button, so its state is checked here; otherwise an
        // incomplete form, or a second Enter while a client runs, would start a client.
        if (loginButton.interactable && loginButton.onClick) loginButton.onClick();
    };
    accountInput.onSubmit = submit;
    passwordInput.onSubmit = submit;
    hostButton.onClick = [this] {
        if (actions_.startHost) actions_.startHost();
    };
    dedicatedButton.onClick = [this] {
        if (actions_.startServer) actions_.startServer();
    };
    cancelButton.onClick = [this] {
        if (actions_.stopClient) actions_.stopClient();
    };
    quitButton.onClick = [this] {
        if (actions_.quit) actions_.quit();
    };

    // startClient is given only the address, so the account and password have to be in the
    // authenticator before a login starts.
    auth_->loginAccount = accountInput.text;
    auth_->loginPassword = passwordInput.text;

    FillServerList();
    const auto& servers = manager_->settings.serverList;
    // With an empty list, selected is -1 and the address keeps its former value.
    if (serverDropdown.selected >= 0 && size_t(serverDropdown.selected) < servers.size())
        networkAddress_ = servers[size_t(serverDropdown.selected)].ip;
    shownServer_ = serverDropdown.SelectedText();
}

}  // namespace dm
