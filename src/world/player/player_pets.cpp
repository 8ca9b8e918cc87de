// The player's side of pets and mounts: the pet's hits counted as the player's, the pet defending the
// player, and the commands that steer or dismiss the pet.
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/pet/pet.h"
#include "world/player/player.h"

namespace dm {

namespace {
Pet* PetOf(const Player& player) { return dynamic_cast<Pet*>(player.activePet()); }
bool IdleOrMoving(const Entity& e) { return e.state() == states::kIdle || e.state() == states::kMoving; }
}  // namespace

void Player::CountPetHit(Entity& victim, bool killed) {
    if (Monster* monster = victim.AsMonster()) {
        if (killed) RewardKill(*monster);
    } else if (Player* victimPlayer = victim.AsPlayer()) {
        PlayerHitRules(*victimPlayer, killed);
    } else if (dynamic_cast<Pet*>(&victim)) {
        PetHitRules(victim, killed);
    }
}

void Player::OnAggro(Entity& entity) {
    if (!IsServer()) return;
    if (Pet* pet = PetOf(*this); pet && pet->defendOwner.get()) pet->OnAggro(entity);
}

bool Player::CanUnsummonPet() const {
    const Pet* pet = PetOf(*this);
    return pet && IdleOrMoving(*this) && IdleOrMoving(*pet);
}

void Player::CmdPetSetAutoAttack(bool value) {
    if (Pet* pet = PetOf(*this)) pet->autoAttack = value;
}

void Player::CmdPetSetDefendOwner(bool value) {
    if (Pet* pet = PetOf(*this)) pet->defendOwner = value;
}

void Player::StoreAndDismissSummoned() {
    if (!IsServer()) return;
    for (Entity* creature : {activePet(), activeMount()})
        if (auto* summoned = dynamic_cast<Summonable*>(creature)) summoned->StoreAndDismiss();
}

void Player::StoreSummonedState() {
    if (!IsServer()) return;
    // A dead creature wrote itself back when it died, and its removal settles a `removeItemIfDied` unit.
    for (Entity* creature : {activePet(), activeMount()})
        if (auto* summoned = dynamic_cast<Summonable*>(creature); summoned && summoned->health() > 0)
            summoned->SyncToOwnerItem();
}

void Player::CmdPetUnsummon() {
    if (CanUnsummonPet()) world().objects().Destroy(_activePet.get());
}

}  // namespace dm
