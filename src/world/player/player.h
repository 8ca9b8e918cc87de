#pragma once
// Player: the entity a user controls. Its client sends commands; the server validates them, runs the
// state machine, resolves casts and hits, hands out experience and levels, keeps the player-killer
// marks, and handles death and respawn. Clients animate it.
//
// The declaration is a table of the player's data after Entity's, in replication order: first the
// synchronized fields in bit order, then the synchronized lists in list order, then what stays on the
// server or in the template. Fields whose features come later (storage, trade, crafting, coins, guild,
// party, pets, mounts) are here already so that the wire layout never shifts. The logic is split along
// the lines of the game:
//   player.cpp             construction, template values, derived combat values, movement, info lines
//   player_states.cpp      the server state machine: events and one handler per state
//   player_handoffs.cpp    what the state machine hands to trading and crafting
//   player_commands.cpp    targeting, casting, cancel, respawn and attribute commands
//   player_combat.cpp      hits, attack rule, offender and murderer marks
//   player_experience.cpp  the experience setter, levels, kill rewards and their formulas
//   player_death.cpp       death, experience loss, respawn position
//   player_skills.cpp      learning and upgrading skills
//   player_quests.cpp      the quest events the combat rules raise
//   player_guild.cpp       the guild commands and the member's online mark
//   player_quests.cpp      the quest rules: acceptance, progress from kills and places, hand-in
//   player_quest_commands.cpp  accepting and handing in at an NPC
//   player_npc.cpp         the NPC test and the NPC services (buy, sell, teleport, revive)
//   player_trading.cpp     invitations, offers and the exchange between two players
//   player_crafting.cpp    the craft command, its completion and the client's crafting state
//   player_party.cpp       party commands, party proximity, leaving the party on removal
//   player_lifecycle.cpp   creation, start, first frame, removal, late update, hook registration
//   player_chat.cpp        the chat channels (PlayerChat, a networked class of its own)
//   player_storage.cpp     the account storage: items in and out, arranging, buying room, gold
//   player_daily_rewards.cpp  earning the day's reward on entering the world, and claiming it
//   player_item_mall.cpp   coin orders, buying in the item mall, coupons
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/definition.h"
#include "content/item_records.h"
#include "content/quest_record.h"
#include "content/scaled_values.h"
#include "content/scriptable_item.h"
#include "content/scriptable_skill.h"
#include "world/daily_reward_record.h"
#include "world/entity.h"
#include "world/equipment_info.h"
#include "world/guild_record.h"
#include "world/item_mall_category.h"
#include "world/movement_rubberbanding.h"
#include "world/party_record.h"
#include "world/player/player_chat.h"
#include "world/trade_status.h"

namespace dm {

class Monster;
class Npc;
struct Rewards;
struct StartPosition;

// The authored values a character class template gives every player made from it.
struct PlayerTemplateValues {
    EntityTemplateValues entity;
    std::string className;
    int32_t maxLevel = 1;
    ExponentialLong experienceMax{100, 1.1f};
    DefinitionRef<BuffSkill> offenderBuff;
    DefinitionRef<BuffSkill> murdererBuff;
    float attackToMoveRangeRatio = 0.8f;
    DefinitionRef<ScriptableItem> expMultiplierItem;
    std::string audioClipDeath;
    std::string audioClipLevelUp;
    float interactionRange = 4;
    // How far the figure's feet sit from its mount's seat, up the world's up direction (-1: the legs
    // hang down the mount's sides).
    float seatOffsetY = -1;
    int32_t inventorySize = 30;
    PlayerChatSettings chat;
    std::vector<ItemMallCategory> itemMallCategories;
    float couponWaitSeconds = 3;
};

// What the client's animation controllers read; set every frame after all updates.
struct PlayerAnimationFlags {
    bool moving = false;  // moving, not casting and not mounted
    bool casting = false;
    bool stunned = false;
    bool mounted = false;
    bool dead = false;
    std::map<std::string, bool> skills;  // every learned active skill: true while its cast time remains
};

class Player : public Entity {
public:
    // The class name of its hook lists, its networked class and its template kind.
    static constexpr char kClassName[] = "Player";
    // Synchronized field bits of this class level, after Entity's, in writing order.
    enum PlayerSyncBit {
        kRespawnLocation = kEntityBits,
        kGoldInStorage,
        kStorageSize,
        kStrength,
        kIntelligence,
        kExpMultiplier,
        kExperience,
        kSkillExperience,
        kTrash,
        kTradeRequestFrom,
        kTradeStatus,
        kTradeOfferGold,
        kCraftingTimeEnd,
        kCoins,
        kGuildInviteFrom,
        kGuild,
        kParty,
        kPartyInviteFrom,
        kActivePet,
        kActiveMount,
        kNextRiskyActionTime,
        kNextTarget,
        kPlayerBits
    };
    static_assert(kRespawnLocation == 8 && kNextTarget == 29, "the wire layout fixes Player's bits");

