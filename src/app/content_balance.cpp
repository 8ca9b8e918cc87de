/*
 * Simulates hunting for each class at each level and reports how fast it pays. PlayBalance gathers
 * the monsters the world scene places, then PlayLevel gives a geared character a fresh arena per
 * monster kind, fights a series with FightOnce and keeps the kind with the best experience per
 * hour. Time comes from a manual clock that moves only in Arena::Step, and random rolls come from
 * a fixed seed. FormatBalance and BalanceFaults turn the rows into a table and a list of problems.
 * The definitions are read from the current content, which must be set first.
 */
#include "app/content_balance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

#include "app/commands.h"
#include "app/server_session.h"
#include "content/content.h"
#include "content/object_template.h"
#include "content/scene_definition.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/world.h"
#include "world/character_template.h"
#include "world/entity_states.h"
#include "world/game_world.h"
#include "world/item_lookup.h"
#include "world/items/equipment_item.h"
#include "world/items/potion_item.h"
#include "world/monster/monster.h"
#include "world/monster/monster_spawn_areas.h"
#include "world/monster/monster_template.h"
#include "world/player/player.h"
#include "world/skills/damage_skill.h"
#include "world/skills/heal_skill.h"

namespace dm::app {

namespace {

// The first level of each band; the last one is open-ended. Keep them ascending, because LevelBand
// searches from the back.
constexpr std::array<int32_t, 6> kBands{1, 6, 12, 18, 24, 30};
constexpr double kFightStep = 0.05;       // seconds per frame while fighting
constexpr double kRestStep = 0.5;         // and while resting: recovery ticks once a second
constexpr double kLongestFight = 240;     // a fight not won by then counts as lost
constexpr double kLongestRest = 900;
constexpr float kPullDistance = 12;       // where the next monster stands: a walk and a pull, as in the field
constexpr float kHealthToFight = 0.8f;    // a player rests up to this much health before the next pull
constexpr float kManaToFight = 0.5f;
constexpr float kDrinkBelow = 0.35f;      // and drinks a potion below this much in a fight
constexpr float kDrinkAfterBelow = 0.5f;  // or below this much after one, rather than rest for long
constexpr int32_t kLevelsBelowThatPay = 9;  // ten below and more, a kill gives nothing
constexpr int32_t kLevelsAboveTried = 5;

// ---- the band's gear ----

bool Fits(const std::string& category, const std::string& required) {
    // A prefix match, so a required category also takes its more specific kinds. An empty
    // requirement fits nothing, which leaves that slot bare.
    return !required.empty() && category.rfind(required, 0) == 0;
}

// How much `className` wants an item of its tier; armour of one tier differs in what it gives.
float Appeal(const EquipmentItem& item, const std::string& className) {
    // Only breaks ties between items of one tier. With 10 defence and 100 health, an item scores
    // 40 + 30 = 70 for a Warrior but 20 + 15 = 35 for a Mage.
    const bool mage = className == "Mage", warrior = className == "Warrior";
    return static_cast<float>(item.damageBonus) * 4 + static_cast<float>(item.defenseBonus) * (warrior ? 4.0f : 2.0f) +
           static_cast<float>(item.healthBonus) * (warrior ? 0.3f : 0.15f) +
           static_cast<float>(item.manaBonus) * (mage ? 0.4f : 0.02f) + item.criticalChanceBonus * 300 +
           item.blockChanceBonus * 150;
}

// For each slot of the class the item of the highest tier the level may wear; weapons of the class's own
// kind (that of its default weapon), so a warrior keeps a sword.
std::vector<const EquipmentItem*> BandGear(const Player& player, const CharacterTemplate& klass, int32_t level) {
    std::vector<const EquipmentItem*> gear;
    const auto* items = ScriptableItem::dict();
    for (const EquipmentInfo& info : klass.equipmentInfo) {
        std::string category = info.requiredCategory;
        // The default item's own category is usually narrower than the slot's, and it becomes a
        // second filter on top of the slot's requirement. A slot without a default equipment item
        // filters by the requirement twice, which changes nothing.
        if (info.defaultItem)
            if (const auto* own = dynamic_cast<const EquipmentItem*>(info.defaultItem->item.Get())) category = own->category;
        const EquipmentItem* best = nullptr;
        for (const auto& def : items->All()) {
            const auto* item = dynamic_cast<const EquipmentItem*>(def.get());
            if (!item || item->minLevel > level || !Fits(item->category, info.requiredCategory)) continue;
            if (!Fits(item->category, category)) continue;
            // A higher required level beats any appeal. On a full tie the item met first stays.
            if (!best || item->minLevel > best->minLevel ||
                (item->minLevel == best->minLevel && Appeal(*item, player.className) > Appeal(*best, player.className)))
                best = item;
        }
        // A slot with no fitting item gets a null entry, so that positions in the result match the
        // class's equipment slots.
        gear.push_back(best);
    }
    return gear;
}

// The potion of the highest tier the level may drink that gives health, and the same for mana.
std::vector<const PotionItem*> BandPotions(int32_t level) {
    // Ranked by the amount restored, with the required level only as a limit. A potion that is
    // best for both health and mana is listed twice, and the bag then gets two stacks of it.
    const PotionItem *health = nullptr, *mana = nullptr;
    for (const auto& def : ScriptableItem::dict()->All()) {
        const auto* p = dynamic_cast<const PotionItem*>(def.get());
        if (!p || p->minLevel > level) continue;
        if (p->usageHealth > 0 && (!health || p->usageHealth > health->usageHealth)) health = p;
        if (p->usageMana > 0 && (!mana || p->usageMana > mana->usageMana)) mana = p;
    }
    std::vector<const PotionItem*> potions;
    if (health) potions.push_back(health);
    if (mana) potions.push_back(mana);
    return potions;
}

// ---- one character in a world of its own ----

struct Arena {
    // The order of these members matters: the object world is built from the clock and the random
    // source, and the game world from the object world, so each must exist before the next.
    ManualClock clock;
    Random random;
    World objects;
    GameWorld world;

