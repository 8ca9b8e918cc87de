#pragma once
// TovRespawn: the respawn settings of a world (one per scene; the defaults apply where the scene sets
// nothing): the respawn points, how a respawn scatters around one, what a revival gives back and what
// a death costs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace dm {

struct TovRespawn {
    // A respawn point is its index here, equal on server and clients; the names are those of the scene
    // objects the points stand at (the respawn-save keepers).
    std::vector<Vector3> respawnTargets;
    std::vector<std::string> respawnTargetNames;
    bool scatter3D = false;
    bool scatter2D = false;
    float healthValue = 1;  // fraction of health given at revival
    float manaValue = 1;    // fraction of mana given at revival
    bool lostExperience = true;
    bool useRandomValue = false;
    float LostExperienceMinValuePercent = 0;
    float LostExperienceMaxValuePercent = 100;
    bool autoRespawn = false;
    float autoRespawnAfterTime = 30;

    bool IsRespawnPoint(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(respawnTargets.size()); }
    // The index of the respawn point at the object named `target`; 0 when it is none of them.
    int32_t GetRespawntargetInd(const std::string& target) const;
    // Respawn point `index` (which must be one), scattered by up to 2 units on two axes so that players
    // respawning together do not stand in one another: x and z with the 3D flag, x and y with the 2D
    // flag (which wins when both are set), none without either.
    Vector3 GetRespawnPosition(int32_t index, Random& random) const;
};

}  // namespace dm
