// Geometry of walkable outlines on the ground plane, as the scene checks need it. The navigation mesh
// builder refuses the same outlines later; finding them while reading names the file and the entry.
#include <cmath>
#include <string>
#include <vector>

#include "content/scene_definition.h"

namespace dm {
namespace {

// Outline points closer than this are one point: authored coordinates are metres with a few decimals.
constexpr double kSamePoint = 1e-4;

struct Point2 {
    double x, z;
};

std::vector<Point2> Ring(const std::vector<Vector3>& outline) {
    std::vector<Point2> ring;
    for (const Vector3& p : outline) {
        Point2 q{p.x, p.z};
        if (!ring.empty() && std::abs(ring.back().x - q.x) < kSamePoint && std::abs(ring.back().z - q.z) < kSamePoint)
            continue;
        ring.push_back(q);
    }
    // An outline written closed (last point = first) is the same outline.
    while (ring.size() > 1 && std::abs(ring.back().x - ring.front().x) < kSamePoint &&
           std::abs(ring.back().z - ring.front().z) < kSamePoint)
        ring.pop_back();
    return ring;
}

double Cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

bool OnSegment(Point2 a, Point2 b, Point2 p) {
    double lengthSq = (b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z);
    double tolerance = kSamePoint * std::sqrt(std::max(lengthSq, 1.0));
    if (std::abs(Cross(a, b, p)) > tolerance) return false;
    return p.x >= std::min(a.x, b.x) - kSamePoint && p.x <= std::max(a.x, b.x) + kSamePoint &&
           p.z >= std::min(a.z, b.z) - kSamePoint && p.z <= std::max(a.z, b.z) + kSamePoint;
}

// True when p lies on the line through a and b (which are distinct points of the ring).
bool OnLine(Point2 a, Point2 b, Point2 p) {
    double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
    return std::abs(Cross(a, b, p)) <= kSamePoint * length;
}

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

bool SegmentsMeet(Point2 a, Point2 b, Point2 c, Point2 d) {
    int d1 = Sign(Cross(c, d, a)), d2 = Sign(Cross(c, d, b));
    int d3 = Sign(Cross(a, b, c)), d4 = Sign(Cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return OnSegment(c, d, a) || OnSegment(c, d, b) || OnSegment(a, b, c) || OnSegment(a, b, d);
}

std::string Coordinates(Point2 p) {
    auto text = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return "[" + text(p.x) + ", " + text(p.z) + "]";
}

}  // namespace

bool OutlineContains(const std::vector<Vector3>& outline, Vector3 point) {
    std::vector<Point2> ring = Ring(outline);
    if (ring.size() < 3) return false;
    Point2 p{point.x, point.z};
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        Point2 a = ring[i], b = ring[j];
        if (OnSegment(a, b, p)) return true;
        // Even-odd rule: count the edges a ray towards +x crosses.
        if ((a.z > p.z) != (b.z > p.z) && p.x < (b.x - a.x) * (p.z - a.z) / (b.z - a.z) + a.x) inside = !inside;
    }
    return inside;
}

double TwiceOutlineArea(const std::vector<Vector3>& outline) {
    double sum = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector3& a = outline[i];
        const Vector3& b = outline[(i + 1) % outline.size()];
        sum += double(a.x) * double(b.z) - double(b.x) * double(a.z);
    }
    return sum;
}

std::string OutlineProblem(const std::vector<Vector3>& outline) {
    std::vector<Point2> ring = Ring(outline);
    if (ring.size() < 3)
        return "has fewer than 3 distinct points (" + std::to_string(ring.size()) +
               "); an outline needs at least 3 points around an area";
    const size_t n = ring.size();
    // Collinear first: its edges overlap, which the crossing test would report less helpfully.
    bool collinear = true;
    for (size_t i = 2; i < n && collinear; ++i) collinear = OnLine(ring[0], ring[1], ring[i]);
    if (collinear) return "has no area: its points lie on one line";
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner; that is not a crossing.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            Point2 a = ring[i], b = ring[(i + 1) % n], c = ring[j], d = ring[(j + 1) % n];
            if (SegmentsMeet(a, b, c, d))
                return "is not a simple polygon: the edge from " + Coordinates(a) + " to " + Coordinates(b) +
                       " meets the edge from " + Coordinates(c) + " to " + Coordinates(d);
        }
    }
    // A bow tie's lobes cancel out, so the area comes last, once the outline is known to be simple.
    if (std::abs(TwiceOutlineArea(outline)) < 1e-6) return "has no area";
    return "";
}

}  // namespace dm
