// Commands a client sends on its own player. Every argument is untrusted: a command in a state that does
// not allow it, with an index out of range or failing a check changes nothing and sends nothing. The
// commands only set fields or flags; the state machine acts on them in the next frame.
#include <limits>

#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

namespace {
bool MayUseOrUpgradeSkills(const std::string& state) {
    return state == states::kIdle || state == states::kMoving || state == states::kCasting;
}
}  // namespace

void Player::CmdUseSkill(int32_t skillIndex) {
    if (!IsServer() || !MayUseOrUpgradeSkills(state()) || !skills.ValidIndex(skillIndex)) return;
    const Skill& skill = skills[skillIndex];
    if (skill.level <= 0 || !skill.IsReady(Now())) return;
    // A running cast is never touched: its record, time and checks belong to the skill it started with.
    // The request waits for the cast to finish, which is what a client that pressed during it meant.
    if (state() == kCasting)
        nextSkill = skillIndex;
    else
        currentSkill = skillIndex;
}

void Player::CmdSetTarget(ObjectId id) {
    if (!IsServer() || id == kNoObject) return;
    WorldObject* object = world().objects().Find(id);
    if (!object) return;  // an id the server does not know reads as none
    Entity* entity = dynamic_cast<Entity*>(object);
    const std::string& s = state();
    if (s == kIdle || s == kMoving || s == kStunned) {
        SetTarget(entity);
    } else if (s == kCasting) {
        // The running cast keeps its target; this one takes over when the cast ends.
        SetNextTarget(entity);
    }
}

void Player::CmdCancelAction() {
    if (IsServer()) cancelActionRequested = true;
}

void Player::CmdRespawn() {
    if (IsServer()) respawnRequested = true;
}

void Player::CmdRespawnUpdate(int32_t index) {
    if (IsServer() && world().respawn().IsRespawnPoint(index)) respawnLocation = index;
}

namespace {
// A point is spent while some are left; the count never wraps, whatever level a test or an operator sets.
void SpendPoint(Player& p, SyncVar<int32_t>& attribute) {
    if (!p.IsServer() || p.health() <= 0 || p.AttributesSpendable() <= 0) return;
    if (attribute.get() < std::numeric_limits<int32_t>::max()) attribute = attribute.get() + 1;
}
}  // namespace

void Player::CmdIncreaseStrength() { SpendPoint(*this, strength); }
void Player::CmdIncreaseIntelligence() { SpendPoint(*this, intelligence); }

void Player::CmdUpgradeSkill(int32_t skillIndex) {
    if (!IsServer() || !MayUseOrUpgradeSkills(state()) || !skills.ValidIndex(skillIndex)) return;
    Skill skill = skills[skillIndex];
    if (!CanUpgradeSkill(skill)) return;
    // Spent at the current level's price; cooldown and cast times stay as they were. CanUpgradeSkill
    // made sure it is affordable, so only a negative price could overflow, and only upwards.
    int64_t left = 0;
    if (__builtin_sub_overflow(skillExperience.get(), skill.upgradeRequiredSkillExperience(), &left))
        left = std::numeric_limits<int64_t>::max();
    skillExperience = left;
    skill.level += 1;
    skills.Set(skillIndex, skill);
}

}  // namespace dm