    static constexpr int32_t AttributesSpendablePerLevel = 2;
    static constexpr int32_t kTradeOfferSlots = 6;
    static constexpr size_t kInfoLinesKept = 20;

    Player();
    ~Player() override;

    // ---- synchronized fields, bits 8 ... 29 ----
    SyncVar<int32_t> respawnLocation{sync, kRespawnLocation, -1};    // saved respawn point; -1: nearest start
    SyncVar<int64_t> goldInStorage{sync, kGoldInStorage, 0};         // account storage
    SyncVar<int32_t> storageSize{sync, kStorageSize, 0};             // account storage
    SyncVar<int32_t> strength{sync, kStrength, 0};                   // attribute points spent on health
    SyncVar<int32_t> intelligence{sync, kIntelligence, 0};           // attribute points spent on mana
    SyncVar<int32_t> expMultiplier{sync, kExpMultiplier, 1};         // factor on solo kill experience
    SyncVar<int64_t> _experience{sync, kExperience, 0};              // within the current level; see SetExperience
    SyncVar<int64_t> skillExperience{sync, kSkillExperience, 0};     // currency for learning skills
    SyncVar<ItemSlot> trash{sync, kTrash};                           // the last destroyed item
    SyncVar<std::string> tradeRequestFrom{sync, kTradeRequestFrom};  // inviter, then partner; empty: no trade
    SyncVar<TradeStatus> tradeStatus{sync, kTradeStatus, TradeStatus::Free};
    SyncVar<int64_t> tradeOfferGold{sync, kTradeOfferGold, 0};
    SyncVar<double> craftingTimeEnd{sync, kCraftingTimeEnd, 0};  // network time the running craft is done
    SyncVar<int64_t> coins{sync, kCoins, 0};                     // item mall balance
    SyncVar<std::string> guildInviteFrom{sync, kGuildInviteFrom};
    SyncVar<Guild> guild{sync, kGuild};
    SyncVar<Party> party{sync, kParty};
    SyncVar<std::string> partyInviteFrom{sync, kPartyInviteFrom};
    SyncVar<ObjectId> _activePet{sync, kActivePet, kNoObject};
    SyncVar<ObjectId> _activeMount{sync, kActiveMount, kNoObject};
    SyncVar<double> nextRiskyActionTime{sync, kNextRiskyActionTime, 0};  // shared rate limit
    SyncVar<ObjectId> _nextTarget{sync, kNextTarget, kNoObject};         // becomes the target when a cast ends

    // ---- synchronized lists, 4 ... 7 after Entity's ----
    SyncList<DailyRewardsStruct> dailyRewards;
    SyncList<ItemSlot> storage;
    SyncList<Quest> quests;
    SyncList<int32_t> tradeOfferItems;  // inventory indices on offer; -1: empty offer slot

    // ---- movement sync: the owner's reports and the server's position (its own wire format) ----
    NetworkNavMeshAgentRubberbanding rubberbanding{*this};

    // ---- chat: a networked class of its own on this object (player_chat.h) ----
    PlayerChat chat{*this};

