#pragma once
// Npc: a townsperson who offers services to the players who target it and stand close enough (buying
// and selling, teleporting, reviving pets and mounts, and the windows of other features). It never
// fights and never walks on its own; the server starts it at full health and mana and keeps it for the
// whole run. Its services are content values of its template, which server and clients read alike, so
// they do not travel: on the wire an NPC is Entity's fields and its movement component.
//
// The service commands are the player's (world/player/player_npc.cpp); they all begin with the NPC
// test, Player::NpcInReach.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/definition.h"
#include "content/scriptable_item.h"
#include "world/entity.h"
#include "world/movement_nav_agent.h"
#include "world/quest_offer.h"

namespace dm {

// The destination of a teleport service: a place with the name its button shows.
struct NpcTeleportDestination {
    std::string name;
    Vector3 position;
};

// The authored values an NPC template gives every NPC made from it (defaults as the services expect).
struct NpcTemplateValues {
    EntityTemplateValues entity;
    std::string welcome;
    std::vector<DefinitionRef<ScriptableItem>> saleItems;
    std::optional<NpcTeleportDestination> teleportTo;
    bool offersGuildManagement = true;
    bool offersSummonableRevive = true;
    bool storage = false;
    int32_t characterLevelRequired = 1;
    bool Upgrade = true;
    int32_t CharacterLevelRequiredForEnchantments = 0;
    bool CharacterClassRequired = false;
    std::vector<std::string> CharacterClass;
    int32_t AmountofSlotsForEnchantmentInItemsSold = 0;
    bool RespawnSave = false;
    std::vector<ScriptableQuestOffer> quests;
};

class Npc : public Entity, public NetworkNavMeshAgentCarrier {
public:
    // The class name of its hook lists, its networked class and its template kind.
    static constexpr char kClassName[] = "Npc";

    Npc();
    ~Npc() override;

    // ---- data, after Entity's ----
    NetworkNavMeshAgent networkNavMeshAgent{*this};
    std::string welcome;  // the dialogue's greeting
    // What the NPC sells, in display order; a buy names an entry by its index.
    std::vector<DefinitionRef<ScriptableItem>> saleItems;
    std::optional<NpcTeleportDestination> teleportTo;  // none: no teleport service
    bool offersGuildManagement = true;
    bool offersSummonableRevive = true;
    bool storage = false;                // the account storage service
    int32_t characterLevelRequired = 1;  // for the storage service
    bool Upgrade = true;                 // the item upgrade service
    int32_t CharacterLevelRequiredForEnchantments = 0;
    bool CharacterClassRequired = false;     // the upgrade service only for the classes below
    std::vector<std::string> CharacterClass;
    // Upgrade holes the items bought here arrive with (in a new stack); a buy must name the same number.
    int32_t AmountofSlotsForEnchantmentInItemsSold = 0;
    bool RespawnSave = false;  // the service that saves this place as the respawn point
    // The quests accepted or completed here; the quest commands name an offer by its index.
    std::vector<ScriptableQuestOffer> quests;

    void ApplyTemplate(const NpcTemplateValues& values);

    // ---- quests (world/quest_offer.h): asked for one player, on the server and its client alike ----
    bool CanPlayerAcceptAnyQuestHere(const Player& player) const {
        return dm::CanPlayerAcceptAnyQuestHere(quests, player);
    }
    bool CanPlayerCompleteAnyQuestHere(const Player& player) const {
        return dm::CanPlayerCompleteAnyQuestHere(quests, player);
    }
    std::vector<const ScriptableQuest*> QuestsVisibleFor(const Player& player) const {
        return dm::QuestsVisibleFor(quests, player);
    }

    // ---- lifecycle ----
    // Full health and mana, then the server-start hooks of Npc.
    void OnServerStarted() override;

    // ---- the state machine (server): it keeps whatever state it has ----
    std::string UpdateServer() override { return state(); }
    bool CanAttack(const Entity&) const override { return false; }
    // The guild manager's test (Player::IsGuildManagerNear) reads the service flag.
    bool OffersGuildManagement() const override { return offersGuildManagement; }

    // ---- movement: only ever a warp ----
    void Warp(Vector3 destination) override;
    void ResetMovement() override;
    void SyncMovement() override;
    NetworkNavMeshAgent& movementSync() override { return networkNavMeshAgent; }

    // ---- client presentation: the client-update hooks of Npc ----
    void UpdateClient() override;

    // The hook list of Npc for `prefix` on this object, e.g. InvokeNpcHooks("OnServerStarted_").
    void InvokeNpcHooks(const char* prefix);
};

}  // namespace dm
