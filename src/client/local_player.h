#pragma once
// LocalPlayer: the Player this client controls, with what only its own client keeps: the input logic
// (PlayerInput), the skillbar and the preferences they are stored in. It exists from the moment the
// player's object starts on this client (Start) until that object goes (End); the client that owns it
// is the one access point panels reach the local player through, and no LocalPlayer means no local
// player (panels hide).
//
// Start: loads the skillbar, starts the chat (its welcome lines), then runs the "OnStartLocalPlayer_" hooks of class "LocalPlayer" in
// registration order. Those registered here (RegisterLocalPlayerHooks) show a level-1 character the
// welcome text of the narrative once per device ("charFirstLogin") and ask the server for the experience
// multiplier once for every inventory slot that holds its item.
// End: removes the selection marker and saves the skillbar. It never touches the Player, which may be gone
// by then: the object's destruction is how the client learns that the local player ended.
#include <string>

#include "client/player_input.h"
#include "client/skillbar.h"

namespace dm {

class Player;
class Preferences;

class LocalPlayer {
public:
    // The class name of its hook lists.
    static constexpr char kClassName[] = "LocalPlayer";
    // The preference that remembers who last saw the welcome; "null" until someone did.
    static constexpr const char* kFirstLoginKey = "charFirstLogin";
    static constexpr const char* kNoFirstLogin = "null";

    LocalPlayer(Player& player, Preferences& prefs);
    LocalPlayer(const LocalPlayer&) = delete;
    LocalPlayer& operator=(const LocalPlayer&) = delete;

    void Start();
    void End();

    Player& player() const { return player_; }
    PlayerInput& input() { return input_; }
    Skillbar& skillbar() { return skillbar_; }
    const Skillbar& skillbar() const { return skillbar_; }
    Preferences& prefs() const { return prefs_; }

    // Hook member: the welcome narrative for a level-1 character that has not seen it on this device.
    void OnStartLocalPlayer_FirstLogin();
    // Hook member: CmdIncreaseExpMultiplier, once per inventory slot holding the multiplier item; the
    // server checks its own inventory again.
    void OnStartLocalPlayer_ExpMultiplier();

private:
    Player& player_;
    Preferences& prefs_;
    std::string characterName_;  // kept for End, when the player object may be gone
    PlayerInput input_;
    Skillbar skillbar_;
};

// Registers LocalPlayer's hook members: OnStartLocalPlayer_FirstLogin, then
// OnStartLocalPlayer_ExpMultiplier. Repeating it changes nothing.
void RegisterLocalPlayerHooks();

}  // namespace dm
