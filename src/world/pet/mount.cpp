/*
 * Keeps a mount pinned to its rider and ties its life to the rider's. The server's update places
 * it, kills it when the rider is at zero health, and removes it when the rider is gone or the
 * death time is over. Clients repeat the placing in their own update and derive animation flags
 * afterwards. Most lifecycle steps run their named hooks last, so handlers see the finished step.
 */
#include "world/pet/mount.h"

#include "engine/core/hooks.h"
#include "world/game_world.h"
#include "world/object_tags.h"
#include "world/player/player.h"

namespace dm {

Mount::Mount() { SetTag(tags::kMount); }

void Mount::ApplyTemplate(const MountTemplateValues& v) {
    Entity::ApplyTemplate(v.entity);
    deathTime = v.deathTime;
    seat_ = v.seat;
}

Vector3 Mount::SeatPosition() const {
    return transform().TransformPoint(seat_.value_or(Vector3{0, colliderHeight, 0}));
}

void Mount::InvokeMountHooks(const char* prefix) { Hooks().InvokeMany<Mount>(kClassName, *this, prefix); }

void Mount::OnCreated() {
    Entity::OnCreated();
    InvokeMountHooks("OnCreated_");
}

void Mount::OnBegin() { InvokeMountHooks("OnBegin_"); }

// The hooks run before the base class, so handlers act before a removal writes the creature's
// state back to the item.
void Mount::OnDestroyed() {
    InvokeMountHooks("OnRemoved_");
    Summonable::OnDestroyed();
}

void Mount::OnServerStarted() {
    if (!IsServer()) return;
    // Whole until the summoning item gives the creature its own health.
    SetHealth(healthMax());
    Entity::OnServerStarted();
    InvokeMountHooks("OnServerStarted_");
}

void Mount::FollowOwner() {
    const Player* rider = owner();
    if (!rider) return;
    agent.Warp(rider->position());
    transform().SetPosition(rider->position());
    transform().SetRotation(rider->transform().rotation());
}

std::string Mount::UpdateServer() {
    const std::string& s = state();
    if (s == kIdle) return UpdateServer_IDLE();
    if (s == kDead) return UpdateServer_DEAD();
    return InvalidState(s);
}

// A missing rider ends the update before its health is read. A rider at zero health zeroes the
// mount first, so the check below handles the death in the same update.
std::string Mount::UpdateServer_IDLE() {
    FollowOwner();
    const Player* rider = owner();
    if (!rider) {
        DestroySelf();
        return kIdle;
    }
    // The mount falls with its rider.
    if (rider->health() == 0) SetHealth(0);
    if (health() == 0) {
        OnDeath();
        return kDead;
    }
    return kIdle;
}

// Without FollowOwner here, the dead mount stays where it fell while its rider moves on.
std::string Mount::UpdateServer_DEAD() {
    if (EventOwnerDisappeared() || EventDeathTimeElapsed()) DestroySelf();
    return kDead;
}

void Mount::OnDeath() {
    if (!IsServer()) return;
    Entity::OnDeath();
    deathTimeEnd = Now() + deathTime;
    SyncToOwnerItem();
    InvokeMountHooks("OnDeath_");
}

void Mount::Warp(Vector3 destination) { agent.Warp(destination); }

void Mount::UpdateClient() {
    const std::string& s = state();
    if (s == kIdle || s == kMoving) FollowOwner();
    InvokeMountHooks("UpdateClient_");
}

void Mount::LateUpdate(double) {
    if (!IsClient()) return;
    const Player* rider = owner();
    // The mount is placed rather than walked, so its movement flag comes from the rider.
    animation.moving = health() > 0 && rider && rider->IsMoving();
    animation.dead = state() == kDead;
    InvokeMountHooks("AfterUpdate_");
}

}  // namespace dm