    // ---- server and template data ----
    std::string account;
    std::string className;
    int32_t maxLevel = 1;
    ExponentialLong _experienceMax{100, 1.1f};
    DefinitionRef<BuffSkill> offenderBuff;  // unset: nobody is ever marked
    DefinitionRef<BuffSkill> murdererBuff;
    float attackToMoveRangeRatio = 0.8f;  // the client walks to this fraction of the cast range
    double timeDeath = 0;                 // network time an automatic respawn is due
    // One-frame requests set by commands and consumed (or discarded) by the state machine.
    bool respawnRequested = false;
    bool cancelActionRequested = false;
    bool craftingRequested = false;
    // A skill asked for during a cast (CmdUseSkill while "CASTING"): the running cast is left alone and
    // this one is requested when it finishes, as the client's own buffering means it. -1: none. Server
    // only; a cast that is cancelled drops it.
    int32_t nextSkill = -1;
    DefinitionRef<ScriptableItem> expMultiplierItem;
    std::string audioClipDeath;
    std::string audioClipLevelUp;
    float interactionRange = 4;
    float seatOffsetY = -1;  // the feet's height from the mount's seat while riding
    int32_t inventorySize = 30;
    // The most quests a player may hold that are not completed.
    int32_t activeQuestLimit = 10;
    // The server's combat-logout delay; the connection manager sets it when it adds the player.
    float combatLogoutDelay = 5;
    // How long an invitation to a party keeps the inviter from the next risky action.
    float partyInviteWaitSeconds = 3;
    // The item mall's offer (the class template's) and the pause after a coupon (nextRiskyActionTime).
    std::vector<ItemMallCategory> itemMallCategories;
    float couponWaitSeconds = 3;

    // ---- trading (player_trading.cpp) ----
    // The exchange whose save this player waits for: it stays "TRADING" until both characters are in
    // the file together. 0: none. Server only.
    uint64_t tradeExchangeSaving = 0;
    // The partner's offer as the server last showed it (the partner's bag does not travel to this
    // client). Client only; one slot per offer entry.
    std::vector<ItemSlot> tradePartnerOffer = std::vector<ItemSlot>(kTradeOfferSlots);

    // ---- crafting (player_crafting.cpp) ----
    static constexpr int32_t kRecipeSize = 6;
    enum class CraftingState : uint8_t { None = 0, InProgress = 1, Success = 2, Failed = 3 };
    // Inventory index placed in each crafting slot; -1: empty. The window's on a client, the last
    // command's copy on the server.
    std::vector<int32_t> craftingIndices = std::vector<int32_t>(kRecipeSize, -1);
    CraftingState craftingState = CraftingState::None;  // client only
    // ---- item upgrade (player_upgrade.cpp) ----
    // The outcome of the last upgrade request; client only, the window shows it when `upgradeResults`
    // moves on.
    struct UpgradeResult {
        std::string message;
        bool success = false;
        std::string announcement;  // what the window submits to the chat input; empty for none
    };
    UpgradeResult upgradeResult;
    uint64_t upgradeResults = 0;
    // The inviter's pause after a guild invitation (nextRiskyActionTime).
    float guildInviteWaitSeconds = 3;

    // ---- client presentation ----
    PlayerAnimationFlags animation;
    // The day RpcDailyRewardComplete last told of; 0: none. The owner's calendar opens on it and clears it.
    int32_t dailyRewardEarnedDay = 0;
    // The last info lines sent to this player (see Info), as the server log has them.
    std::deque<std::string> infoLines;

    void ApplyTemplate(const PlayerTemplateValues& values);

    // ---- derived values (player.cpp): Entity's plus equipment and attribute bonuses ----
    int32_t healthMax() const override;
    int32_t manaMax() const override;
    int32_t damage() const override;
    int32_t defense() const override;
    float blockChance() const override;
    float criticalChance() const override;
    // The mount's speed while riding a living mount.
    float speed() const override;

