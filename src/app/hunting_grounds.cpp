/*
 * Picks random points for a character to hunt at, from the spawn areas its level allows. AnySpot
 * and SpotNear both filter through For, then choose one area, by weight or by distance. Heights
 * are ignored, and a drawn spot has y 0.
 */
#include "app/hunting_grounds.h"

#include <algorithm>
#include <limits>

namespace dm::app {

namespace {
// A few monsters placed in a row or one alone still make a ground worth a bot's walk.
constexpr float kSmallestArea = 20 * 20;

Vector3 ClosestPointIn(const MonsterSpawnArea& area, Vector3 p) {
    return {std::clamp(p.x, area.min.x, area.max.x), 0, std::clamp(p.z, area.min.z, area.max.z)};
}

float DistanceTo(const MonsterSpawnArea& area, Vector3 p) {
    return Distance(Vector3{p.x, 0, p.z}, ClosestPointIn(area, p));
}
}  // namespace

std::vector<const MonsterSpawnArea*> HuntingGrounds::For(int32_t level) const {
    if (areas_.empty()) return {};
    int32_t weakest = std::numeric_limits<int32_t>::max();
    for (const MonsterSpawnArea& a : areas_) weakest = std::min(weakest, a.level);
    // 64 bits keep a level near the int32 maximum from overflowing. Level 1 gives 6, but 9 if the
    // weakest area is level 9.
    const int64_t strongest = std::max<int64_t>(int64_t{level} + kLevelsAbove, weakest);
    std::vector<const MonsterSpawnArea*> grounds;
    // These pointers refer into areas_, so they must not outlive this object.
    for (const MonsterSpawnArea& a : areas_)
        if (a.level <= strongest) grounds.push_back(&a);
    return grounds;
}

Vector3 HuntingGrounds::AnySpot(Vector3 from, int32_t level, Random& random) const {
    const std::vector<const MonsterSpawnArea*> grounds = For(level);
    if (grounds.empty()) return from;
    float total = 0;
    for (const MonsterSpawnArea* a : grounds) total += std::max(a->Area(), kSmallestArea);
    float draw = random.Range(0.0f, total);
    // Kept if float rounding leaves the draw at 0 or more after the last area.
    const MonsterSpawnArea* chosen = grounds.back();
    for (const MonsterSpawnArea* a : grounds) {
        // With weights 400 and 1200, a draw of 500 leaves 100, then goes negative at the second
        // area.
        draw -= std::max(a->Area(), kSmallestArea);
        if (draw < 0) {
            chosen = a;
            break;
        }
    }
    return {random.Range(chosen->min.x, chosen->max.x), 0, random.Range(chosen->min.z, chosen->max.z)};
}

Vector3 HuntingGrounds::SpotNear(Vector3 from, int32_t level, float reach, Random& random) const {
    const std::vector<const MonsterSpawnArea*> grounds = For(level);
    if (grounds.empty()) return from;
    // Inside an area the distance is 0; on a tie the first listed wins.
    const MonsterSpawnArea* nearest =
        *std::min_element(grounds.begin(), grounds.end(), [&](const MonsterSpawnArea* a, const MonsterSpawnArea* b) {
            return DistanceTo(*a, from) < DistanceTo(*b, from);
        });
    const Vector3 edge = ClosestPointIn(*nearest, from);
    // For an area from x 0 to 100, `from` at -30 and reach 65, x is drawn between 0 and 65.
    const float minX = std::max(nearest->min.x, edge.x - reach), maxX = std::min(nearest->max.x, edge.x + reach);
    const float minZ = std::max(nearest->min.z, edge.z - reach), maxZ = std::min(nearest->max.z, edge.z + reach);
    return {random.Range(minX, maxX), 0, random.Range(minZ, maxZ)};
}

}  // namespace dm::app
