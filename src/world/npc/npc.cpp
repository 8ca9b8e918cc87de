/*
 * Sets up an NPC from its template's values, starts it on the server and keeps its movement in
 * step. SyncMovement runs the server or the client half of the movement component, while Warp
 * moves agent, body and physics pose together. Hooks run at server start and from UpdateClient.
 */
#include "world/npc/npc.h"

#include "engine/core/hooks.h"
#include "world/object_tags.h"

namespace dm {

Npc::Npc() { SetTag(tags::kNpc); }
Npc::~Npc() = default;

void Npc::ApplyTemplate(const NpcTemplateValues& v) {
    Entity::ApplyTemplate(v.entity);
    welcome = v.welcome;
    saleItems = v.saleItems;
    teleportTo = v.teleportTo;
    offersGuildManagement = v.offersGuildManagement;
    offersSummonableRevive = v.offersSummonableRevive;
    storage = v.storage;
    characterLevelRequired = v.characterLevelRequired;
    Upgrade = v.Upgrade;
    CharacterLevelRequiredForEnchantments = v.CharacterLevelRequiredForEnchantments;
    CharacterClassRequired = v.CharacterClassRequired;
    CharacterClass = v.CharacterClass;
    AmountofSlotsForEnchantmentInItemsSold = v.AmountofSlotsForEnchantmentInItemsSold;
    RespawnSave = v.RespawnSave;
    quests = v.quests;
}

void Npc::InvokeNpcHooks(const char* prefix) { Hooks().InvokeMany<Npc>(kClassName, *this, prefix); }

void Npc::OnServerStarted() {
    if (!IsServer()) return;
    Entity::OnServerStarted();
    // Entity's start has run by now and the hooks come last, so a hook already sees full health
    // and mana.
    SetHealth(healthMax());
    SetMana(manaMax());
    InvokeNpcHooks("OnServerStarted_");
}

void Npc::Warp(Vector3 destination) {
    agent.Warp(destination);
    // The body follows at once, so that the NPC is never seen or met where it stood.
    transform().SetPosition(agent.position());
    if (HasWorld()) world().physics().SetPose(id(), position(), transform().rotation());
    // Observers get the position the agent reports after its warp, not the requested destination,
    // so they match the body placed above.
    if (IsServer()) RpcWarp(agent.position());
}

void Npc::ResetMovement() {
    agent.ResetPath();
    agent.SetVelocity({});
}

void Npc::SyncMovement() {
    if (IsServer()) networkNavMeshAgent.Update();
    else networkNavMeshAgent.UpdateClient();
}

void Npc::UpdateClient() { InvokeNpcHooks("UpdateClient_"); }

}  // namespace dm
