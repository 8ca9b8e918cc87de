#pragma once
// The texts above every player a client shows: the name, coloured for the local player by what the
// other player did and whether they share a party, and the guild name in brackets; under a pet's name
// its owner's; over NPCs the quest marker.
#include <string>

#include "engine/render/text_overlay.h"
#include "engine/ui/color.h"
#include "world/player/player.h"

namespace dm {

struct PlayerOverlayStyle {
    Color nameOverlayDefaultColor = Color::White();
    Color nameOverlayOffenderColor = Color::Magenta();
    Color nameOverlayMurdererColor = Color::Red();
    Color nameOverlayPartyColor{0.341f, 0.965f, 0.702f, 1};
    std::string guildOverlayPrefix = "[";
    std::string guildOverlaySuffix = "]";
    Color questMarkerColor{1.0f, 0.85f, 0.2f, 1};

    // First match wins: murderer, offender, in the local player's party (the local player itself
    // included), else the default. Without a local player, the default.
    Color NameColor(const Player& player, const Player* localPlayer) const;
    // Prefix + guild name + suffix, or empty when the player's guild name is none or white space.
    std::string GuildText(const Player& player) const;

    // The texts over `entity` at `above`: a player's coloured name with its guild under it; any other
    // entity's name in white (grey once dead); under a pet's name its owner's, coloured as the owner's
    // name ("?" without an owner); over an NPC, with a local player, its quest marker ("?" something to
    // hand in here, else "!" something to accept here).
    void AddTo(TextOverlay& overlay, const Entity& entity, const Player* localPlayer, Vector3 above) const;
};

}  // namespace dm
