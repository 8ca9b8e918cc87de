/*
 * Composes the overlay texts of one entity per AddTo call. Casts to player, pet and NPC choose
 * which lines join the name, and NameColor serves both a player's own name and the owner's line
 * under a pet.
 */
#include "client/panels/player_overlays.h"

#include <algorithm>
#include <cctype>

#include "content/display_name.h"
#include "world/pet/pet.h"
#include "world/npc/npc.h"
#include "world/quest_offer.h"

namespace dm {

// The checks run from most to least severe, so a murderer in the local player's party still shows
// the murderer colour.
Color PlayerOverlayStyle::NameColor(const Player& player, const Player* localPlayer) const {
    if (!localPlayer) return nameOverlayDefaultColor;
    if (player.IsMurderer()) return nameOverlayMurdererColor;
    if (player.IsOffender()) return nameOverlayOffenderColor;
    const Party& party = localPlayer->party.get();
    // A party id of 0 or less counts as no party, whatever the member list holds.
    if (party.partyId > 0 && party.Contains(player.name())) return nameOverlayPartyColor;
    return nameOverlayDefaultColor;
}

std::string PlayerOverlayStyle::GuildText(const Player& player) const {
    const auto& name = player.guild.get().name;
    // An empty name is blank too, since all_of holds for no characters. The unsigned char
    // parameter matters: isspace is undefined for most negative values.
    const bool blank = !name || std::all_of(name->begin(), name->end(), [](unsigned char c) { return std::isspace(c); });
    return blank ? std::string() : guildOverlayPrefix + *name + guildOverlaySuffix;
}

void PlayerOverlayStyle::AddTo(TextOverlay& overlay, const Entity& entity, const Player* localPlayer,
                               Vector3 above) const {
    const bool dead = entity.health() <= 0;
    // Null for an entity that is not a player; the colour, the name's form and the guild line all
    // depend on it.
    const auto* player = dynamic_cast<const Player*>(&entity);
    if (!entity.name().empty()) {
        const Color color = player ? NameColor(*player, localPlayer) : Color::White();
        // Characters are named by their players; everything else by its template's identifier.
        const std::string name = player ? entity.name() : ReadableName(entity.name());
        // Death overrides the name's colour, even a murderer's or a party member's.
        overlay.Add(above, name, dead ? Color::Gray(0.8f) : color);
    }
    // A pet carries its owner's name under its own, coloured as the owner's would be; "?" without one.
    if (const auto* pet = dynamic_cast<const Pet*>(&entity)) {
        const Player* owner = pet->owner();
        overlay.Add(above - Vector3{0, 0.35f, 0}, owner ? owner->name() : "?",
                    owner ? NameColor(*owner, localPlayer) : nameOverlayDefaultColor);
    }
    if (const auto* npc = dynamic_cast<const Npc*>(&entity); npc && localPlayer) {
        const std::string marker = QuestMarker(npc->quests, *localPlayer);
        // Big enough to be seen across the town square.
        if (!marker.empty()) overlay.Add(WorldLabel{above + Vector3{0, 0.6f, 0}, marker, questMarkerColor, 1, 2.5f});
    }
    if (!player) return;
    const std::string guildText = GuildText(*player);
    if (!guildText.empty()) overlay.Add(above - Vector3{0, 0.35f, 0}, guildText, Color::Gray(0.85f));
}

}  // namespace dm