    Entity* nextTarget() const;
    void SetNextTarget(Entity* entity) { _nextTarget = entity ? entity->id() : kNoObject; }
    Entity* activePet() const;
    Entity* activeMount() const;
    bool IsMounted() const;
    int64_t AttributesSpendable() const;
    double allowedLogoutTime() const { return lastCombatTime.get() + combatLogoutDelay; }
    // How long a disconnect still keeps the player in the world; 0 once out of combat long enough.
    double remainingLogoutTime() const;

    // Sends the player one info line: logged, kept in infoLines, and shown in the chat of the player's
    // client (TargetMsgInfo from the server; a client's own line on a client).
    void Info(const std::string& text);

    // ---- movement (player.cpp) ----
    // On the server both also reach the clients: the warp as RpcWarp, the reset as TargetResetMovement.
    void Warp(Vector3 destination) override;
    void ResetMovement() override;
    void SyncMovement() override;
    // The owner's report of where its character stands; untrusted, see NetworkNavMeshAgentRubberbanding.
    void CmdMoved(Vector3 position);
    void RpcWarp(Vector3 position);
    void TargetResetMovement(Vector3 resetPosition);

    // ---- the state machine (player_states.cpp) ----
    std::string UpdateServer() override;
    std::string UpdateServer_IDLE();
    std::string UpdateServer_MOVING();
    std::string UpdateServer_CASTING();
    std::string UpdateServer_STUNNED();
    std::string UpdateServer_TRADING();
    std::string UpdateServer_CRAFTING();
    std::string UpdateServer_DEAD();

    bool EventDied() const;
    bool EventStunned() const;
    bool EventMoveStart() const;
    bool EventMoveEnd() const;
    // The request events read their flag and clear it.
    bool EventCancelAction();
    bool EventRespawn();
    bool EventCraftingStarted();
    bool EventCraftingDone() const;
    bool EventTradeStarted() const;
    bool EventTradeDone() const;
    bool EventSkillRequest() const;
    bool EventSkillFinished() const;
    bool EventTargetDisappeared() const;
    bool EventTargetDied() const;

    // ---- trading and crafting hand-offs (player_handoffs.cpp) ----
    // The online player named in tradeRequestFrom, or nullptr.
    Player* FindPlayerFromTradeInvitation() const;
    // Ends this player's side of a trade: no gold or items on offer, status Free, no partner.
    void TradeCleanup();
    // Completes the running craft; the crafting feature gives it its recipe outcome.
    void Craft();

    // ---- trading (player_trading.cpp); every argument is untrusted ----
    bool CanStartTrade() const;
    bool CanStartTradeWith(const Entity* entity) const;
    bool IsTradeOfferStillValid() const;
    int32_t TradeOfferItemSlotAmount() const;
    int32_t InventorySlotsNeededForTrade() const;
    void CmdTradeRequestSend();
    void CmdTradeRequestAccept();
    void CmdTradeRequestDecline();
    void CmdTradeCancel();
    void CmdTradeOfferLock();
    void CmdTradeOfferGold(int64_t amount);
    void CmdTradeOfferItem(int32_t inventoryIndex, int32_t offerIndex);
    void CmdTradeOfferItemClear(int32_t offerIndex);
    void CmdTradeOfferAccept();
    // To the owner: what the partner's offer entry holds now (the owner cannot see the partner's bag).
    void TargetTradePartnerOffer(int32_t offerIndex, const ItemSlot& slot);

    // ---- crafting (player_crafting.cpp) ----
    // The valid, non-empty inventory slots at `indices`, in order; nullopt when an index repeats.
    std::optional<std::vector<ItemSlot>> CraftingSlots(const std::vector<int32_t>& indices) const;
    void CmdCraft(const std::vector<int32_t>& indices);
    void TargetCraftingSuccess();
    void TargetCraftingFailed();

    // ---- item upgrade (player_upgrade.cpp) ----
    // Six inventory indices (-1: empty), each a non-empty slot, none twice, each of a kind its window
    // slot takes.
    bool UpgradeSelectionValid(const std::vector<int32_t>& indices) const;
    // One attempt with the window's six entries; always answered with TargetUpgradeResult.
    void CmdUpgradeItem(const std::vector<int32_t>& indices);
    void TargetUpgradeResult(const std::string& message, bool success, const std::string& announcement);

