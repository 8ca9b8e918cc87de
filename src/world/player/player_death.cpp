// A player's death and where it comes back: the experience a death costs, the info line, the death
// hooks (sound, automatic respawn), and the respawn position.
#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/player/player.h"
#include "world/player/player_numbers.h"

namespace dm {

void Player::OnDeath() {
    if (!IsServer()) return;
    Entity::OnDeath();
    ResetMovement();
    const int64_t before = experience();
    // Through the setter: the loss stops at 0 and never costs a level, so the line says what went.
    SetExperience(before - std::max<int64_t>(GetLostExp(), 0));
    Info("You died and lost " + std::to_string(before - experience()) + " experience.");
    InvokePlayerHooks("OnDeath_");
}

int64_t Player::GetLostExp() {
    const TovRespawn& s = world().respawn();
    if (!s.lostExperience) return 0;
    const float percent = s.useRandomValue
                              ? world().random().Range(s.LostExperienceMinValuePercent, s.LostExperienceMaxValuePercent)
                              : s.LostExperienceMaxValuePercent;
    return player_numbers::Round64(percent / 100.0f * static_cast<float>(experienceMax()));
}

const StartPosition* Player::NearestStartPosition(const std::vector<StartPosition>& starts, Vector3 from) {
    const StartPosition* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const StartPosition& start : starts) {
        const float d = (start.position - from).SqrMagnitude();
        if (!nearest || d < best) {  // strictly nearer: the first one wins a tie
            nearest = &start;
            best = d;
        }
    }
    return nearest;
}

Vector3 Player::RespawnDestination() {
    const TovRespawn& s = world().respawn();
    const int32_t point = respawnLocation;
    if (s.IsRespawnPoint(point)) return s.GetRespawnPosition(point, world().random());
    if (point != -1) log::Warning("{}: respawn point {} is not in this world; using the nearest start", name(), point);
    if (const StartPosition* start = NearestStartPosition(world().startPositions(), position())) return start->position;
    log::Warning("{}: no start position to respawn at; respawning where it died", name());
    return position();
}

// ---- hook members ----

void Player::OnDeath_Example() { RpcClientOnDeath(); }

void Player::OnDeath_Respawn() {
    const TovRespawn& s = world().respawn();
    if (s.autoRespawn) timeDeath = Now() + s.autoRespawnAfterTime;
}

void Player::RpcClientOnDeath() {
    world().Broadcast<&Player::RpcClientOnDeath>(*this, [this] {
        PlayClip(audioClipDeath);
    });
}

}  // namespace dm
