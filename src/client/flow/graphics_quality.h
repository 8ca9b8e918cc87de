#pragma once
// What a graphics quality level (QualityButtons: 0 Low, 1 Medium, 3 High) asks of the world's drawing.
// Entities beyond the draw distance are left out of the frame, names beyond the name distance are not
// written: on a software renderer or a phone those are the costs that grow with a crowd.
#include <limits>

namespace dm {

class Preferences;

struct GraphicsQuality {
    // Metres from the point the camera follows (the local player, or the idle view's focus).
    float drawDistance = std::numeric_limits<float>::infinity();
    float nameDistance = std::numeric_limits<float>::infinity();

    // Level 0 or below is Low, 1 Medium, 2 and above High (3 is the High button's level).
    static GraphicsQuality ForLevel(int level);
    // The level kept under "qualityLevel", or `fallback` when none (or no int) is kept.
    static int StoredLevel(const Preferences& preferences, int fallback);
};

}  // namespace dm