    // ---- commands; every argument is untrusted (player_commands.cpp) ----
    void CmdUseSkill(int32_t skillIndex);
    void CmdSetTarget(ObjectId id);
    void CmdCancelAction();
    void CmdRespawn();
    // Saves respawn point `index` of the world's TovRespawn; an index that is none is ignored.
    void CmdRespawnUpdate(int32_t index);
    void CmdIncreaseStrength();
    void CmdIncreaseIntelligence();
    void CmdUpgradeSkill(int32_t skillIndex);
    // Doubles the experience of solo kills while the character stays in the world, when the inventory
    // holds the multiplier item (player_experience.cpp). Not stored: a character enters the world at 1.
    void CmdIncreaseExpMultiplier();

    // ---- the item mall (player_item_mall.cpp); every argument is untrusted ----
    // Seconds between two coin order checks of a player in the world; the first one after as long.
    static constexpr double kCoinOrderInterval = 5;
    // Credits the character's unprocessed coin orders (through the world's database): one log line and
    // one info line per order once its coins are in the file.
    void ProcessCoinOrders();
    // Buys one unit of item `itemIndex` of category `categoryIndex` for its itemMallPrice in coins. A
    // refusal is silent for the player and leaves a log line.
    void CmdUnlockItem(int32_t categoryIndex, int32_t itemIndex);
    // Records the coupon text in the log for the operator, at most once per couponWaitSeconds.
    void CmdEnterCoupon(const std::string& coupon);
    // Hook member: after a purchase, switches the experience multiplier on when the item is held.
    void OnItemPurchased_Example();

    // ---- guilds (player_guild.cpp); every argument is untrusted, a refused command does nothing ----
    bool InGuild() const { return guild.get().InUse(); }
    // The target offers guild management and stands within interactionRange.
    bool IsGuildManagerNear() const;
    // Health above 0, the creation price in gold, no guild and a guild manager near; a name the guild
    // system refuses is answered with "Guild name invalid!" and costs nothing.
    void CmdCreateGuild(const std::string& guildName);
    void CmdTerminateGuild();
    // Invites the targeted player, within interactionRange, when this player may invite it now.
    void CmdGuildInviteTarget();
    void CmdGuildInviteAccept();
    void CmdGuildInviteDecline();
    void CmdGuildKick(const std::string& memberName);
    void CmdGuildPromote(const std::string& memberName);
    void CmdGuildDemote(const std::string& memberName);
    void CmdSetGuildNotice(const std::string& notice);
    void CmdLeaveGuild();

    // ---- combat (player_combat.cpp) ----
    void DealDamageAt(Entity& victim, int32_t amount, float stunChance = 0, float stunTime = 0) override;
    bool CanAttack(const Entity& other) const override;
    // The range too: a target that walked off during the cast is out of reach when it lands.
    bool CastChecksAtEnd(const Skill& skill) override;
    Player* AsPlayer() override { return this; }
    using Entity::AsPlayer;
    bool IsOffender() const;
    bool IsMurderer() const;
    void StartOffender();
    void StartMurderer();
    void UseNextTargetIfAny();
    // The consequences of a hit the active pet dealt, as if this player had dealt it (player_pets.cpp).
    void CountPetHit(Entity& victim, bool killed);
    // Asks the active pet to defend this player against `entity`.
    void OnAggro(Entity& entity) override;

    // ---- pets and mounts (player_pets.cpp) ----
    bool CanUnsummonPet() const;
    void CmdPetSetAutoAttack(bool value);
    void CmdPetSetDefendOwner(bool value);
    void CmdPetUnsummon();
    // Before a save that takes the character out of the world (logout, disconnect, server stop): the
    // pet's and the mount's state go into their items now, and the creatures leave with their owner.
    void StoreAndDismissSummoned();
    // Before a periodic save: the living creatures' state goes into their items and they stay out, so
    // that a crash loses no more of what they gained than of what their owner did.
    void StoreSummonedState();

