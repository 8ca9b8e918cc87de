#pragma once
// UICharacterCreation: name and class of a new character. Create is possible while the name follows
// the name rule; it asks the server and closes (the answer is a new character list or an error popup).
#include "client/net/network_manager_client.h"
#include "client/screens/select_class.h"
#include "engine/ui/ui.h"

namespace dm {

class UICharacterCreation {
public:
    UICharacterCreation(ui::Widget& parent, NetworkManagerMMOClient& manager);

    void Show() { panel.Show(); }
    // Every frame; stays hidden unless shown in the lobby.
    void Update();
    // From now on the screen reads and asks `manager` (a new connection's).
    void Bind(NetworkManagerMMOClient& manager) { manager_ = &manager; }

    ui::Panel& panel;
    ui::InputField& nameInput;
    ui::DropDown& classDropdown;
    ui::Text& classText;
    ui::Button& createButton;
    ui::Button& cancelButton;
    SelectClass selectClass;

private:
    NetworkManagerMMOClient* manager_;
};

}  // namespace dm
