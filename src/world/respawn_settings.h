#pragma once
// The respawn settings of a world (one per scene; the defaults apply where the scene sets nothing).
#include <vector>

#include "engine/core/math.h"

namespace dm {

struct RespawnSettings {
    std::vector<Vector3> respawnTargets;  // a respawn point is its index here, equal on server and clients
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
};

}  // namespace dm
