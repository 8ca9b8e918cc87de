/*
 * Reacts to objects entering a portal's trigger: a Portal compares levels and warps the player, a
 * PortalToInstance hands him to EnterInstancePortal with the dungeon it names. Both templates
 * build their portal with a reference to themselves, so a template must outlive the portals made
 * from it.
 */
#include "areas/portal.h"

#include "areas/instance.h"
#include "content/field_reader.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

namespace {

// Null for anything that is not a player, so monsters and props pass through without effect.
Player* PlayerOf(WorldObject& other) {
    auto* entity = dynamic_cast<Entity*>(&other);
    return entity ? entity->AsPlayer() : nullptr;
}

}  // namespace

void PortalTemplate::Read(FieldReader& r) {
    PropTemplate::Read(r);
    r.Read("requiredLevel", requiredLevel);
    Vector3 point;
    // Without a point that reads successfully, destination stays empty and OnTriggerEnter warps
    // nobody.
    if (ReadVector3(r, "destination", point)) destination = point;
}

std::unique_ptr<WorldObject> PortalTemplate::NewObject() const { return std::make_unique<Portal>(*this); }

void Portal::OnTriggerEnter(WorldObject& other) {
    Player* player = PlayerOf(other);
    if (!player) return;
    GameWorld& world = player->world();
    if (player->level.get() < definition_.requiredLevel) {
        // A pure client informs only its own player, and a server without a client says nothing.
        if (world.IsClient() && (world.IsServer() || world.localPlayerId() == player->id()))
            player->Info("Portal requires level " + std::to_string(definition_.requiredLevel));
        return;
    }
    if (world.IsServer() && definition_.destination) player->Warp(*definition_.destination);
}

void PortalToInstanceTemplate::Read(FieldReader& r) {
    PropTemplate::Read(r);
    r.Read("instanceTemplate", instanceTemplate);
}

std::unique_ptr<WorldObject> PortalToInstanceTemplate::NewObject() const {
    return std::make_unique<PortalToInstance>(*this);
}

void PortalToInstance::OnTriggerEnter(WorldObject& other) {
    if (definition_.instanceTemplate.empty()) return;
    Player* player = PlayerOf(other);
    if (!player) return;
    EnterInstancePortal(*player, FindInstanceTemplate(player->world(), definition_.instanceTemplate));
}

}  // namespace dm
