#pragma once
// Entity: the base of every living world object (players, monsters, NPCs, pets, mounts).
//
// The server owns its state and runs its state machine every frame; observing clients receive the
// synchronized fields and lists and run presentation only. The declaration below is a table of the
// entity's data in replication order; derived combat values are read from the skill and buff lists,
// whose bonus sums are kept until either list or the content changes.
#include <cstdint>
#include <string>
#include <vector>

#include "content/definition.h"
#include "content/item_records.h"
#include "content/scaled_values.h"
#include "content/scriptable_skill.h"
#include "content/skill_records.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/core/timers.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/world_object.h"
#include "engine/sync/sync_state.h"
#include "world/bonus_sums.h"
#include "world/damage_type.h"
#include "world/entity_states.h"

namespace dm {

class GameWorld;
class Monster;
class Player;

// What decides an entity's observers; the interest grid fills it in.
struct ProximityChecker {
    bool forceHidden = false;      // a hidden entity has no observers
    bool observersTracked = false; // clients do not track observers
    size_t observerCount = 0;
};

// The authored values an entity template gives every entity made from it.
struct EntityTemplateValues {
    int32_t level = 1;
    LinearInt healthMax{100, 0};
    bool invincible = false;
    int32_t health = 1;
    bool healthRecovery = true;
    LinearInt healthRecoveryRate{1, 0};
    LinearInt manaMax{100, 0};
    int32_t mana = 1;
    bool manaRecovery = true;
    LinearInt manaRecoveryRate{1, 0};
    LinearInt damage{1, 0};
    LinearInt defense{1, 0};
    LinearFloat blockChance{0, 0};
    LinearFloat criticalChance{0, 0};
    LinearFloat speed{5, 0};
    std::string damagePopupTemplate;
    std::vector<DefinitionRef<ScriptableSkill>> skillTemplates;
    int64_t gold = 0;
    // Hit volume: a vertical capsule around the entity's position.
    float colliderRadius = 0.5f;
    float colliderHeight = 2.0f;
    // The body clients draw it with (docs/content.md names them); empty: chosen from the template's name.
    std::string body;
};

class Entity : public WorldObject {
public:
    // The class name its hook lists and its networked class go by.
    static constexpr char kClassName[] = "Entity";
    // Synchronized field bits of this class level, in writing order.
    enum SyncBit { kState = 0, kLastCombatTime, kTarget, kLevel, kHealth, kMana, kCurrentSkill, kGold, kEntityBits };

    Entity();
    ~Entity() override;

    // ---- data, in replication order ----
    nav::NavAgent agent{nullptr};
    ProximityChecker proxchecker;
    SyncState sync;  // the object's dirty mask; subclasses use the bits after kEntityBits
    SyncVar<std::string> _state{sync, kState, states::kIdle};
    SyncVar<double> lastCombatTime{sync, kLastCombatTime, 0.0};
    SyncVar<ObjectId> _target{sync, kTarget, kNoObject};
    SyncVar<int32_t> level{sync, kLevel, 1};
    LinearInt _healthMax{100, 0};
    bool invincible = false;
    SyncVar<int32_t> _health{sync, kHealth, 1};
    bool healthRecovery = true;
    LinearInt _healthRecoveryRate{1, 0};
    LinearInt _manaMax{100, 0};
    SyncVar<int32_t> _mana{sync, kMana, 1};
    bool manaRecovery = true;
    LinearInt _manaRecoveryRate{1, 0};
    LinearInt _damage{1, 0};
    LinearInt _defense{1, 0};
    LinearFloat _blockChance{0, 0};
    LinearFloat _criticalChance{0, 0};
    LinearFloat _speed{5, 0};
    std::string damagePopupTemplate;
    std::vector<DefinitionRef<ScriptableSkill>> skillTemplates;
    SyncList<Skill> skills;
    SyncList<Buff> buffs;
    SyncVar<int32_t> currentSkill{sync, kCurrentSkill, -1};
    SyncList<ItemSlot> inventory;
    SyncList<ItemSlot> equipment;
    SyncVar<int64_t> _gold{sync, kGold, 0};
    bool stunnedOverlayVisible = false;  // clients show "stunned" over the entity while true
    // Clips to play on the entity's audio source (a client's; the audio layer takes them from here). An
    // entity the client does not show keeps only the latest few, so a hidden one cannot grow the queue.
    std::vector<std::string> clipsToPlay;
    static constexpr size_t kClipsQueued = 4;
    void PlayClip(const std::string& clip);
    double stunTimeEnd = 0;
    bool inSafeZone = false;
    float colliderRadius = 0.5f;
    float colliderHeight = 2.0f;
    std::string body;                // the drawn body's name; empty: chosen from the template's name
    double damageReceivedAt = 0;     // clients: when the last hit was shown (the figure flinches)
    physics::ColliderId collider = physics::kNoCollider;

