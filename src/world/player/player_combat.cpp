// A player's hits and what follows them: the party rule, kill rewards, the player-killer marks. Marks
// are ordinary buffs, so they expire, refresh and are saved like any other.
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/pet/pet.h"
#include "world/player/player.h"

namespace dm {

namespace {
bool SameParty(const Player& a, const Player& b) {
    return a.party.get().partyId > 0 && b.party.get().partyId > 0 && a.party.get().partyId == b.party.get().partyId;
}

// The owner of `victim` when it is a pet.
const Player* OwnerOfPet(const Entity& victim) {
    const auto* pet = dynamic_cast<const Pet*>(&victim);
    return pet ? pet->owner() : nullptr;
}

bool HasBuff(const SyncList<Buff>& buffs, const DefinitionRef<BuffSkill>& buff) {
    if (!buff.IsSet()) return false;
    for (const Buff& b : buffs)
        if (b.hash == buff.Hash()) return true;
    return false;
}
}  // namespace

void Player::DealDamageAt(Entity& victim, int32_t amount, float stunChance, float stunTime) {
    if (!IsServer()) return;
    Player* victimPlayer = victim.AsPlayer();
    if (victimPlayer && SameParty(*this, *victimPlayer)) {
        log::Info("Cannot attack members of the same party!");
        return;
    }
    if (const Player* petOwner = OwnerOfPet(victim); petOwner && SameParty(*this, *petOwner)) {
        log::Info("Cannot attack members of the same party!");
        return;
    }
    // Only the hit that brings the victim down counts as a kill: a corpse hit again rewards nothing.
    const bool wasAlive = victim.health() > 0;
    Entity::DealDamageAt(victim, amount, stunChance, stunTime);
    const bool killed = wasAlive && victim.health() == 0;
    if (Monster* monster = victim.AsMonster()) {
        if (killed) RewardKill(*monster);
    } else if (victimPlayer) {
        PlayerHitRules(*victimPlayer, killed);
    } else if (OwnerOfPet(victim)) {
        PetHitRules(victim, killed);
    }
    if (auto* pet = dynamic_cast<Pet*>(activePet()); pet && pet->autoAttack.get()) pet->OnAggro(victim);
    Hooks().InvokeMany<Player, Entity&, int32_t>(kClassName, *this, "DealDamageAt_", victim, amount);
}

void Player::PlayerHitRules(Player& victim, bool killed) {
    if (killed) CreditKill(victim);
    // Hunting offenders and murderers is free.
    if (victim.IsOffender() || victim.IsMurderer()) return;
    if (killed)
        StartMurderer();
    else if (!IsMurderer())
        StartOffender();
}

// The Entity rule, and the other is something players fight: monsters, other players and the pets and
// mounts of others. The own pet and mount are never attackable.
bool Player::CanAttack(const Entity& other) const {
    if (other.id() == _activePet.get() || other.id() == _activeMount.get()) return false;
    if (!other.AsMonster() && !other.AsPlayer() && !dynamic_cast<const Summonable*>(&other)) return false;
    return Entity::CanAttack(other);  // last: its mesh ray is the dear part
}

// Attacking an innocent's pet makes an offender, killing it a murderer; the pets of offenders and
// murderers are free game.
void Player::PetHitRules(Entity& pet, bool killed) {
    const Player* petOwner = OwnerOfPet(pet);
    if (!petOwner || petOwner->IsOffender() || petOwner->IsMurderer()) return;
    if (killed)
        StartMurderer();
    else if (!IsMurderer())
        StartOffender();
}

bool Player::CastChecksAtEnd(const Skill& skill) {
    Vector3 destination;
    // In the order of the start: the target check may retarget, and the distance is the new target's.
    return Entity::CastChecksAtEnd(skill) && CastCheckDistance(skill, destination);
}

bool Player::IsOffender() const { return HasBuff(buffs, offenderBuff); }
bool Player::IsMurderer() const { return HasBuff(buffs, murdererBuff); }

void Player::StartOffender() {
    if (const BuffSkill* buff = offenderBuff.Get()) AddOrRefreshBuff(Buff(*buff, 1, Now()));
}

void Player::StartMurderer() {
    if (const BuffSkill* buff = murdererBuff.Get()) AddOrRefreshBuff(Buff(*buff, 1, Now()));
}

void Player::UseNextTargetIfAny() {
    if (Entity* next = nextTarget()) {
        SetTarget(next);
        SetNextTarget(nullptr);
    }
}

}  // namespace dm
