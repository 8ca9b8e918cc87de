// Experience and levels, and the rewards for kills. All formulas run in single precision, as authored
// content balances them; integers stop at their range instead of overflowing.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/core/rounding.h"
#include "world/game_world.h"
#include "world/item_lookup.h"
#include "world/monster/monster.h"
#include "world/pet/pet.h"
#include "world/player/player.h"
#include "world/player/player_numbers.h"

namespace dm {

using player_numbers::Round64;

int64_t Player::experienceMax() const {
    try {
        return _experienceMax.Get(level);
    } catch (const OverflowError&) {
        return std::numeric_limits<int64_t>::max();  // a level the curve cannot reach in 64 bits
    }
}

float Player::ExperiencePercent() const {
    const int64_t value = experience(), max = experienceMax();
    return value != 0 && max != 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
}

void Player::SetExperience(int64_t value) {
    if (value <= experience()) {
        _experience = std::max<int64_t>(value, 0);  // losses never cost a level
        return;
    }
    _experience = value;
    // One large reward may carry over several levels; each level runs the level-up hooks on its own.
    while (level < maxLevel) {
        const int64_t needed = experienceMax();
        if (needed <= 0 || experience() < needed) break;  // a curve without cost cannot pay out levels
        _experience = experience() - needed;
        level = level.get() + 1;
        InvokePlayerHooks("OnLevelUp_");
    }
    if (experience() > experienceMax()) _experience = std::max<int64_t>(experienceMax(), 0);
}

void Player::AddSkillExperience(int64_t amount) {
    skillExperience = std::max<int64_t>(SaturatingAdd(skillExperience.get(), amount), 0);
}

int64_t Player::BalanceExpReward(int64_t reward, int32_t attackerLevel, int32_t victimLevel) {
    const int64_t difference = std::clamp<int64_t>(int64_t{victimLevel} - attackerLevel, -20, 20);
    const float factor = static_cast<float>(difference) * 0.1f + 1.0f;
    return Round64(factor * static_cast<float>(reward));
}

int64_t Player::CalculatePartyExperienceShare(int64_t total, int32_t memberCount, float bonusPercentagePerMember,
                                              int32_t memberLevel, int32_t killedLevel) {
    if (memberCount <= 0) return 0;  // nobody to share with
    const float share = std::ceil(static_cast<float>(total) / static_cast<float>(memberCount));
    const int64_t balanced = BalanceExpReward(Round64(share), memberLevel, killedLevel);
    const int64_t bonus =
        Round64(static_cast<float>(int64_t{memberCount} - 1) * bonusPercentagePerMember * static_cast<float>(balanced));
    return SaturatingAdd(balanced, bonus);
}

void Player::RewardKill(Monster& monster) {
    const bool inParty = party.get().partyId > 0;
    const std::vector<Player*> members = inParty ? GetPartyMembersInProximity() : std::vector<Player*>{};
    if (inParty && party.get().shareExperience) {
        // Shared experience ignores the multiplier.
        const int32_t count = static_cast<int32_t>(members.size());
        for (Player* member : members) {
            const int32_t memberLevel = member->level;
            const float bonus = Party::BonusExperiencePerMember;
            const int64_t experienceShare =
                CalculatePartyExperienceShare(monster.rewardExperience, count, bonus, memberLevel, monster.level);
            const int64_t skillShare =
                CalculatePartyExperienceShare(monster.rewardSkillExperience, count, bonus, memberLevel, monster.level);
            member->SetExperience(SaturatingAdd(member->experience(), experienceShare));
            member->AddSkillExperience(skillShare);
        }
    } else {
        AddSkillExperience(BalanceExpReward(monster.rewardSkillExperience, level, monster.level));
        const int64_t reward = BalanceExpReward(monster.rewardExperience, level, monster.level);
        SetExperience(SaturatingAdd(experience(), SaturatingMul(reward, expMultiplier.get())));
    }
    if (auto* pet = dynamic_cast<Pet*>(activePet()))
        pet->SetExperience(SaturatingAdd(pet->experience(), BalanceExpReward(monster.rewardExperience, pet->level, monster.level)));
    CreditKill(monster);
}

// ---- the experience multiplier ----

int32_t Player::ExpMultiplierItemSlots() const {
    if (!expMultiplierItem.IsSet()) return 0;
    int32_t slots = 0;
    for (int32_t i = 0; i < inventory.Count(); ++i) {
        if (IsEmptySlot(inventory[i])) continue;
        const ScriptableItem* data = FindItemDefinition(inventory[i].item);
        if (data && data->Name() == expMultiplierItem.Name()) ++slots;
    }
    return slots;
}

void Player::CmdIncreaseExpMultiplier() {
    // The client asked because its copy holds the item; the server's own inventory decides.
    if (!IsServer() || ExpMultiplierItemSlots() == 0) return;
    expMultiplier = 2;
    log::Info("Exp increased");
}

// ---- hook members ----

void Player::OnLevelUp_Example() { RpcClientOnLevelup(); }

void Player::RpcClientOnLevelup() {
    world().Broadcast<&Player::RpcClientOnLevelup>(*this, [this] {
        PlayClip(audioClipLevelUp);
    });
}

}  // namespace dm
