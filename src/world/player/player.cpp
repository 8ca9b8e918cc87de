// Player: construction from the template, the derived combat values with equipment and attribute
// bonuses, the mount rule for speed, movement and the info lines.
#include "world/player/player.h"

#include <algorithm>

#include "content/content.h"
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/player/player_numbers.h"

namespace dm {

using player_numbers::Round32;
using player_numbers::Trunc32;
using player_numbers::WrapAdd;

Player::Player() = default;
Player::~Player() = default;

void Player::ApplyTemplate(const PlayerTemplateValues& v) {
    Entity::ApplyTemplate(v.entity);
    className = v.className;
    maxLevel = v.maxLevel;
    _experienceMax = v.experienceMax;
    offenderBuff = v.offenderBuff;
    murdererBuff = v.murdererBuff;
    attackToMoveRangeRatio = v.attackToMoveRangeRatio;
    expMultiplierItem = v.expMultiplierItem;
    audioClipDeath = v.audioClipDeath;
    audioClipLevelUp = v.audioClipLevelUp;
    interactionRange = v.interactionRange;
    seatOffsetY = v.seatOffsetY;
    inventorySize = v.inventorySize;
    chat.ApplySettings(v.chat);
    itemMallCategories = v.itemMallCategories;
    couponWaitSeconds = v.couponWaitSeconds;
}

// ---- derived values ----

namespace {

// Calls `add(slot, bonuses)` for every non-empty equipment slot holding an equipment item. A slot whose
// item names no known definition counts as empty: a stale record must not break every health read.
template <typename Add>
void ForEachEquipped(const SyncList<ItemSlot>& equipment, Add add) {
    const Registry<ScriptableItem>* items = nullptr;
    for (const ItemSlot& slot : equipment) {
        if (slot.amount <= 0) continue;
        if (!items && !(items = ScriptableItem::dict())) return;
        const ScriptableItem* data = items->Find(slot.item.hash);
        if (!data) continue;
        if (auto bonuses = data->Equipment()) add(slot, *bonuses);
    }
}

// bonus + trunc(bonus / 100 * the slot's upgrade percentage), the percentage only once upgraded.
int32_t WithUpgrade(const ItemSlot& slot, int32_t bonus, int32_t kind) {
    if (slot.upgrade <= 0) return bonus;
    float extra = static_cast<float>(bonus) / 100.0f * static_cast<float>(ItemSlot::UpgradeBonus(slot, kind));
    return WrapAdd(bonus, Trunc32(extra));
}

// Each attribute point adds 1 % of the level's base value (not of the bonuses).
int32_t AttributePercent(int32_t points, int32_t base) {
    return Round32(static_cast<float>(points) * 0.01f * static_cast<float>(base));
}

}  // namespace

const Player::EquipmentTotals& Player::Equipped() const {
    const uint64_t generation = ContentGeneration();
    if (generation != equippedGeneration_ || equipment.Revision() != equippedRevision_) {
        // In list order, as the reads summed them before: the float totals come out the same.
        EquipmentTotals t;
        ForEachEquipped(equipment, [&](const ItemSlot&, const auto& b) {
            t.healthMax = WrapAdd(t.healthMax, b.healthBonus);
            t.manaMax = WrapAdd(t.manaMax, b.manaBonus);
            t.blockChance += b.blockChanceBonus;
            t.criticalChance += b.criticalChanceBonus;
        });
        equipped_ = t;
        equippedRevision_ = equipment.Revision();
        equippedGeneration_ = generation;
    }
    return equipped_;
}

int32_t Player::healthMax() const {
    return WrapAdd(WrapAdd(Equipped().healthMax, AttributePercent(strength, _healthMax.Get(level))),
                   Entity::healthMax());
}

int32_t Player::manaMax() const {
    return WrapAdd(WrapAdd(Equipped().manaMax, AttributePercent(intelligence, _manaMax.Get(level))),
                   Entity::manaMax());
}

int32_t Player::damage() const {
    int32_t total = Entity::damage();
    ForEachEquipped(equipment, [&](const ItemSlot& slot, const auto& b) {
        total = WrapAdd(total, WithUpgrade(slot, b.damageBonus, 2));
    });
    return total;
}

int32_t Player::defense() const {
    int32_t total = Entity::defense();
    ForEachEquipped(equipment, [&](const ItemSlot& slot, const auto& b) {
        total = WrapAdd(total, WithUpgrade(slot, b.defenseBonus, 1));
    });
    return total;
}

float Player::blockChance() const { return Equipped().blockChance + Entity::blockChance(); }

float Player::criticalChance() const { return Equipped().criticalChance + Entity::criticalChance(); }

float Player::speed() const {
    if (IsMounted()) return activeMount()->speed();
    return Entity::speed();
}

// ---- references and small derived values ----

Entity* Player::nextTarget() const { return HasWorld() ? world().FindEntity(_nextTarget.get()) : nullptr; }
Entity* Player::activePet() const { return HasWorld() ? world().FindEntity(_activePet.get()) : nullptr; }
Entity* Player::activeMount() const { return HasWorld() ? world().FindEntity(_activeMount.get()) : nullptr; }

bool Player::IsMounted() const {
    const Entity* mount = activeMount();
    return mount && mount->health() > 0;
}

int64_t Player::AttributesSpendable() const {
    return int64_t{level} * AttributesSpendablePerLevel - strength.get() - intelligence.get();
}

double Player::remainingLogoutTime() const {
    double remaining = allowedLogoutTime() - Now();
    return remaining > 0 ? remaining : 0.0;
}

void Player::Info(const std::string& text) {
    log::Info("info for {}: {}", name(), text);
    infoLines.push_back(text);
    while (infoLines.size() > kInfoLinesKept) infoLines.pop_front();
    if (!HasWorld()) return;
    if (IsServer())
        chat.TargetMsgInfo(text);
    else
        chat.AddMsgInfo(text);
}

// ---- movement ----

void Player::Warp(Vector3 destination) {
    agent.Warp(destination);
    // The body follows at once: a respawned player must not be hit, or seen, at its grave.
    transform().SetPosition(agent.position());
    if (HasWorld()) world().physics().SetPose(id(), position(), transform().rotation());
    if (IsServer()) RpcWarp(agent.position());
}

void Player::ResetMovement() {
    agent.ResetPath();
    agent.SetVelocity({});
    if (IsServer()) rubberbanding.ResetMovement<&Player::TargetResetMovement>();
}

void Player::SyncMovement() {
    // The owning client's reports are sent by its networking layer (it knows which copy is its own).
    if (IsServer()) rubberbanding.Update();
}

void Player::CmdMoved(Vector3 position) { rubberbanding.CmdMoved(position); }

void Player::RpcWarp(Vector3 position) { rubberbanding.RpcWarp<&Player::RpcWarp>(position); }

void Player::TargetResetMovement(Vector3 resetPosition) {
    rubberbanding.TargetResetMovement<&Player::TargetResetMovement>(resetPosition);
}

}  // namespace dm