    // ---- experience (player_experience.cpp) ----
    int64_t experience() const { return _experience.get(); }
    // Gains level up (several at once if need be, never past maxLevel); losses never cost a level and
    // never go below 0.
    void SetExperience(int64_t value);
    int64_t experienceMax() const;
    float ExperiencePercent() const;
    // Adds, saturating, and never below 0.
    void AddSkillExperience(int64_t amount);
    // The reward scaled by the level difference: +10 % per level the victim is above, -10 % per level
    // below, limited to 20 levels either way.
    static int64_t BalanceExpReward(int64_t reward, int32_t attackerLevel, int32_t victimLevel);
    static int64_t CalculatePartyExperienceShare(int64_t total, int32_t memberCount, float bonusPercentagePerMember,
                                                 int32_t memberLevel, int32_t killedLevel);
    // The party members whose clients observe this player (player_party.cpp), in member order; this
    // player is always among them. Empty when not in a party.
    virtual std::vector<Player*> GetPartyMembersInProximity();
    // Experience, skill experience and quest credit for a monster this player's hit killed.
    void RewardKill(Monster& monster);
    // The non-empty inventory slots holding the template's `expMultiplierItem`, by item name; 0 when the
    // template names none.
    int32_t ExpMultiplierItemSlots() const;

    // ---- death and respawn (player_death.cpp) ----
    void OnDeath() override;
    // Experience a death costs under the world's respawn settings.
    int64_t GetLostExp();
    // Where a respawn puts this player: the saved respawn point, else the nearest start position.
    Vector3 RespawnDestination();
    // The start position with the smallest straight-line distance to `from`, the first on ties; nullptr
    // when there is none.
    static const StartPosition* NearestStartPosition(const std::vector<StartPosition>& starts, Vector3 from);

    // ---- skills (player_skills.cpp) ----
    bool HasLearnedSkill(const std::string& skillName) const { return HasLearnedSkillWithLevel(skillName, 1); }
    bool HasLearnedSkillWithLevel(const std::string& skillName, int32_t skillLevel) const;
    bool CanUpgradeSkill(const Skill& skill) const;
    // The record's definition is in the skill registry. Records of removed skills are never used.
    static bool IsKnownSkill(const Skill& skill) { return skill.FindData() != nullptr; }

    // ---- quests (player_quests.cpp, player_quest_commands.cpp) ----
    // The queries read only the replicated quest list, level and inventory, so clients ask them too.
    // Names are compared by their name hash, so a quest whose definition left the content still counts
    // as held.
    int32_t GetQuestIndexByName(const std::string& questName) const;
    int32_t CountIncompleteQuests() const;
    bool HasCompletedQuest(const std::string& questName) const;
    bool HasActiveQuest(const std::string& questName) const;
    // Below the active limit, the level reached, never held before, the predecessor completed.
    bool CanAcceptQuest(const ScriptableQuest& quest) const;
    // Held and not completed, fulfilled, and the reward item (if any) fits into the inventory.
    bool CanCompleteQuest(const std::string& questName) const;
    // Kill credit: every quest not yet completed hears of the kill, in list order.
    void QuestsOnKilled(Entity& victim);
    // The player entered a volume tagged "QuestLocation": every quest not yet completed hears of it.
    void QuestsOnLocation(const WorldObject& location);
    // Server: appends the quest when CanAcceptQuest holds; the NPC and offer checks come before.
    bool AcceptQuest(const ScriptableQuest& quest);
    // Server: when CanCompleteQuest holds, hands out the rewards in order (the definition's completion
    // and the Completed_ hooks, gold, experience times the multiplier, the reward item) and marks it done.
    bool CompleteQuest(const std::string& questName);
    void OnTriggerEnter(WorldObject& other) override;
    // At the targeted NPC (the NPC test): accept or hand in the quest of its offer `npcQuestIndex`.
    void CmdAcceptQuest(int32_t npcQuestIndex);
    void CmdCompleteQuest(int32_t npcQuestIndex);

