/*
 * Turns named outlines and obstacle boxes into triangles with area ids, stopping with an error
 * text at the first bad item. PrepareInput drives the work: TriangulateOutline cleans, checks and
 * ear-clips each outline, then MakeTriangle settles winding and bounds, while each obstacle yields
 * both its box faces and a ground footprint. Ear clipping relies on a counter-clockwise ring
 * without repeated neighbours or crossing edges, so those steps come first. Nothing is kept
 * between calls, and an error can leave the output partly filled.
 */
#include "engine/nav/nav_input.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace dm::nav::detail {
namespace {

// Outlines are authored in metres; anything below this is a repeated point or a sliver.
constexpr float kLengthEpsilon = 1e-5f;
// Compared with Cross2 results, so it bounds twice a triangle's area.
constexpr float kAreaEpsilon = 1e-8f;

// Twice the signed area of triangle o, a, b in the x-z plane, ignoring height. It is positive for
// counter-clockwise order with x to the right and z up: (0,0), (1,0), (0,1) gives 1.
float Cross2(Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Height is ignored, so two points stacked above each other count as one.
bool SamePoint(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) <= kLengthEpsilon && std::fabs(a.z - b.z) <= kLengthEpsilon;
}

// This is just a bounding-box test, valid only when p is already known to lie on the line through
// a and b; SegmentsTouch checks for a zero cross product first.
bool OnSegment(Vector3 p, Vector3 a, Vector3 b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.z, b.z) <= p.z &&
           p.z <= std::max(a.z, b.z);
}

// True when the closed segments ab and cd share a point.
bool SegmentsTouch(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    float d1 = Cross2(c, d, a), d2 = Cross2(c, d, b), d3 = Cross2(a, b, c), d4 = Cross2(a, b, d);
    // Strictly opposite signs for both segments mean a proper crossing. A zero puts an end point
    // on the other segment's line, which needs the range test below.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) || (d3 == 0 && OnSegment(c, a, b)) ||
           (d4 == 0 && OnSegment(d, a, b));
}

bool SelfIntersects(const std::vector<Vector3>& ring) {
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner and would always count as touching, so they are
            // skipped, including the last edge with the first.
            bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (!adjacent && SegmentsTouch(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) return true;
        }
    return false;
}

// Inside or on the border of the counter-clockwise triangle abc.
bool InTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Corner k can be cut off when it is convex and no other remaining corner lies in the triangle it
// forms with its neighbours. `live` holds indices into `ring`, in ring order.
bool IsEar(const std::vector<Vector3>& ring, const std::vector<size_t>& live, size_t k) {
    const size_t n = live.size();
    Vector3 a = ring[live[(k + n - 1) % n]], b = ring[live[k]], c = ring[live[(k + 1) % n]];
    if (Cross2(a, b, c) <= kAreaEpsilon) return false;
    for (size_t m = 0; m < n; ++m) {
        Vector3 p = ring[live[m]];
        // The loop also visits a, b and c, and InTriangle accepts the border, so without this skip
        // no corner could ever be an ear.
        if (SamePoint(p, a) || SamePoint(p, b) || SamePoint(p, c)) continue;
        if (InTriangle(p, a, b, c)) return false;
    }
    return true;
}

Vector3 Normal(const std::array<Vector3, 3>& t) { return Cross(t[1] - t[0], t[2] - t[0]); }

InputTriangle MakeTriangle(std::array<Vector3, 3> t, unsigned char area) {
    if (Normal(t).y < 0) std::swap(t[1], t[2]);
    InputTriangle out{};
    for (int i = 0; i < 3; ++i) {
        out.vertices[i * 3 + 0] = t[i].x;
        out.vertices[i * 3 + 1] = t[i].y;
        out.vertices[i * 3 + 2] = t[i].z;
    }
    out.minX = std::min({t[0].x, t[1].x, t[2].x});
    out.maxX = std::max({t[0].x, t[1].x, t[2].x});
    out.minZ = std::min({t[0].z, t[1].z, t[2].z});
    out.maxZ = std::max({t[0].z, t[1].z, t[2].z});
    out.area = area;
    return out;
}

// Uses the same yaw rotation as BoxTriangles so that footprint and faces line up. The corners run
// around the rectangle in order, forming an outline without crossings.
InputFootprint Footprint(const Obstacle& obstacle) {
    const Quaternion rotation = Quaternion::AngleAxis(obstacle.yawDegrees, Vector3::Up());
    const Vector3 h = obstacle.halfExtents;
    const Vector3 local[4] = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
    InputFootprint f{};
    f.bottom = obstacle.center.y - h.y;
    f.top = obstacle.center.y + h.y;
    f.minX = f.minZ = std::numeric_limits<float>::infinity();
    f.maxX = f.maxZ = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 4; ++i) {
        Vector3 p = obstacle.center + rotation * local[i];
        f.corners[i * 3 + 0] = p.x;
        f.corners[i * 3 + 1] = f.bottom;
        f.corners[i * 3 + 2] = p.z;
        f.minX = std::min(f.minX, p.x);
        f.maxX = std::max(f.maxX, p.x);
        f.minZ = std::min(f.minZ, p.z);
        f.maxZ = std::max(f.maxZ, p.z);
    }
    return f;
}

}  // namespace

