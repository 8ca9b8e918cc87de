// The player object's lifecycle: creation, the server start, the first active frame, removal, the late
// update, and the registration of Player's hook members.
#include "content/scriptable_skill.h"
#include "engine/core/hooks.h"
#include "world/game_world.h"
#include "world/guild_system.h"
#include "world/player/player.h"

namespace dm {

void Player::InvokePlayerHooks(const char* prefix) { Hooks().InvokeMany<Player>(kClassName, *this, prefix); }

// (Equipment models bind to the character's bones by name; the bone table is filled here once characters
// have skinned meshes.)
void Player::OnCreated() {
    Entity::OnCreated();
    InvokePlayerHooks("OnCreated_");
}

void Player::OnServerStarted() {
    if (!IsServer()) return;
    Entity::OnServerStarted();
    for (int32_t i = 0; i < tradeOfferItems.Count(); ++i)
        if (tradeOfferItems[i] != -1) tradeOfferItems.Set(i, -1);
    while (tradeOfferItems.Count() < kTradeOfferSlots) tradeOfferItems.Add(-1);
    if (HasWorld())
        world().timers().Every(Now(), kCoinOrderInterval, kCoinOrderInterval, [this] { ProcessCoinOrders(); },
                               timerOwner());
    InvokePlayerHooks("OnServerStarted_");
}

// On the server the running buffs show their effects again: a player that comes back from the database
// brings its buffs but none of the effect objects; then the guild hears that the member is online.
void Player::OnBegin() {
    if (HasWorld()) world().onlinePlayers()[name()] = this;
    if (IsServer()) {
        for (int32_t i = 0; i < buffs.Count(); ++i)
            if (buffs[i].BuffTimeRemaining(Now()) > 0)
                if (const BuffSkill* data = buffs[i].FindData()) data->SpawnEffect(*this, *this);
        if (InGuild() && HasWorld()) world().guilds().SetGuildOnline(*guild.get().name, name(), true);
    }
    InvokePlayerHooks("OnBegin_");
}

// A party master dismisses the party, other members leave it. The guild hears that the member went
// offline unless another object of the same name replaced this one (a relog within the logout delay),
// which is the member now.
void Player::OnDestroyed() {
    LeavePartyOnRemoval();
    if (HasWorld()) {
        auto& online = world().onlinePlayers();
        if (auto it = online.find(name()); it != online.end() && it->second == this) {
            online.erase(it);
            if (IsServer() && InGuild()) world().guilds().SetGuildOnline(*guild.get().name, name(), false);
        }
    }
    InvokePlayerHooks("OnRemoved_");
    Entity::OnDestroyed();
}

// (Riders are placed on their mounts here once mounts exist.)
void Player::LateUpdate(double) {
    if (IsClient()) UpdateAnimationFlags();
    InvokePlayerHooks("AfterUpdate_");
}

void Player::UpdateClient() { InvokePlayerHooks("UpdateClient_"); }

void Player::UpdateAnimationFlags() {
    const std::string& s = state();
    const bool mounted = IsMounted();
    animation.moving = IsMoving() && s != kCasting && !mounted;
    animation.casting = s == kCasting;
    animation.stunned = s == kStunned;
    animation.mounted = mounted;
    animation.dead = s == kDead;
    const double now = Now();
    for (const Skill& skill : skills) {
        const ScriptableSkill* data = skill.level > 0 ? skill.FindData() : nullptr;
        if (!data || data->IsPassive()) continue;
        animation.skills[data->Name()] = skill.CastTimeRemaining(now) > 0;
    }
}

void RegisterPlayerHooks() {
    HookRegistry& hooks = Hooks();
    // Declaration order is invocation order: the death sound before the automatic respawn is set up.
    hooks.Register<Player>(Player::kClassName, "OnDeath_", "OnDeath_Example", [](Player& p) { p.OnDeath_Example(); });
    hooks.Register<Player>(Player::kClassName, "OnDeath_", "OnDeath_Respawn", [](Player& p) { p.OnDeath_Respawn(); });
    hooks.Register<Player>(Player::kClassName, "OnLevelUp_", "OnLevelUp_Example",
                           [](Player& p) { p.OnLevelUp_Example(); });
    hooks.Register<Player>(Player::kClassName, "OnServerStarted_", "OnServerStarted_DailyReward",
                           [](Player& p) { p.OnServerStarted_DailyReward(); });
    hooks.Register<Player>(Player::kClassName, "OnItemPurchased_", "OnItemPurchased_Example",
                           [](Player& p) { p.OnItemPurchased_Example(); });
}

}  // namespace dm
