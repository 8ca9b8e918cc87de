#include "client/flow/graphics_quality.h"

#include "client/flow/quality_buttons.h"
#include "engine/prefs/preferences.h"

namespace dm {

GraphicsQuality GraphicsQuality::ForLevel(int level) {
    if (level <= QualityButtons::kLow) return {45, 20};
    if (level == QualityButtons::kMedium) return {100, 40};
    // High: the whole scene and every name the camera sees.
    return {};
}

int GraphicsQuality::StoredLevel(const Preferences& preferences, int fallback) {
    const int64_t stored = preferences.GetInt(QualityButtons::kPreference, fallback);
    // A hand-edited file may hold anything; a level that does not fit an int is no level of ours.
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) return fallback;
    return int(stored);
}

}  // namespace dm
