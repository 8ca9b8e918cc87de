/*
 * Brings pets and mounts into the world from the state kept in an inventory slot. CanUse has to be
 * asked first, because Use tests only the index again. The shared Use starts the cooldown and rate
 * limit; then the pet or mount version makes the creature through Summon, gives it the slot's
 * values, and notes its id both on the player and in the slot. That pair of ids is what later ties
 * a creature to its item.
 */
#include "world/items/summonable_item.h"

#include "content/field_reader.h"
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/pet/mount.h"
#include "world/pet/pet.h"
#include "world/entity_states.h"
#include "world/player/player.h"

namespace dm {

void SummonableItem::Read(FieldReader& r) {
    UsableItem::Read(r);
    r.Read("summonTemplate", summonTemplate);
    r.Read("revivePrice", revivePrice);
    r.Read("removeItemIfDied", removeItemIfDied);
    if (revivePrice < 0) r.Fail("revivePrice", "must not be below 0");
}

std::optional<int32_t> SummonableItem::SummonedHealthMax() const {
    // Definitions never change once loaded: the creature is made once to read its health.
    if (!healthMaxKnown_) {
        // Set before the attempt, so a template that yields no entity is remembered as none and
        // not built again on each call.
        healthMaxKnown_ = true;
        if (const ObjectTemplate* creature = summonTemplate.Get()) {
            std::unique_ptr<WorldObject> made = creature->Create();
            if (const auto* entity = dynamic_cast<const Entity*>(made.get())) healthMax_ = entity->healthMax();
        }
    }
    return healthMax_;
}

std::optional<int64_t> SummonableItem::RevivePrice() const {
    // None means there is nothing to revive, which callers can tell apart from a price of 0.
    if (!summonTemplate.IsSet()) return std::nullopt;
    return revivePrice;
}

bool SummonableItem::CanUse(const Player& player, int32_t inventoryIndex) const {
    // The base check ignores the index, so it is tested here before the slot is read below.
    if (!UsableItem::CanUse(player, inventoryIndex) || !player.inventory.ValidIndex(inventoryIndex)) return false;
    const std::string& s = player.state();
    if (s != states::kIdle && s != states::kMoving) return false;
    if (player.Now() < player.nextRiskyActionTime.get() || !summonTemplate.IsSet()) return false;
    const Item& item = player.inventory[inventoryIndex].item;
    // A creature of level 12 is refused to a player of level 11 and granted at 12.
    return item.summonedHealth > 0 && player.level.get() >= item.summonedLevel;
}

void SummonableItem::Use(Player& player, int32_t inventoryIndex) const {
    UsableItem::Use(player, inventoryIndex);
    // Used at time 100, this blocks until 101; CanUse compares with less-than, so exactly 101
    // passes.
    player.nextRiskyActionTime = player.Now() + kSummonInterval;
}

namespace {
// Makes the creature of `item` at the given place, owned by `player`; none if the template made
// something else.
template <typename Creature>
Creature* Summon(const SummonableItem& item, Player& player, Vector3 at, Quaternion rotation) {
    const ObjectTemplate* creature = item.summonTemplate.Get();
    if (!creature) return nullptr;
    WorldObject* made = player.world().Instantiate(*creature, at, rotation);
    auto* summoned = dynamic_cast<Creature*>(made);
    if (!summoned) {
        log::Error("{}: summon template '{}' makes no {}", item.Name(), creature->Name(), Creature::kClassName);
        // The object is already in the world when the cast fails, so it must be destroyed here or
        // it would stay without an owner.
        if (made) player.world().objects().Destroy(made->id());
        return nullptr;
    }
    summoned->SetOwner(player);
    return summoned;
}

// Records the live creature in the slot.
void StoreSummoned(Player& player, int32_t inventoryIndex, const Summonable& creature) {
    // Reads the slot afresh and changes only the id, so the rest of the record is written back as
    // it stands.
    ItemSlot slot = player.inventory[inventoryIndex];
    slot.item.summoned = creature.id();
    player.inventory.Set(inventoryIndex, slot);
}
}  // namespace

bool PetItem::CanUse(const Player& player, int32_t inventoryIndex) const {
    // Unlike a mount, a pet is not dismissed by using its item again: while one is out, the item
    // is refused.
    return SummonableItem::CanUse(player, inventoryIndex) && player.activePet() == nullptr;
}

void PetItem::Use(Player& player, int32_t inventoryIndex) const {
    if (!player.inventory.ValidIndex(inventoryIndex)) return;
    SummonableItem::Use(player, inventoryIndex);
    const Item item = player.inventory[inventoryIndex].item;
    // One collider width to the player's left: with a width of 1 and right along +x, the pet
    // stands at x -1.
    const Vector3 beside = player.position() - player.transform().right() * player.ColliderBounds().Size().x;
    Pet* pet = Summon<Pet>(*this, player, beside, Quaternion{});
    if (!pet) return;
    // The level comes before the health, since SetHealth clamps to a maximum that depends on the
    // level.
    pet->level = item.summonedLevel;
    pet->_experience = item.summonedExperience;
    pet->SetHealth(item.summonedHealth);
    player._activePet = pet->id();
    StoreSummoned(player, inventoryIndex, *pet);
}

bool MountItem::CanUse(const Player& player, int32_t inventoryIndex) const {
    if (!SummonableItem::CanUse(player, inventoryIndex)) return false;
    const Entity* mount = player.activeMount();
    // The shared check ran first, so dismissing also needs the level, the finished cooldown and a
    // slot health above 0.
    return mount == nullptr || mount->id() == player.inventory[inventoryIndex].item.summoned;
}

void MountItem::Use(Player& player, int32_t inventoryIndex) const {
    if (!player.inventory.ValidIndex(inventoryIndex)) return;
    SummonableItem::Use(player, inventoryIndex);
    // Whichever mount is out is dismissed, without comparing slots; CanUse is what limits this to
    // the slot's own mount. The cooldown and rate limit have already started, so getting off costs
    // the same wait as getting on.
    if (const Entity* out = player.activeMount()) {
        player.world().objects().Destroy(out->id());  // its state goes back into the slot on the way out
        return;
    }
    Mount* mount = Summon<Mount>(*this, player, player.position(), player.transform().rotation());
    if (!mount) return;
    // Only health is carried over from the slot; level and experience are restored for pets alone.
    mount->SetHealth(player.inventory[inventoryIndex].item.summonedHealth);
    player._activeMount = mount->id();
    StoreSummoned(player, inventoryIndex, *mount);
}

}  // namespace dm