    // The same seed starts the same random sequence. The mesh is shared between arenas rather than
    // built for each.
    Arena(std::shared_ptr<nav::NavMesh> mesh, uint32_t seed)
        : random(seed), objects(clock, random), world(objects, {true, false}) {
        world.SetNavMesh(std::move(mesh));
        world.startPositions().push_back({{30, 0, 30}, ""});
    }
    // Objects go while the game world they live in still exists; by member order alone the game
    // world would be destroyed first.
    ~Arena() { objects.Clear(); }

    // Time passes only here, so a long rest costs no more real time than its frames take to
    // compute.
    void Step(double seconds) {
        clock.Advance(seconds);
        objects.Frame();
    }
};

std::shared_ptr<nav::NavMesh> FlatGround() {
    nav::NavGeometry ground;
    // A flat square of 60 by 60 with no obstacles. Its middle is the point 30, 30 where characters
    // start and return between fights.
    ground.surfaces.push_back({"BalanceGround", {{0, 0, 0}, {60, 0, 0}, {60, 0, 60}, {0, 0, 60}}});
    auto built = nav::NavMesh::Build(ground);
    if (!built) throw std::runtime_error("the balance ground builds no navigation mesh");
    return built.mesh;
}

// The player belongs to the arena's world, so a Character must not outlive its Arena. The gear
// tier is the highest required level among the worn items, and at least 1.
struct Character {
    Player* player = nullptr;
    int32_t gearTier = 1;
};

Character MakeCharacter(Arena& arena, const CharacterTemplate& klass, int32_t level) {
    auto* player = dynamic_cast<Player*>(arena.world.Instantiate(klass, {30, 0, 30}));
    if (!player) throw std::runtime_error("the class " + klass.Name() + " makes no player");
    player->SetName("Balance" + klass.Name());
    // Set before the gear is chosen, because Appeal weighs items by the player's class name.
    player->className = klass.Name();
    player->level = level;
    const double now = arena.clock.Now();
    for (const auto& ref : player->skillTemplates) {
        const ScriptableSkill* data = ref.Get();
        if (!data) continue;
        Skill skill(*data, now);
        // Every level of the skill the character's level allows: a player spends its skill experience.
        while (skill.level < data->maxLevel && data->requiredLevel.Get(skill.level + 1) <= level) ++skill.level;
        // A skill is added even when its level is still 0; Act passes over it then. With required
        // levels 1, 5 and 10, a level 7 character ends at skill level 2.
        player->skills.Add(skill);
    }
    Character made{player, 1};
    for (const EquipmentItem* item : BandGear(*player, klass, level)) {
        // Equipment gets one slot per class slot, empty where nothing fits. The stack is filled,
        // and the floor of 1 covers an item whose maximum stack is 0.
        const int32_t amount = item ? std::max(1, item->maxStack) : 0;
        player->equipment.Add(item ? ItemSlot(Item(*item), amount) : ItemSlot{});
        if (item) made.gearTier = std::max(made.gearTier, item->minLevel);
    }
    for (int32_t i = 0; i < player->inventorySize; ++i) player->inventory.Add(ItemSlot{});
    for (const PotionItem* potion : BandPotions(level)) player->InventoryAdd(Item(*potion), potion->maxStack);
    // Attribute points go where the class's strength lies.
    while (player->AttributesSpendable() > 0) {
        // Compared after the command, so that a command that spends nothing ends the loop instead
        // of repeating forever.
        const int64_t before = player->AttributesSpendable();
        if (klass.Name() == "Mage") player->CmdIncreaseIntelligence();
        else player->CmdIncreaseStrength();
        if (player->AttributesSpendable() == before) break;
    }
    // Done last, after level, skills, gear and attributes, so that the character starts full by
    // its final maxima.
    player->SetHealth(player->healthMax());
    player->SetMana(player->manaMax());
    return made;
}

// Buffs carry the hash of the skill that gave them, which is what Act looks up to avoid casting
// one that is still listed.
bool HasBuff(const Player& player, int32_t hash) {
    for (const Buff& b : player.buffs)
        if (b.hash == hash) return true;
    return false;
}

// Level 0 means the skill is not learned, so it is refused whatever its cooldown or cost.
bool Affordable(const Player& player, const Skill& skill, double now) {
    return skill.level > 0 && skill.IsReady(now) && player.mana() >= skill.manaCosts();
}

// Drinks a potion of each kind whose share of health or mana is below `below`, as far as the potions'
// cooldowns let it.
void DrinkIfLow(Player& player, float below) {
    // Both shares are judged once before the loop, so a potion used in an early slot does not stop
    // later slots from being tried in the same call.
    const bool lowHealth = player.health() < player.healthMax() * below;
    const bool lowMana = player.mana() < player.manaMax() * below;
    for (int32_t i = 0; i < player.inventory.Count(); ++i) {
        const ItemSlot& slot = player.inventory[static_cast<size_t>(i)];
        if (slot.amount <= 0) continue;
        const auto* potion = dynamic_cast<const PotionItem*>(FindItemDefinition(slot.item));
        if (!potion) continue;
        if ((lowHealth && potion->usageHealth > 0) || (lowMana && potion->usageMana > 0)) player.CmdUseInventoryItem(i);
    }
}

// What the potions in the bag cost at a shop: the gold a hunt spends on them.
int64_t PotionsWorth(const Player& player) {
    int64_t worth = 0;
    for (const ItemSlot& slot : player.inventory) {
        if (slot.amount <= 0) continue;
        // The amount is widened to 64 bits before the multiplication. FightOnce takes the
        // difference of two such sums as the cost of what was drunk.
        if (const auto* potion = dynamic_cast<const PotionItem*>(FindItemDefinition(slot.item)))
            worth += int64_t{slot.amount} * potion->buyPrice;
    }
    return worth;
}

// Walks towards the monster as a client does: it reports where it has got to, a few steps at a time, and
// the server's agent follows.
void Approach(Player& player, const Monster& monster, float range) {
    const Vector3 from = player.position();
    Vector3 to = monster.position() - from;
    to.y = 0;
    const float distance = to.Magnitude();
    // The range is scaled by the player's own ratio, so it stops somewhat inside or at its reach
    // as that ratio says. Nothing is sent when the gap is already closed, and the check on
    // distance also keeps the division below from being by zero.
    const float gap = player.ClosestDistance(monster) - range * player.attackToMoveRangeRatio;
    if (gap <= 0 || distance <= 0) return;
    // At most 0.3 seconds of walking per call: at speed 5 and a gap of 4 it moves 1.5, and a gap
    // of 1 is covered whole.
    const float step = std::min(gap, player.speed() * 0.3f);
    player.CmdMoved(from + to * (step / distance));
}

// What a player does when it stands idle in a fight: heal when hurt, keep its buffs up, then the strongest
// attack it can cast now, the default attack when nothing else is ready.
void Act(Player& player, Monster& monster, double now) {
    // Potions come before the state check, so the player may drink in the middle of a cast; skills
    // are chosen only when idle or moving.
    DrinkIfLow(player, kDrinkBelow);
    if (player.state() != states::kIdle && player.state() != states::kMoving) return;
    int32_t chosen = -1, attack = -1;
    bool onSelf = false;
    int32_t strongest = -1;
    for (int32_t i = 0; i < player.skills.Count(); ++i) {
        const Skill& skill = player.skills[static_cast<size_t>(i)];
        const ScriptableSkill* data = skill.FindData();
        if (!data || data->IsPassive()) continue;
        // Remembered before the readiness check, so the fallback may be requested while it is
        // still cooling down. The first learned default skill wins.
        if (attack < 0 && data->learnDefault && skill.level > 0) attack = i;
        if (!Affordable(player, skill, now)) continue;
        if (dynamic_cast<const HealSkill*>(data)) {
            // A heal below half health or a missing buff ends the search at once, even if an
            // attack was already picked. Between a heal and a buff the order of the player's
            // skills decides.
            if (player.health() < player.healthMax() / 2) {
                chosen = i;
                onSelf = true;
                break;
            }
        } else if (dynamic_cast<const BuffSkill*>(data)) {
            if (!HasBuff(player, skill.hash)) {
                chosen = i;
                onSelf = true;
                break;
            }
        } else if (const auto* damage = dynamic_cast<const DamageSkill*>(data); damage && !data->learnDefault) {
            // Damage is compared at the skill's current level, and the search goes on to the end
            // because a later skill may hit harder or a heal may turn up.
            const int32_t amount = damage->damage.Get(skill.level);
            if (amount > strongest) {
                strongest = amount;
                chosen = i;
            }
        }
    }
    if (chosen < 0) chosen = attack;
    if (chosen < 0) return;
    // The target is set again on each action, since a heal or buff leaves the player targeting
    // itself.
    player.CmdSetTarget(onSelf ? player.id() : monster.id());
    player.CmdUseSkill(chosen);
    if (!onSelf) Approach(player, monster, player.skills[static_cast<size_t>(chosen)].castRange());
}

// Fighting and resting time are kept apart because the report shows both. Gold can be negative
// when the potions drunk cost more than the monster gave.
struct Fight {
    bool won = false;
    double seconds = 0, rest = 0;
    int64_t experience = 0, gold = 0;
};

// The experience a player holds counted from the start of its level 1, so that level-ups add up.
int64_t TotalExperience(Player& player) {
    // Experience needed depends on the current level, so the level is changed for each lookup and
    // put back at the end. With 100 needed at level 1 and 200 at level 2, a level 3 player holding
    // 50 has 350 in total.
    const int32_t level = player.level;
    int64_t total = player.experience();
    for (int32_t l = 1; l < level; ++l) {
        player.level = l;
        total += player.experienceMax();
    }
    player.level = level;
    return total;
}

Fight FightOnce(Arena& arena, Player& player, const MonsterTemplate& kind) {
    Fight fight;
    const Vector3 at = player.position() + Vector3{kPullDistance, 0, 0};
    // The monster stands 12 to the side of the player, capped at 55 so that it stays on the 60
    // wide ground.
    auto* monster = dynamic_cast<Monster*>(arena.world.Instantiate(kind, {std::min(at.x, 55.0f), 0, at.z}));
    if (!monster) throw std::runtime_error("the monster " + kind.Name() + " makes no monster");
    monster->name();
    const int64_t experienceBefore = TotalExperience(player);
    // Taken before the first blow, so that potions drunk during the fight and right after it are
    // both charged.
    const int64_t goldBefore = player.gold(), potionsBefore = PotionsWorth(player);
    while (fight.seconds < kLongestFight && player.health() > 0 && monster->health() > 0) {
        Act(player, *monster, arena.clock.Now());
        arena.Step(kFightStep);
        fight.seconds += kFightStep;
    }
    // Reaching the time limit with both alive is a loss as well.
    fight.won = player.health() > 0 && monster->health() == 0;
    fight.experience = TotalExperience(player) - experienceBefore;
    // The gold the corpse rolled, as looting would take it; the items are left to the tables' authors.
    fight.gold = monster->gold() + (player.gold() - goldBefore);
    // The corpse's gold has been read by now, and the monster must not be touched after this.
    arena.objects.Destroy(monster->id());
    arena.Step(kFightStep);
    // A lost fight returns without rest or potion costs, which is harmless because PlayLevel drops
    // the whole monster kind after one loss.
    if (!fight.won) return fight;
    // Targeting itself lets go of the monster that has just been removed.
    player.CmdSetTarget(player.id());
    DrinkIfLow(player, kDrinkAfterBelow);
    // Rest goes on until health and mana have both reached their shares, or the limit is hit; the
    // limit does not turn the win into a loss.
    while (fight.rest < kLongestRest && (player.health() < player.healthMax() * kHealthToFight ||
                                         player.mana() < player.manaMax() * kManaToFight)) {
        arena.Step(kRestStep);
        fight.rest += kRestStep;
    }
    // Potions are bought: their price comes off the hunt's gold.
    fight.gold -= potionsBefore - PotionsWorth(player);
    // Back to the middle of the ground, where the next monster is pulled from.
    player.Warp({30, 0, 30});
    // This step and the one after the monster's removal are not added to the fight's or the rest's
    // time.
    arena.Step(kFightStep);
    return fight;
}

struct Candidate {
    const MonsterTemplate* kind = nullptr;
    int32_t level = 0;
};

// The kinds the world scene places, weakest first.
std::vector<Candidate> HuntedMonsters() {
    const auto* scenes = SceneDefinition::dict();
    const SceneDefinition* scene = scenes ? scenes->FindByName(kWorldScene) : nullptr;
    if (!scene) throw std::runtime_error(std::string("the content has no scene named ") + kWorldScene);
    // Keyed by template name, so a kind placed in several areas is tried once. Areas naming
    // something other than a monster template are passed over.
    std::map<std::string, Candidate> byName;
    for (const MonsterSpawnArea& area : MonsterSpawnAreas(*scene)) {
        const auto* kind = dynamic_cast<const MonsterTemplate*>(ObjectTemplate::dict()->FindByName(area.monsterTemplate));
        if (kind) byName[area.monsterTemplate] = {kind, kind->values.entity.level};
    }
    std::vector<Candidate> hunted;
    for (const auto& [name, c] : byName) hunted.push_back(c);
    // The map yields names in alphabetical order and the stable sort keeps that among equal
    // levels, so the order does not depend on the scene's layout.
    std::stable_sort(hunted.begin(), hunted.end(), [](const Candidate& a, const Candidate& b) { return a.level < b.level; });
    return hunted;
}

std::vector<const CharacterTemplate*> Classes() {
    std::vector<const CharacterTemplate*> classes;
    // The pointers refer to templates held by the current content, which must stay in place while
    // they are used.
    for (const auto& t : ObjectTemplate::dict()->All())
        if (const auto* c = dynamic_cast<const CharacterTemplate*>(t.get())) classes.push_back(c);
    if (classes.empty()) throw std::runtime_error("the content has no character class");
    return classes;
}

BalanceRow PlayLevel(const std::shared_ptr<nav::NavMesh>& mesh, const CharacterTemplate& klass, int32_t level,
                     const std::vector<Candidate>& hunted, const BalanceOptions& options) {
    BalanceRow row;
    row.className = klass.Name();
    row.level = level;
    for (const Candidate& c : hunted) {
        // At level 12 this tries monsters from level 3 to 17.
        if (c.level < level - kLevelsBelowThatPay || c.level > level + kLevelsAboveTried) continue;
        // A new arena and character for each kind, so no kind profits from an earlier one's
        // leftovers. The seed mixes both levels, which makes a rerun with the same options repeat
        // the same rolls.
        Arena arena(mesh, options.seed + static_cast<uint32_t>(level * 131 + c.level));
        Character character = MakeCharacter(arena, klass, level);
        row.gearTier = character.gearTier;
        double seconds = 0, rest = 0, experience = 0, gold = 0;
        bool survived = true;
        // The same character fights the whole series, so spent potions and running cooldowns carry
        // over from one fight to the next.
        for (int32_t i = 0; i < options.fightsPerMonster && survived; ++i) {
            const Fight f = FightOnce(arena, *character.player, *c.kind);
            survived = f.won;
            seconds += f.seconds;
            rest += f.rest;
            experience += static_cast<double>(f.experience);
            gold += static_cast<double>(f.gold);
        }
        // One loss rules the kind out, as does a series that brings no experience.
        if (!survived || experience <= 0) continue;
        const double cycle = seconds + rest;
        // Resting counts as hunting time: 500 experience in 50 seconds of fighting and 40 of rest
        // gives 500 * 3600 / 90 = 20000 an hour.
        const double perHour = experience * 3600 / cycle;
        // Only a strictly better rate replaces the row, so on a tie the earlier, lower or equal
        // level monster stays.
        if (perHour <= row.experiencePerHour) continue;
        const double fights = options.fightsPerMonster;
        row.monster = c.kind->Name();
        row.monsterLevel = c.level;
        row.secondsToKill = seconds / fights;
        row.secondsOfRest = rest / fights;
        row.experiencePerHour = perHour;
        row.goldPerHour = gold * 3600 / cycle;
        // Zero stands for the highest level: Duration prints it as a dash, and BalanceFaults takes
        // it for the last level.
        row.secondsToNextLevel = 0;
        if (level < character.player->maxLevel) {
            // The fights may have raised the level, so it is put back before asking how much
            // experience this level needs.
            character.player->level = level;
            row.secondsToNextLevel = static_cast<double>(character.player->experienceMax()) * 3600 / perHour;
        }
    }
    // With no monster in range no character was made above, so one is made here just to report its
    // gear.
    if (row.gearTier == 1 && row.monster.empty()) {
        Arena arena(mesh, options.seed);
        row.gearTier = MakeCharacter(arena, klass, level).gearTier;
    }
    return row;
}

std::string Duration(double seconds) {
    char text[32];
    // Zero means there is nothing to show. Otherwise 90 gives 90 s, 600 gives 10 min and 7200
    // gives 2.0 h.
    if (seconds <= 0) return "-";
    if (seconds < 120) std::snprintf(text, sizeof text, "%.0f s", seconds);
    else if (seconds < 7200) std::snprintf(text, sizeof text, "%.0f min", seconds / 60);
    else std::snprintf(text, sizeof text, "%.1f h", seconds / 3600);
    return text;
}

}  // namespace

// Searches from the highest band down: level 7 gives 6-11, while 30 and above give just 30. A
// level below the first band is returned as itself.
std::string LevelBand(int32_t level) {
    for (size_t i = kBands.size(); i-- > 0;) {
        if (level < kBands[i]) continue;
        if (i + 1 == kBands.size()) return std::to_string(kBands[i]);
        return std::to_string(kBands[i]) + "-" + std::to_string(kBands[i + 1] - 1);
    }
    return std::to_string(level);
}

std::vector<BalanceRow> PlayBalance(const BalanceOptions& options) {
    const auto previous = log::Logger()->level();
    log::SetLevel(spdlog::level::err);
    const std::vector<Candidate> hunted = HuntedMonsters();
    const auto mesh = FlatGround();
    std::vector<BalanceRow> rows;
    for (const CharacterTemplate* klass : Classes()) {
        // The highest level is known only from a made player, so a level 1 character is created
        // just to read it.
        Arena probe(mesh, options.seed);
        const int32_t maxLevel = MakeCharacter(probe, *klass, 1).player->maxLevel;
        // Rows come out class by class with levels ascending, and BalanceFaults relies on that
        // order to compare neighbours.
        for (int32_t level = 1; level <= maxLevel; ++level) rows.push_back(PlayLevel(mesh, *klass, level, hunted, options));
    }
    log::SetLevel(previous);
    return rows;
}

std::string FormatBalance(const std::vector<BalanceRow>& rows) {
    std::string out = "| Class | Band | Level | Gear | Monster (level) | Kill | Rest | Exp/h | To next level | Gold/h |\n"
                      "|---|---|---|---|---|---|---|---|---|---|\n";
    char line[256];
    for (const BalanceRow& r : rows) {
        // A row without a monster still gets its line, with none as the name.
        const std::string monster = r.monster.empty() ? "none" : r.monster + " (" + std::to_string(r.monsterLevel) + ")";
        std::snprintf(line, sizeof line, "| %s | %s | %d | %d | %s | %s | %s | %.0f | %s | %.0f |\n", r.className.c_str(),
                      LevelBand(r.level).c_str(), r.level, r.gearTier, monster.c_str(), Duration(r.secondsToKill).c_str(),
                      Duration(r.secondsOfRest).c_str(), r.experiencePerHour, Duration(r.secondsToNextLevel).c_str(),
                      r.goldPerHour);
        out += line;
    }
    return out;
}

// Compares each level with the one before it in the same class. If level 5 takes 20 min, level 6
// may take up to 60 min before it is reported.
std::vector<std::string> BalanceFaults(const std::vector<BalanceRow>& rows) {
    std::vector<std::string> faults;
    const BalanceRow* before = nullptr;
    for (const BalanceRow& r : rows) {
        if (before && before->className != r.className) before = nullptr;
        // The highest level has no next level to time, so it is left out of the comparison.
        const bool last = r.secondsToNextLevel <= 0 && !r.monster.empty();
        if (r.monster.empty())
            faults.push_back(r.className + " level " + std::to_string(r.level) + ": no monster pays experience");
        else if (before && !before->monster.empty() && !last && r.secondsToNextLevel > 3 * before->secondsToNextLevel)
            faults.push_back(r.className + " level " + std::to_string(r.level) + " takes " + Duration(r.secondsToNextLevel) +
                             ", more than three times level " + std::to_string(before->level) + "'s " +
                             Duration(before->secondsToNextLevel));
        // A level without a monster is kept as the previous row too, and the level after it is
        // then not compared, having no time to compare with.
        before = &r;
    }
    return faults;
}

int RunContentBalance(const std::string& dir) {
    // Checks one copy of the content and stops on any error, because the simulation reads
    // definitions without repeating those checks.
    ContentErrors errors = Content::FromFolder(dir)->CheckAll();
    if (!errors.empty()) {
        for (const auto& e : errors) std::printf("error: %s\n", e.Text().c_str());
        std::printf("%s: the balance needs clean content\n", dir.c_str());
        return 1;
    }
    // Loaded again and made current before playing, since the lookups inside PlayBalance go
    // through the current content.
    SetCurrentContent(Content::FromFolder(dir));
    try {
        const std::vector<BalanceRow> rows = PlayBalance();
        std::fputs(FormatBalance(rows).c_str(), stdout);
        const std::vector<std::string> faults = BalanceFaults(rows);
        for (const std::string& f : faults) std::printf("fault: %s\n", f.c_str());
        // Faults in the pace fail the command just as broken content does, but only after the
        // whole table has been printed.
        return faults.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        return 1;
    }
}

}  // namespace dm::app