    // ---- NPC services (player_npc.cpp); every argument is untrusted ----
    // The NPC test every service shares: idle, with a living NPC as the target within interactionRange.
    // The NPC, or nullptr when the test fails.
    Npc* NpcInReach() const;
    // ---- parties (player_party.cpp); names are untrusted and compared exactly ----
    bool InParty() const { return party.get().partyId > 0; }
    // Invites the online player of that name, when this player may invite now and the other is in no
    // party; the other's client shows the invitation.
    void CmdPartyInvite(const std::string& otherName);
    // Joins the inviter's party, or forms one with the inviter as master.
    void CmdPartyInviteAccept();
    void CmdPartyInviteDecline();
    void CmdPartyKick(const std::string& member);
    void CmdPartyLeave();
    void CmdPartyDismiss();
    void CmdPartySetExperienceShare(bool value);
    void CmdPartySetGoldShare(bool value);
    // Buys `amount` (1 to one stack) of the NPC's sale item `index`; `holes` must be the NPC's number of
    // upgrade holes for what it sells. The price is buyPrice times amount, in 64 bits.
    void CmdNpcBuyItem(int32_t index, int32_t amount, int32_t holes);
    // Sells `amount` units (1 to the slot's amount) of a sellable item that is not out as a creature.
    void CmdNpcSellItem(int32_t index, int32_t amount);
    // Warps to the NPC's teleport destination and clears the target; nothing at an NPC without one.
    void CmdNpcTeleport();
    // Brings the dead creature of a summonable item back at its template's full health, for its
    // revivePrice, at an NPC that offers it.
    void CmdNpcReviveSummonable(int32_t index);

    // ---- inventory, equipment and loot (player_inventory.cpp, player_loot.cpp) ----
    // The equipment slots; the equipment list holds one slot per entry. The character template sets it.
    std::vector<EquipmentInfo> equipmentInfo = DefaultEquipmentInfo();
    // Idle, moving or casting, or trading while this player's offer is still open to changes.
    bool InventoryOperationsAllowed() const;
    // Commands on the player's own inventory; every index is untrusted. A command that fails a check
    // changes nothing and sends nothing.
    void CmdSwapInventoryInventory(int32_t fromIndex, int32_t toIndex);
    // Moves half of a stack of at least 2 into an empty slot; the source keeps the larger half.
    void CmdInventorySplit(int32_t fromIndex, int32_t toIndex);
    // Moves as many units as fit from one stack onto another of the same item.
    void CmdInventoryMerge(int32_t fromIndex, int32_t toIndex);
    // Destroys a destroyable item into the trash slot, where it stays until the next one replaces it.
    void CmdSwapInventoryTrash(int32_t inventoryIndex);
    // Exchanges the trash slot with an inventory slot that is empty or holds a destroyable item.
    void CmdSwapTrashInventory(int32_t inventoryIndex);
    // Uses the item in the slot as its kind says, then tells the observers (RpcUsedItem).
    void CmdUseInventoryItem(int32_t index);
    void CmdSwapInventoryEquip(int32_t inventoryIndex, int32_t equipmentIndex);
    // Server only: equip (the inventory item must fit the slot), unequip (onto an empty inventory slot) or
    // exchange, in any state but only while alive, and never with a slot of a locked trade offer.
    // Equipping items use it too.
    void SwapInventoryEquip(int32_t inventoryIndex, int32_t equipmentIndex);
    // Loot of the dead monster that is the target, within interactionRange: all its gold, or one slot
    // (kept when it does not fit the inventory).
    void CmdTakeLootGold();
    void CmdTakeLootItem(int32_t index);
    // To every observer after a use, with the item as it was before the use; they run its OnUsed.
    void RpcUsedItem(const Item& item);
    void OnUsedItemClient(const Item& item);