std::string TriangulateOutline(const std::vector<Vector3>& outline, std::vector<std::array<Vector3, 3>>& triangles) {
    std::vector<Vector3> ring;
    for (Vector3 p : outline) {
        if (!Finite(p)) return "outline has a point that is not a finite number";
        if (ring.empty() || !SamePoint(ring.back(), p)) ring.push_back(p);
    }
    // An outline may repeat its first point at the end to close itself; the ring closes
    // implicitly, so that copy is dropped.
    if (ring.size() > 1 && SamePoint(ring.front(), ring.back())) ring.pop_back();
    if (ring.size() < 3) return "outline has fewer than 3 distinct points";

    double twiceArea = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vector3 &a = ring[i], &b = ring[(i + 1) % ring.size()];
        twiceArea += double(a.x) * b.z - double(b.x) * a.z;
    }
    // Tested before the area so that a bow-tie gets the right message: (0,0), (1,1), (1,0), (0,1)
    // sums to zero area because its halves cancel.
    if (SelfIntersects(ring)) return "outline is not a simple polygon (its edges cross)";
    if (std::fabs(twiceArea) < 1e-6) return "outline has no area";
    // IsEar accepts only positive turns, so a clockwise ring has to be reversed first.
    if (twiceArea < 0) std::reverse(ring.begin(), ring.end());

    // Ear clipping: fine for authored outlines of a few hundred points.
    std::vector<size_t> live(ring.size());
    for (size_t i = 0; i < live.size(); ++i) live[i] = i;
    // Each pass removes one index or returns an error, so the loop ends. A ring of 5 corners gives
    // at most 3 triangles.
    while (live.size() > 3) {
        const size_t n = live.size();
        size_t ear = n;
        for (size_t k = 0; k < n && ear == n; ++k)
            if (IsEar(ring, live, k)) ear = k;
        if (ear == n) {
            // No ear left means rounding made some corners collinear: drop one of them, it adds no area.
            for (size_t k = 0; k < n && ear == n; ++k)
                if (std::fabs(Cross2(ring[live[(k + n - 1) % n]], ring[live[k]], ring[live[(k + 1) % n]])) <=
                    kAreaEpsilon)
                    ear = k;
            if (ear == n) return "outline could not be triangulated";
            live.erase(live.begin() + ear);
            continue;
        }
        triangles.push_back({ring[live[(ear + n - 1) % n]], ring[live[ear]], ring[live[(ear + 1) % n]]});
        live.erase(live.begin() + ear);
    }
    // The last three corners can be collinear leftovers, which are dropped without an error.
    if (Cross2(ring[live[0]], ring[live[1]], ring[live[2]]) > kAreaEpsilon)
        triangles.push_back({ring[live[0]], ring[live[1]], ring[live[2]]});
    return {};
}

std::vector<std::array<Vector3, 3>> BoxTriangles(const Obstacle& obstacle) {
    const Quaternion rotation = Quaternion::AngleAxis(obstacle.yawDegrees, Vector3::Up());
    const Vector3 h = obstacle.halfExtents;
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z, so corner 5 is (+x, -y, +z). The
        // face table below depends on this numbering.
        Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        c[i] = obstacle.center + rotation * local;
    }
    // Two triangles per face; winding does not matter because obstacle faces are never walkable.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    std::vector<std::array<Vector3, 3>> triangles;
    for (auto& f : kFaces) {
        triangles.push_back({c[f[0]], c[f[1]], c[f[2]]});
        triangles.push_back({c[f[0]], c[f[2]], c[f[3]]});
    }
    return triangles;
}

std::string PrepareInput(const NavGeometry& geometry, float maxSlopeDegrees, BuildInput& input) {
    input = {};
    input.areaNames.push_back("");
    if (geometry.surfaces.empty()) return "the geometry has no walkable surface";

    // A unit normal's y is the cosine of the slope, so a limit of 45 degrees requires at least
    // about 0.707.
    const float minNormalY = std::cos(maxSlopeDegrees * kDegToRad);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    input.min = {kInf, kInf, kInf};
    input.max = {-kInf, -kInf, -kInf};
    std::map<std::string, unsigned char> areaByName;

    for (const WalkableSurface& surface : geometry.surfaces) {
        std::vector<std::array<Vector3, 3>> triangles;
        std::string error = TriangulateOutline(surface.outline, triangles);
        if (!error.empty()) return "surface '" + surface.name + "': " + error;

        // Surfaces with the same name share an id. The next id equals the list size, since entry 0
        // is taken: the first name gets 1, the 63rd gets 63, and a 64th is refused.
        auto [it, added] = areaByName.try_emplace(surface.name, static_cast<unsigned char>(input.areaNames.size()));
        if (added) {
            if (input.areaNames.size() > size_t(kMaxSurfaceAreas))
                return "more than " + std::to_string(kMaxSurfaceAreas) + " distinct surface names (at '" +
                       surface.name + "')";
            input.areaNames.push_back(surface.name);
        }
        for (auto& t : triangles) {
            Vector3 n = Normal(t).Normalized();
            // The winding is not settled until MakeTriangle, so the normal may point down here;
            // only its steepness counts.
            unsigned char area = std::fabs(n.y) >= minNormalY ? it->second : 0;
            input.walkable.push_back(MakeTriangle(t, area));
        }
        for (Vector3 p : surface.outline) {
            input.min = Min(input.min, p);
            input.max = Max(input.max, p);
        }
    }

    for (const Obstacle& obstacle : geometry.obstacles) {
        const Vector3 h = obstacle.halfExtents;
        // Must precede the volume test, because a NaN size compares false with <= 0 and would pass
        // it.
        if (!Finite(obstacle.center) || !Finite(h) || !std::isfinite(obstacle.yawDegrees))
            return "obstacle '" + obstacle.name + "' has a value that is not a finite number";
        if (h.x <= 0 || h.y <= 0 || h.z <= 0) return "obstacle '" + obstacle.name + "' has no volume";
        for (auto& t : BoxTriangles(obstacle)) input.blocking.push_back(MakeTriangle(t, 0));
        input.footprints.push_back(Footprint(obstacle));
    }
    return {};
}

}  // namespace dm::nav::detail
