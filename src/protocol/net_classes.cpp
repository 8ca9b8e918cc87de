/*
 * Holds the tables that say how each kind of world object travels over the network, and writes and
 * reads object state by them. A level lists the synced members of one class, a layout chains
 * levels from base to derived, and a NetClass joins a layout to a type test and, for some kinds, a
 * movement component. Callers look up an object's NetClass with FindNetClass and hand both to the
 * write or read functions. Writer and reader must keep the same order: first the layout, then the
 * movement.
 */
#include "protocol/net_classes.h"

#include <typeindex>
#include <unordered_map>

#include "content/object_template.h"
#include "world/entity.h"
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/npc/npc.h"
#include "world/pet/mount.h"
#include "world/pet/pet.h"
#include "world/player/player.h"
#include "world/skills/skill_effect.h"

namespace dm {

namespace {

// Each Field ties a member to its constant in Entity and to a name without the leading underscore.
// This level comes first in the layout of every entity kind, so a change here alters the state of
// players, monsters, NPCs, pets and mounts alike.
NetLevel EntityLevel() {
    return {Entity::kClassName,
            {
                Field<&Entity::_state>(Entity::kState, "state"),
                Field<&Entity::lastCombatTime>(Entity::kLastCombatTime, "lastCombatTime"),
                Field<&Entity::_target>(Entity::kTarget, "target"),
                Field<&Entity::level>(Entity::kLevel, "level"),
                Field<&Entity::_health>(Entity::kHealth, "health"),
                Field<&Entity::_mana>(Entity::kMana, "mana"),
                Field<&Entity::currentSkill>(Entity::kCurrentSkill, "currentSkill"),
                Field<&Entity::_gold>(Entity::kGold, "gold"),
            },
            {
                List<&Entity::skills>("skills"),
                List<&Entity::buffs>("buffs"),
                List<&Entity::inventory>("inventory"),
                List<&Entity::equipment>("equipment"),
            }};
}

// Holds only what Player adds; health, inventory and the like come from the Entity level placed
// before it.
NetLevel PlayerLevel() {
    return {Player::kClassName,
            {
                Field<&Player::respawnLocation>(Player::kRespawnLocation, "respawnLocation"),
                Field<&Player::goldInStorage>(Player::kGoldInStorage, "goldInStorage"),
                Field<&Player::storageSize>(Player::kStorageSize, "storageSize"),
                Field<&Player::strength>(Player::kStrength, "strength"),
                Field<&Player::intelligence>(Player::kIntelligence, "intelligence"),
                Field<&Player::expMultiplier>(Player::kExpMultiplier, "expMultiplier"),
                Field<&Player::_experience>(Player::kExperience, "experience"),
                Field<&Player::skillExperience>(Player::kSkillExperience, "skillExperience"),
                Field<&Player::trash>(Player::kTrash, "trash"),
                Field<&Player::tradeRequestFrom>(Player::kTradeRequestFrom, "tradeRequestFrom"),
                Field<&Player::tradeStatus>(Player::kTradeStatus, "tradeStatus"),
                Field<&Player::tradeOfferGold>(Player::kTradeOfferGold, "tradeOfferGold"),
                Field<&Player::craftingTimeEnd>(Player::kCraftingTimeEnd, "craftingTimeEnd"),
                Field<&Player::coins>(Player::kCoins, "coins"),
                Field<&Player::guildInviteFrom>(Player::kGuildInviteFrom, "guildInviteFrom"),
                Field<&Player::guild>(Player::kGuild, "guild"),
                Field<&Player::party>(Player::kParty, "party"),
                Field<&Player::partyInviteFrom>(Player::kPartyInviteFrom, "partyInviteFrom"),
                Field<&Player::_activePet>(Player::kActivePet, "activePet"),
                Field<&Player::_activeMount>(Player::kActiveMount, "activeMount"),
                Field<&Player::nextRiskyActionTime>(Player::kNextRiskyActionTime, "nextRiskyActionTime"),
                Field<&Player::_nextTarget>(Player::kNextTarget, "nextTarget"),
            },
            {
                List<&Player::dailyRewards>("dailyRewards"),
                List<&Player::storage>("storage"),
                List<&Player::quests>("quests"),
                List<&Player::tradeOfferItems>("tradeOfferItems"),
            }};
}

NetLevel MonsterLevel() { return {Monster::kClassName, {Field<&Monster::_killed>(Monster::kKilled, "killed")}, {}}; }

// Shared by pets and mounts. Summonable has no row of its own among the classes, only this level
// within their layouts.
NetLevel SummonableLevel() {
    return {"Summonable", {Field<&Summonable::_owner>(Summonable::kOwner, "owner")}, {}};
}

NetLevel PetLevel() {
    return {Pet::kClassName,
            {
                Field<&Pet::_experience>(Pet::kExperience, "experience"),
                Field<&Pet::defendOwner>(Pet::kDefendOwner, "defendOwner"),
                Field<&Pet::autoAttack>(Pet::kAutoAttack, "autoAttack"),
            },
            {}};
}

NetLevel SkillEffectLevel() {
    return {SkillEffect::kClassName,
            {
                Field<&SkillEffect::_target>(SkillEffect::kTarget, "target"),
                Field<&SkillEffect::_caster>(SkillEffect::kCaster, "caster"),
            },
            {}};
}

NetLevel BuffSkillEffectLevel() {
    return {
        BuffSkillEffect::kClassName, {Field<&BuffSkillEffect::buffName>(BuffSkillEffect::kBuffName, "buffName")}, {}};
}

// Also true for classes derived from T, which is why derived classes must stand before their bases
// in the class table.
template <typename T>
bool Is(const WorldObject& o) {
    return dynamic_cast<const T*>(&o) != nullptr;
}

// The flag goes with the count because a count of 0 alone could not tell "nobody watches" from
// "not counted yet". The unchecked cast relies on the caller having picked a row whose type test
// the object passed.
void CountEntityObservers(WorldObject& o, size_t count) {
    auto& proximity = static_cast<Entity&>(o).proxchecker;
    proximity.observersTracked = true;
    proximity.observerCount = count;
}

void AttachEffect(GameWorld& world, WorldObject& o) { static_cast<SkillEffect&>(o).AttachTo(world); }

// The functions stand in the order isDirty, clearDirty, write, read. Their casts are unchecked, so
// this table may only serve rows that accept nothing but monsters. The reader's last argument,
// whether the object is the receiver's own, makes no difference here.
const NetMovement kMonsterMovement{
    [](const WorldObject& o) { return static_cast<const Monster&>(o).networkNavMeshAgent.IsDirty(); },
    [](WorldObject& o) { static_cast<Monster&>(o).networkNavMeshAgent.ClearDirty(); },
    [](WorldObject& o, net::NetWriter& w) { static_cast<Monster&>(o).networkNavMeshAgent.Serialize(w); },
    [](WorldObject& o, net::NetReader& r, bool) { static_cast<Monster&>(o).networkNavMeshAgent.Deserialize(r); },
};

const NetMovement kNpcMovement{
    [](const WorldObject& o) { return static_cast<const Npc&>(o).networkNavMeshAgent.IsDirty(); },
    [](WorldObject& o) { static_cast<Npc&>(o).networkNavMeshAgent.ClearDirty(); },
    [](WorldObject& o, net::NetWriter& w) { static_cast<Npc&>(o).networkNavMeshAgent.Serialize(w); },
    [](WorldObject& o, net::NetReader& r, bool) { static_cast<Npc&>(o).networkNavMeshAgent.Deserialize(r); },
};

// Casts to the common base, so that one table serves both pets and mounts.
const NetMovement kSummonableMovement{
    [](const WorldObject& o) { return static_cast<const Summonable&>(o).networkNavMeshAgent.IsDirty(); },
    [](WorldObject& o) { static_cast<Summonable&>(o).networkNavMeshAgent.ClearDirty(); },
    [](WorldObject& o, net::NetWriter& w) { static_cast<Summonable&>(o).networkNavMeshAgent.Serialize(w); },
    [](WorldObject& o, net::NetReader& r, bool) { static_cast<Summonable&>(o).networkNavMeshAgent.Deserialize(r); },
};

// Players move through `rubberbanding` instead of a navigation agent, and this is the one reader
// that passes on whether the receiver owns the object.
const NetMovement kPlayerMovement{
    [](const WorldObject& o) { return static_cast<const Player&>(o).rubberbanding.IsDirty(); },
    [](WorldObject& o) { static_cast<Player&>(o).rubberbanding.ClearDirty(); },
    [](WorldObject& o, net::NetWriter& w) { static_cast<Player&>(o).rubberbanding.Serialize(w); },
    [](WorldObject& o, net::NetReader& r, bool owned) { static_cast<Player&>(o).rubberbanding.Deserialize(r, owned); },
};

// The class rows hold pointers to the layouts in this same struct, so a copy would still point
// into the original; use it by reference through GameTables. Row order matters as well, since the
// first matching type test wins: BuffSkillEffect has to precede SkillEffect.
struct Tables {
    const NetLayout entity{{EntityLevel()}, MaskOf<&Entity::sync>()};
    const NetLayout player{{EntityLevel(), PlayerLevel()}, MaskOf<&Entity::sync>()};
    const NetLayout monster{{EntityLevel(), MonsterLevel()}, MaskOf<&Entity::sync>()};
    // Three levels, base first: what every entity has, then the owner, then the pet's own fields.
    // A mount stops after the second.
    const NetLayout pet{{EntityLevel(), SummonableLevel(), PetLevel()}, MaskOf<&Entity::sync>()};
    const NetLayout mount{{EntityLevel(), SummonableLevel()}, MaskOf<&Entity::sync>()};
    const NetLayout skillEffect{{SkillEffectLevel()}, MaskOf<&SkillEffect::sync>()};
    const NetLayout buffSkillEffect{{SkillEffectLevel(), BuffSkillEffectLevel()}, MaskOf<&SkillEffect::sync>()};
    // Entity last among the entities: an entity kind without fields or movement of its own travels as it.
    // An NPC has no fields of its own either; it sends Entity's level and then its movement component.
    const NetClass classes[8] = {
        {Player::kClassName, &player, Is<Player>, nullptr, CountEntityObservers, &kPlayerMovement},
        {Monster::kClassName, &monster, Is<Monster>, nullptr, CountEntityObservers, &kMonsterMovement},
        {Npc::kClassName, &entity, Is<Npc>, nullptr, CountEntityObservers, &kNpcMovement},
        {Pet::kClassName, &pet, Is<Pet>, nullptr, CountEntityObservers, &kSummonableMovement},
        {Mount::kClassName, &mount, Is<Mount>, nullptr, CountEntityObservers, &kSummonableMovement},
        {Entity::kClassName, &entity, Is<Entity>, nullptr, CountEntityObservers},
        {BuffSkillEffect::kClassName, &buffSkillEffect, Is<BuffSkillEffect>, AttachEffect, nullptr},
        {SkillEffect::kClassName, &skillEffect, Is<SkillEffect>, AttachEffect, nullptr},
    };
};

// Built once, on the first call, and kept until the program ends, so pointers to its rows can be
// stored freely.
const Tables& GameTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

std::span<const NetClass> NetClasses() { return GameTables().classes; }

// Gives null for an object that no row accepts; that answer is remembered too, so the search isn't
// repeated for its type.
const NetClass* FindNetClass(const WorldObject& object) {
    // Objects are made often (skill effects) and their classes are few: remember the answer per type.
    static std::unordered_map<std::type_index, const NetClass*> known;
    // typeid on a reference yields the object's actual class, so a Pet handed over as a
    // WorldObject gets its own entry.
    auto [it, inserted] = known.try_emplace(std::type_index(typeid(object)), nullptr);
    if (inserted)
        for (const NetClass& c : NetClasses())
            if (c.is(object)) {
                it->second = &c;
                break;
            }
    return it->second;
}

// ---- the state on the wire ----

void WriteInitialState(const NetClass& c, WorldObject& o, net::NetWriter& w, net::SyncFilter leftOut) {
    // The movement follows without a flag, because initial state always carries it;
    // WriteDeltaState differs in this.
    c.layout->WriteInitial(o, w, leftOut);
    if (c.movement) c.movement->write(o, w);
}

// Movement counts as a change of its own, so an object that only walked still gets a delta.
// `leftOut` hides fields, not movement.
bool HasStateChanges(const NetClass& c, const WorldObject& o, net::SyncFilter leftOut) {
    return c.layout->HasChanges(o, leftOut) || (c.movement && c.movement->isDirty(o));
}

// The flag is written only for classes with a movement component. The reader knows from the same
// NetClass whether to expect it, so both sides have to agree on the class.
void WriteDeltaState(const NetClass& c, WorldObject& o, net::NetWriter& w, net::SyncFilter leftOut) {
    c.layout->WriteDelta(o, w, leftOut);
    if (!c.movement) return;
    const bool moved = c.movement->isDirty(o);
    w.WriteBool(moved);
    if (moved) c.movement->write(o, w);
}

// Call this after the last delta has been written: the dirty marks cleared here decide what
// HasStateChanges reports and whether WriteDeltaState includes the movement.
void ClearStateChanges(const NetClass& c, WorldObject& o) {
    c.layout->ClearChanges(o);
    if (c.movement) c.movement->clearDirty(o);
}

void ReadInitialState(const NetClass& c, WorldObject& o, net::NetReader& r, bool owned, net::SyncFilter leftOut) {
    c.layout->ReadInitial(o, r, leftOut);
    // After a failed read the position in the data means nothing, so the movement component is
    // left untouched.
    if (c.movement && r.Ok()) c.movement->read(o, r, owned);
}

void ReadDeltaState(const NetClass& c, WorldObject& o, net::NetReader& r, bool owned, net::SyncFilter leftOut) {
    c.layout->ReadDelta(o, r, leftOut);
    if (!c.movement || !r.Ok()) return;
    // The second Ok() is needed because reading the flag can itself fail when the data ends early.
    if (r.ReadBool() && r.Ok()) c.movement->read(o, r, owned);
}

// Applies the fields but hands the movement back as raw bytes instead of applying it. False covers
// three cases: no movement component, no movement sent, or a failed read; r.Ok() tells the last
// one apart. The span owns nothing, so the bytes behind it must outlive its use.
bool ReadDeltaStateWithoutMovement(const NetClass& c, WorldObject& o, net::NetReader& r,
                                   std::span<const uint8_t>* movement, net::SyncFilter leftOut) {
    *movement = {};
    c.layout->ReadDelta(o, r, leftOut);
    if (!c.movement || !r.Ok()) return false;
    if (!r.ReadBool() || !r.Ok()) return false;
    // A set flag promises movement data. Without this check, an empty span would be returned as if
    // it were valid movement.
    if (r.AtEnd()) {
        r.Fail("the movement state is missing");
        return false;
    }
    *movement = r.ReadRaw(r.Remaining());
    // Everything left is taken as movement, so the object's state must be the last thing in the
    // reader.
    return true;
}

// The filter is worked out against this class's layout, so use the result with the same NetClass
// only.
NetSettings ResolveNetSettings(const NetClass& c, const PrototypeNetworking& networking,
                               std::vector<std::string>* unknown) {
    return {c.layout->FilterOf(networking.ownerOnly, unknown), networking.sendInterval};
}

// Null when there is no template registry, so callers handle that case just like an unknown name.
const Prototype* FindContentTemplate(const std::string& name) {
    const Registry<ObjectTemplate>* templates = ObjectTemplate::dict();
    return templates ? templates->FindByName(name) : nullptr;
}

}  // namespace dm
