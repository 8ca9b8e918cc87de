/*
 * Runs the start and end of the locally controlled player. Start loads the skillbar and starts the
 * chat before the hooks, so hook members find both ready; RegisterLocalPlayerHooks has to come
 * earlier for the two here to run. End saves under the name copied at construction.
 */
#include "client/local_player.h"

#include "areas/narrative.h"
#include "engine/core/hooks.h"
#include "engine/prefs/preferences.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

LocalPlayer::LocalPlayer(Player& player, Preferences& prefs)
    : player_(player), prefs_(prefs), characterName_(player.name()), input_(player) {}

void LocalPlayer::Start() {
    skillbar_.Load(player_, prefs_);
    player_.chat.OnStartLocalPlayer();
    Hooks().InvokeMany<LocalPlayer>(kClassName, *this, "OnStartLocalPlayer_");
}

void LocalPlayer::End() {
    input_.indicator = {};
    skillbar_.Save(characterName_, prefs_);
}

void LocalPlayer::OnStartLocalPlayer_FirstLogin() {
    if (player_.level.get() != 1) return;
    // Only the last name shown is kept, so a second level-1 character replaces the first.
    if (prefs_.GetString(kFirstLoginKey, kNoFirstLogin) == player_.name()) return;
    Narrative* narrative = player_.HasWorld() ? FindNarrative(player_.world().objects()) : nullptr;
    // Leaves before the name is stored, so a later start can still show the welcome.
    if (!narrative) return;  // a scene without the story has nothing to show
    narrative->ShowNarrativeText(0);
    prefs_.SetString(kFirstLoginKey, player_.name());
}

void LocalPlayer::OnStartLocalPlayer_ExpMultiplier() {
    // Through the input's command path: sent to the server on a pure client, run at once on a host.
    for (int32_t i = player_.ExpMultiplierItemSlots(); i > 0; --i) input_.Command<&Player::CmdIncreaseExpMultiplier>();
}

void RegisterLocalPlayerHooks() {
    Hooks().Register<LocalPlayer>(LocalPlayer::kClassName, "OnStartLocalPlayer_", "OnStartLocalPlayer_FirstLogin",
                                  [](LocalPlayer& p) { p.OnStartLocalPlayer_FirstLogin(); });
    Hooks().Register<LocalPlayer>(LocalPlayer::kClassName, "OnStartLocalPlayer_", "OnStartLocalPlayer_ExpMultiplier",
                                  [](LocalPlayer& p) { p.OnStartLocalPlayer_ExpMultiplier(); });
}

}  // namespace dm