    // ---- world ----
    // Set once when the entity joins a world, before OnCreated.
    void AttachTo(GameWorld& world) { world_ = &world; }
    GameWorld& world() const { return *world_; }
    bool HasWorld() const { return world_ != nullptr; }
    bool IsServer() const;
    bool IsClient() const;
    double Now() const;
    Vector3 position() const;
    void ApplyTemplate(const EntityTemplateValues& values);

    // ---- vitals ----
    const std::string& state() const { return _state.get(); }
    int32_t health() const;
    void SetHealth(int32_t value);
    int32_t mana() const;
    void SetMana(int32_t value);
    int64_t gold() const { return _gold.get(); }
    void SetGold(int64_t value) { _gold = value < 0 ? 0 : value; }
    float HealthPercent() const;
    float ManaPercent() const;
    Entity* target() const;
    void SetTarget(Entity* entity);

    // ---- derived values: base + passive sums + buff sums ----
    virtual int32_t healthMax() const;
    virtual int32_t healthRecoveryRate() const;
    virtual int32_t manaMax() const;
    virtual int32_t damage() const;
    virtual int32_t defense() const;
    virtual float blockChance() const;
    virtual float criticalChance() const;
    virtual float speed() const;
    int32_t manaRecoveryRate() const;

    // ---- the frame ----
    // Entities without observers skip their update unless hidden (a hidden monster still respawns).
    virtual bool IsWorthUpdating() const;
    // Runs the state machine on the server; returns the next state name.
    virtual std::string UpdateServer() = 0;
    // Presentation on clients.
    virtual void UpdateClient() = 0;
    virtual void UpdateOverlays();
    void Update(double dt) override;
    void OnCreated() override;
    void OnDestroyed() override;
    // The server starts the object: recovery timer, dead check, hooks. Subclasses call it first.
    virtual void OnServerStarted();

    // ---- movement ----
    bool IsMoving() const;
    virtual void Navigate(Vector3 destination, float stoppingDistance);
    virtual void Warp(Vector3 destination) = 0;
    virtual void ResetMovement() = 0;
    // Every frame after the agent stepped, observers or not: the frame of the kind's movement component
    // (marking it for sending on the server, applying a received velocity on clients). Nothing by default.
    virtual void SyncMovement() {}
    void LookAtY(Vector3 position);

    // ---- visibility ----
    void Hide();
    void Show();
    bool IsHidden() const { return proxchecker.forceHidden; }

    // Whether players can create and terminate guilds here: only an NPC offering the service.
    virtual bool OffersGuildManagement() const { return false; }

    // ---- combat ----
    // The kind, for the checks of every hit and aggro contact: cheaper than a dynamic_cast. Subclasses of
    // Player and Monster are of that kind too.
    virtual Player* AsPlayer() { return nullptr; }
    virtual Monster* AsMonster() { return nullptr; }
    const Player* AsPlayer() const { return const_cast<Entity*>(this)->AsPlayer(); }
    const Monster* AsMonster() const { return const_cast<Entity*>(this)->AsMonster(); }
    virtual void DealDamageAt(Entity& victim, int32_t amount, float stunChance = 0, float stunTime = 0);
    virtual void OnAggro(Entity&) {}
    virtual bool CanAttack(const Entity& other) const;
    virtual void OnDeath();
    void Recover();
    void Revive(float healthPercentage = 1.0f);
    void TovRevive();
    // Distance between the two positions minus half of (x + z extent) of each collider, never below 0.
    float ClosestDistance(const Entity& other) const;
    // The point of this entity's collider closest to `point`.
    Vector3 ClosestPointOnCollider(Vector3 point) const;
    Bounds ColliderBounds() const;
    // Where skill effects leave the entity (a projectile starts here): the middle of its hit volume
    // unless a kind knows a better point.
    virtual Vector3 effectMount() const;

