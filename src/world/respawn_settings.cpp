/*
 * Looks up respawn points by name and turns an index into a position, scattered if the settings
 * ask for it.
 */
#include "world/respawn_settings.h"

namespace dm {

int32_t TovRespawn::GetRespawntargetInd(const std::string& target) const {
    for (size_t i = 0; i < respawnTargetNames.size(); ++i)
        if (respawnTargetNames[i] == target) return static_cast<int32_t>(i);
    // Also the index of the first point, so callers cannot tell an unknown name from that one.
    return 0;
}

Vector3 TovRespawn::GetRespawnPosition(int32_t index, Random& random) const {
    // at() throws for a bad index, including a negative one, which the cast makes huge.
    Vector3 p = respawnTargets.at(size_t(index));
    if (!scatter2D && !scatter3D) return p;
    const float a = random.Range(-2.0f, 2.0f), b = random.Range(-2.0f, 2.0f);
    return scatter2D ? Vector3{p.x + a, p.y + b, p.z} : Vector3{p.x + a, p.y, p.z + b};
}

}  // namespace dm