    // ---- account storage (player_storage.cpp) ----
    // Idle, moving or casting: never while trading, whose offer points into the inventory.
    bool StorageOperationsAllowed() const;
    // The inventory slot must hold an item whose creature is not out; the slots exchange whole.
    void CmdSwapInventoryStorage(int32_t fromIndex, int32_t toIndex);
    // The slots exchange whole; an inventory item whose creature is out stays where it is.
    void CmdSwapStorageInventory(int32_t fromIndex, int32_t toIndex);
    void CmdSwapStorageStorage(int32_t fromIndex, int32_t toIndex);
    // Half of a stack of at least 2 into an empty storage slot; the source keeps the larger half.
    void CmdStorageSplit(int32_t fromIndex, int32_t toIndex);
    // As many units as fit from one storage stack onto another of the same item.
    void CmdStorageMerge(int32_t fromIndex, int32_t toIndex);
    // The next expansion step: `cells` and `price` must be the step's own, and the gold above the price.
    void CmdStorageBuy(int32_t cells, int32_t price);
    // The new gold and storage gold; they must add up to the current total, and the storage may rise only
    // up to the ceiling.
    void CmdStorageGoldTransfer(int64_t inventoryGold, int64_t storageGold);

    // ---- daily rewards (player_daily_rewards.cpp) ----
    // The index of the first entry of dailyRewards for `day`, or -1.
    int32_t FindDayInList(int32_t day) const;
    // Earns today, at once or after the time in the world the settings ask for.
    void OnServerStarted_DailyReward();
    void DailyRewardComplete();
    void RpcDailyRewardComplete(int32_t day);
    // The claim of entry `value` (state 1): gold, coins and items of its day, once.
    void CmdUpdateDailyReward(int32_t value, int32_t state);
    // Whether all of the reward's items fit the inventory together.
    bool DailyRewardItemsFit(const Rewards& rewards) const;

    // ---- lifecycle (player_lifecycle.cpp) ----
    void OnCreated() override;
    void OnBegin() override;
    void OnServerStarted() override;
    void OnDestroyed() override;
    void LateUpdate(double dt) override;
    void UpdateClient() override;

    // ---- broadcast calls and their client sides ----
    void RpcClientOnDeath();
    void RpcClientOnLevelup();

    // ---- hook lists of Player, with the arguments their members take ----
    //   OnCreated_, OnBegin_, OnServerStarted_, OnRemoved_, UpdateClient_, AfterUpdate_, OnDeath_,
    //   OnLevelUp_ (once per level): none
    //   OnSkillCast_: const Skill& (the record as the cast finished)
    //   DealDamageAt_: Entity& victim, int32_t raw amount
    // Members of this class, registered by RegisterPlayerHooks (OnServerStarted_DailyReward above too):
    void OnDeath_Example();
    void OnDeath_Respawn();
    void OnLevelUp_Example();

    // The hook list of Player for `prefix` on this object, e.g. InvokePlayerHooks("OnDeath_").
    void InvokePlayerHooks(const char* prefix);

protected:
    static constexpr const std::string& kTrading = states::kTrading;
    static constexpr const std::string& kCrafting = states::kCrafting;

private:
    // What the equipped items add that does not depend on their upgrades, summed once per change of the
    // equipment or the content instead of on every read: health is read by every state check.
    struct EquipmentTotals {
        int32_t healthMax = 0;
        int32_t manaMax = 0;
        float blockChance = 0;
        float criticalChance = 0;
    };
    const EquipmentTotals& Equipped() const;
    mutable EquipmentTotals equipped_;
    mutable uint64_t equippedRevision_ = 0, equippedGeneration_ = 0;  // generation 0: never summed

    // The casting rows of IDLE and MOVING: all three checks of the requested skill.
    bool CastChecksPass();
    // Hit consequences by victim class.
    void PlayerHitRules(Player& victim, bool killed);
    void PetHitRules(Entity& pet, bool killed);
    // Quest credit for a kill: every party member in proximity, or this player alone.
    void CreditKill(Entity& victim);
    void UpdateAnimationFlags();
    // A player leaving the world takes its party with it when it is the master, else it leaves it.
    void LeavePartyOnRemoval();
};

// Registers Player's hook members in declaration order: OnDeath_Example, then OnDeath_Respawn;
// OnLevelUp_Example; OnServerStarted_DailyReward. Call once at start-up (repeating it changes nothing).
void RegisterPlayerHooks();

}  // namespace dm