    // ---- skills and buffs ----
    int32_t GetSkillIndexByName(const std::string& name) const;
    int32_t GetBuffIndexByName(const std::string& name) const;
    bool CastCheckSelf(const Skill& skill, bool checkSkillReady = true);
    bool CastCheckTarget(const Skill& skill) { return skill.CheckTarget(*this); }
    bool CastCheckDistance(const Skill& skill, Vector3& destination) { return skill.CheckDistance(*this, destination); }
    void StartCastSkill(Skill skill);
    // Applies the skill when CastChecksAtEnd still holds, else cancels the cast (currentSkill -1, no
    // mana, no cooldown).
    void FinishCastSkill(Skill skill);
    // The checks a cast passes again when it lands: the caster (readiness aside, the skill is still
    // marked as casting) and the target.
    virtual bool CastChecksAtEnd(const Skill& skill);
    void AddOrRefreshBuff(const Buff& buff);
    // Removes every buff whose time is up, first index first.
    void CleanupBuffs();
    bool IsStunned() const { return Now() <= stunTimeEnd; }

    // ---- inventory (entity_inventory.cpp) ----
    // List operations for any entity (a player's bag, a monster's loot). A slot is empty when its amount
    // is 0 or below; slots hold the same item when their Item values are equal, upgrade data aside. An
    // item whose definition is unknown fits nowhere and matches no name, and an amount of 0 or below adds
    // or removes nothing: none of these can make or lose units.
    // The first non-empty inventory slot whose item is named `itemName`; -1 if none.
    int32_t GetInventoryIndexByName(const std::string& itemName) const;
    int32_t InventorySlotsFree() const;
    int32_t InventorySlotsOccupied() const;
    // Units of `item` over all slots; 64 bits, so that it never wraps.
    int64_t InventoryCount(const Item& item) const;
    // Whether `amount` units fit: room left on the item's stacks plus a full stack per empty slot.
    bool InventoryCanAdd(const Item& item, int32_t amount) const;
    // Adds `amount` units when they fit, else nothing: existing stacks are filled in index order first,
    // then empty slots are opened in index order, each new stack with the given upgrade data.
    bool InventoryAdd(const Item& item, int32_t amount, int32_t holes = 0, int32_t upgrade = 0,
                      const std::optional<std::vector<int32_t>>& upgradeIND = std::nullopt);
    // Takes `amount` units from the item's stacks in index order. False when fewer were there: what was
    // found is taken all the same, so callers check InventoryCount first. Taking 0 succeeds; a negative
    // amount is refused.
    bool InventoryRemove(const Item& item, int32_t amount);
    // The first non-empty equipment slot whose item is named `itemName`; -1 if none.
    int32_t GetEquipmentIndexByName(const std::string& itemName) const;

    // ---- broadcast calls (server to observers) ----
    // Each hands itself to GameWorld::Broadcast with its arguments; a client that receives one calls the
    // same method, which then runs the client side below.
    void RpcOnDamageReceived(int32_t amount, DamageType type);
    void RpcSkillCastStarted(const Skill& skill);
    void RpcSkillCastFinished(const Skill& skill);
    // The client side of the calls.
    virtual void OnDamageReceivedClient(int32_t amount, DamageType type);
    virtual void OnSkillCastStartedClient(const Skill& skill);
    virtual void OnSkillCastFinishedClient(const Skill& skill);
    virtual void OnSkillCastFinished(const Skill&) {}

    // ---- triggers ----
    void OnTriggerEnter(WorldObject& other) override;
    void OnTriggerExit(WorldObject& other) override;

    // The hook list of Entity for `prefix` on this object, e.g. InvokeEntityHooks("OnDeath_"). Prefixes are
    // literals, so the registry finds the list by address without building strings (cheap every frame).
    void InvokeEntityHooks(const char* prefix);

    // Text shown by the damage popup of one hit.
    static std::string DamagePopupText(int32_t amount, DamageType type);

protected:
    // The state names (world/entity_states.h), short for the state machines of Entity and its subclasses.
    static constexpr const std::string& kIdle = states::kIdle;
    static constexpr const std::string& kMoving = states::kMoving;
    static constexpr const std::string& kCasting = states::kCasting;
    static constexpr const std::string& kStunned = states::kStunned;
    static constexpr const std::string& kDead = states::kDead;
    // Logs "invalid state:" with the name; the caller returns "IDLE".
    std::string InvalidState(const std::string& state) const;

    // The passive and buff sums of the current lists (recomputed only after they or the content changed).
    const BonusSums& Bonuses() const { return bonuses_.Get(skills, buffs); }

private:
    GameWorld* world_ = nullptr;
    BonusCache bonuses_;
};

}  // namespace dm
