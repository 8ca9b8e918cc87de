#include "app/bot.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/client_targeting.h"
#include "engine/core/log.h"
#include "world/entity_states.h"
#include "world/monster/monster.h"
#include "world/skills/damage_skill.h"

namespace dm::app {

namespace {
// How often the script decides; a player clicks a few times a second, not every frame.
constexpr double kDecisionInterval = 0.25;
// Monsters farther than this are left for later: the bot walks on instead of crossing the map.
constexpr float kHuntRange = 90;
// How much farther one more player fighting a monster makes it seem.
constexpr float kCrowdPenalty = 30;
// How much farther a free monster may be than the one another player took, for the bot to switch to it.
constexpr float kSwitchDetour = 15;
// With the line of sight blocked the bot walks this much nearer than its range: round the obstacle.
constexpr float kBlockedApproach = 0.5f;
// Without spreading out, the first walk heads into the nearest hunting ground, at most this far from
// its edge along each axis (in the shipped world the wolves' meadows east of the town). Later walks go
// anywhere in the grounds.
constexpr float kFirstWalkReach = 65;
// A bot that spreads out (BotSettings::spreadOut) walks first to anywhere in the hunting grounds of its
// level, in the shipped world the wolves' meadows west of the river and the bandits' ground east of it,
// and the walk is over this near its end. A thousand hunters crowded into the meadows alone would each
// have a hundred others in view and a tenth of a wolf to hunt.
constexpr float kArrivalDistance = 10;
constexpr double kRespawnDelay = 3;
// After this many monsters lost to others without a cast of its own, a bot no longer leaves monsters to
// whoever hits them first: where players outnumber monsters, a slow melee bot that always yields never
// fights at all.
constexpr uint32_t kPatience = 3;
}  // namespace

Bot::Bot(BotSettings settings)
    : settings_(std::move(settings)), session_(settings_.session), random_(settings_.seed) {
    report_.account = settings_.account;
    if (!settings_.tradePartner.empty())
        trader_ = std::make_unique<BotTrader>(settings_.tradePartner, settings_.tradeInviter);
    if (settings_.craft) crafter_ = std::make_unique<BotCrafter>();
    if (settings_.guildPlan) guilds_ = std::make_unique<BotGuilds>(settings_.guildPlan, settings_.guildFounder);
    if (settings_.storage) storage_ = std::make_unique<BotStorage>(settings_.storageKeeper);
    if (settings_.mall) mall_ = std::make_unique<BotMall>();
    if (settings_.upgrade) upgrade_ = std::make_unique<BotUpgrade>();
    if (settings_.dungeon) dungeon_ = std::make_unique<BotDungeon>(*settings_.dungeon);
}

bool Bot::Start() {
    startedAt_ = clock_.Now();
    if (!session_.Connect(settings_.address)) {
        report_.errors.push_back("cannot connect to " + settings_.address);
        return false;
    }
    start_ = std::make_unique<QuickStart>(
        session_, QuickStartPlan{settings_.account, settings_.password, settings_.account, settings_.className});
    return true;
}

void Bot::Leave() {
    leaving_ = true;
    session_.Disconnect();
}

void Bot::Frame() {
    session_.Frame();
    for (; errorsSeen_ < session_.errors().size(); ++errorsSeen_) {
        const std::string& text = session_.errors()[errorsSeen_];
        // The end of the connection is the bot's own doing once it leaves.
        if (leaving_ && text == "Disconnected.") continue;
        report_.errors.push_back(text);
        if (text == "Disconnected.") report_.disconnected = true;
    }
    if (!start_ || leaving_) return;
    start_->Update();
    if (start_->Failed()) {
        if (std::find(report_.errors.begin(), report_.errors.end(), start_->failure()) == report_.errors.end())
            report_.errors.push_back(start_->failure());
        start_.reset();
        return;
    }
    Player* me = session_.localPlayer();
    if (!me) link_.Forget();
    if (!start_->InWorld() || !me) return;
    link_.Watch(*me, session_.world(), clock_.Now());
    if (!report_.inWorld) {
        report_.inWorld = true;
        report_.loginSeconds = clock_.Now() - startedAt_;
    }
    WatchCasts(*me);
    if (settings_.quests) quests_.Watch(*me);
    if (settings_.pets) pets_.Watch(*me);
    const double now = session_.time().Now();
    progress_.Watch(*me, now);
    if (settings_.chat) chat_.Frame(*me, session_.replication(), now, random_);
    if (now < nextDecision_) return;
    nextDecision_ = now + kDecisionInterval * (0.8 + 0.4 * random_.Value());
    if (mall_) {
        mall_->Play(*me, session_.replication(), now);
        report_.mall = mall_->report();
    }
    if (storage_ && !storage_->Done() && !wasDead_) {
        storage_->Play(*me, session_.replication(), now);
        report_.storage = storage_->report();
        return;
    }
    if (upgrade_ && !wasDead_) {
        const bool busy = upgrade_->Play(*me, session_.replication(), now);
        report_.upgrade = upgrade_->report();
        if (busy) return;
    }
    if (dungeon_ && !dungeon_->Done() && !wasDead_) {
        if (dungeon_->WantsParty()) parties_.Decide(*me, session_.replication(), now, random_);
        const bool busy = dungeon_->Play(*me, session_.replication(), now);
        report_.dungeon = dungeon_->report();
        if (busy) return;
    }
    Play(*me, now);
}

void Bot::WatchCasts(Player& me) {
    const bool casting = me.state() == states::kCasting;
    if (casting && !wasCasting_) {
        ++report_.castsStarted;
        targetsSinceCast_ = 0;
    }
    wasCasting_ = casting;
    const bool dead = me.health() <= 0 || me.state() == states::kDead;
    if (dead && !wasDead_) {
        ++report_.deaths;
        diedAt_ = session_.time().Now();
    }
    wasDead_ = dead;
}

void Bot::Play(Player& me, double now) {
    report_.lastPosition = me.position();
    ClientReplication& net = session_.replication();
    if (wasDead_) {
        if (now - diedAt_ >= kRespawnDelay) SendCommand<&Player::CmdRespawn>(&net, me);
        fighting_ = kNoObject;
        return;
    }
    if (me.state() == states::kCasting) return;
    if (trader_ && trader_->Decide(me, net, now)) return;
    if (crafter_ && crafter_->Decide(me, net, now)) return;
    if (settings_.parties && parties_.Decide(me, net, now, random_)) return;
    if (guilds_ && guilds_->Play(me, session_.world(), net)) return;
    if (settings_.pets && pets_.Decide(me, net, now)) return;
    if ((settings_.shop || settings_.pets) && Shop(me, now)) return;
    // The errand waits while the bot fights a living monster.
    const Entity* current = me.target();
    const bool fighting = current && current->health() > 0 && dynamic_cast<const Monster*>(current);
    if (settings_.quests && !fighting && quests_.Play(me, session_.world(), net)) return;
    // The first walk spreads the bots over the plains before they hunt: arriving together, they would all
    // go for the monsters nearest the town and crowd in view of each other. Hit on the way, a bot fights.
    if (settings_.spreadOut && spreading_) {
        const bool arrived =
            hasWaypoint_ && (Distance(me.position(), waypoint_) <= kArrivalDistance || !me.agent.hasPath());
        if (arrived || me.health() < me.healthMax()) {
            spreading_ = false;
        } else {
            Wander(me, now);
            return;
        }
    }

    Entity* target = me.target();
    if (auto* monster = dynamic_cast<Monster*>(target)) {
        if (monster->health() > 0) {
            // A monster someone else hits before we do is theirs: on the way to it, take a free one
            // instead, or a slow melee bot only ever arrives at corpses.
            if (Yields() && engaged_ != monster->id() && monster->health() < monster->healthMax()) {
                const float reach = Distance(me.position(), monster->position()) + kSwitchDetour;
                if (Monster* other = ChooseMonster(me, FindHunters(me), true);
                    other && Distance(me.position(), other->position()) <= reach) {
                    GoFor(me, *other);
                    return;
                }
            }
            Fight(me, *monster, now);
            return;
        }
        if (monster->id() == fighting_ && fightingSeenAlive_) progress_.FoughtTargetDied(now);
        if (monster->id() == fighting_) fighting_ = kNoObject;
        // Only what we fought is worth the walk: another's kill is theirs to loot.
        if (monster->id() == engaged_ && !looted_.count(monster->id()) && monster->HasLoot()) {
            Loot(me, *monster, now);
            return;
        }
    }
    if (Monster* next = ChooseMonster(me, FindHunters(me))) {
        GoFor(me, *next);
        return;
    }
    Wander(me, now);
}

void Bot::GoFor(Player& me, Monster& monster) {
    SendCommand<&Player::CmdSetTarget>(&session_.replication(), me, monster.id());
    if (fighting_ != monster.id()) {
        ++report_.targetsChosen;
        ++targetsSinceCast_;
    }
    fighting_ = monster.id();
    fightingSeenAlive_ = false;
    hasWaypoint_ = false;
}

void Bot::Fight(Player& me, Entity& target, double /*now*/) {
    ClientReplication& net = session_.replication();
    if (fighting_ != target.id()) fightingSeenAlive_ = false;
    fighting_ = target.id();
    fightingSeenAlive_ = true;
    if (me.skills.Count() == 0) return;
    const int32_t index = ChooseSkill(me);
    // With no skill usable now (a cooldown, or a rock between us and the target) the default attack's
    // range still tells how close to walk: waiting where we stand would never clear the line of sight.
    const Skill skill = me.skills[index >= 0 ? index : 0];
    Vector3 destination;
    const bool inRange = me.CastCheckDistance(skill, destination);
    if (index >= 0 && inRange) {
        SendCommand<&Player::CmdUseSkill>(&net, me, index);
        ++report_.skillsSent;
        lastSkill_ = index;
        engaged_ = target.id();
        return;
    }
    const bool blocked = !me.CanAttack(target);
    log::Debug("bot {}: at ({:.1f}, {:.1f}), target {} at {:.1f} m with {} health, skill {}{}", settings_.account,
               me.position().x, me.position().z, target.id(), me.ClosestDistance(target), target.health(), index,
               blocked ? ", out of sight" : "");
    // A skill of content this bot lacks has no range to go by: it walks up close.
    const ScriptableSkill* data = skill.FindData();
    const float range = data ? data->castRange.Get(skill.level) : 0.0f;
    if (!inRange || blocked)
        me.Navigate(destination, range * me.attackToMoveRangeRatio * (blocked ? kBlockedApproach : 1.0f));
}

void Bot::Loot(Player& me, Entity& corpse, double /*now*/) {
    auto& monster = static_cast<Monster&>(corpse);
    if (me.ClosestDistance(monster) > me.interactionRange) {
        me.Navigate(monster.ClosestPointOnCollider(me.position()), me.interactionRange * 0.5f);
        return;
    }
    ClientReplication& net = session_.replication();
    if (monster.gold() > 0) SendCommand<&Player::CmdTakeLootGold>(&net, me);
    for (int32_t i = 0; i < monster.inventory.Count(); ++i)
        if (monster.inventory[i].amount > 0) SendCommand<&Player::CmdTakeLootItem>(&net, me, i);
    looted_.insert(monster.id());
    ++report_.loots;
}

void Bot::Wander(Player& me, double /*now*/) {
    if (hasWaypoint_ && Distance(me.position(), waypoint_) > 3 && me.agent.hasPath()) return;
    // Every walk, the first and those in search of monsters, stays where the monsters are: the edge by the
    // town has none, a long walk from the next.
    const Vector3 here = me.position();
    const int32_t level = me.level.get();
    Vector3 goal;
    if (!settings_.grounds || settings_.grounds->areas().empty()) {
        goal = here + Vector3{random_.Range(-kHuntRange, kHuntRange), 0, random_.Range(-kHuntRange, kHuntRange)};
    } else if (firstWalk_ && !settings_.spreadOut) {
        goal = settings_.grounds->SpotNear(here, level, kFirstWalkReach, random_);
    } else {
        goal = settings_.grounds->AnySpot(here, level, random_);
    }
    firstWalk_ = false;
    const auto& mesh = session_.world().navMesh();
    waypoint_ = mesh ? mesh->NearestValidDestination(me.position(), 1000, goal) : goal;
    hasWaypoint_ = true;
    me.Navigate(waypoint_, 1);
}

Bot::Hunters Bot::FindHunters(Player& me) {
    Hunters hunters;
    for (const auto& [name, player] : session_.world().onlinePlayers()) {
        if (!player || player == &me || !player->target()) continue;
        ++hunters.byPrey[player->target()];
    }
    return hunters;
}

bool Bot::Yields() const { return targetsSinceCast_ < kPatience; }

bool Bot::Taken(const Monster& monster, const Hunters& hunters) {
    return monster.health() < monster.healthMax() || hunters.CountOn(monster) > 0;
}

int Bot::Hunters::CountOn(const Entity& monster) const {
    auto it = byPrey.find(&monster);
    return it == byPrey.end() ? 0 : it->second;
}

Monster* Bot::ChooseMonster(Player& me, const Hunters& hunters, bool freeOnly) {
    // A monster someone is hurting or another player targets is left to them while a free one is in
    // reach; among the rest, one fought by fewer players counts as nearer, so that bots arriving together
    // spread over the monsters instead of crowding one whose death leaves the slow ones nothing to hit.
    Monster* best = nullptr;
    float bestScore = 0;
    bool bestTaken = true;
    for (Monster* m : LivingMonstersByDistance(session_.world(), me.position())) {
        const float distance = Distance(m->position(), me.position());
        if (distance > kHuntRange) break;
        const bool taken = Yields() && Taken(*m, hunters);
        if (taken && freeOnly) continue;
        const float score = distance + kCrowdPenalty * hunters.CountOn(*m) + random_.Range(0.0f, 5.0f);
        if (!best || (bestTaken && !taken) || (taken == bestTaken && score < bestScore)) {
            best = m;
            bestScore = score;
            bestTaken = taken;
        }
    }
    return best;
}

int32_t Bot::ChooseSkill(Player& me) {
    const int32_t count = static_cast<int32_t>(me.skills.Count());
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = (lastSkill_ + 1 + i + count) % count;
        const Skill skill = me.skills[index];
        if (skill.level <= 0 || !dynamic_cast<const DamageSkill*>(skill.FindData())) continue;
        if (me.CastCheckSelf(skill, true) && me.CastCheckTarget(skill)) return index;
    }
    return -1;
}

bool Bot::Succeeded() const { return report_.inWorld && report_.castsStarted > 0 && !report_.disconnected; }

const BotReport& Bot::report() {
    report_.roundTripMs = session_.time().RoundTripTime() * 1000;
    if (session_.net().IsConnected()) report_.packetLoss = session_.net().PacketLoss();
    report_.kills = progress_.kills();
    report_.experienceGained = progress_.experienceGained();
    report_.levelsGained = progress_.levelsGained();
    report_.goldGained = progress_.goldGained();
    if (trader_) report_.trades = trader_->trades();
    if (crafter_) report_.crafts = crafter_->crafts();
    report_.partiesJoined = parties_.joined();
    report_.pets = pets_.report();
    report_.chat = chat_.report();
    if (const Player* me = session_.localPlayer(); me && settings_.guildPlan)
        report_.guildMember = BotGuilds::InPlanGuild(*me, *settings_.guildPlan);
    report_.questsAccepted = quests_.accepted;
    report_.questsCompleted = quests_.completed;
    link_.report().reconnects = session_.reconnects();
    report_.link = link_.report();
    return report_;
}

}  // namespace dm::app
