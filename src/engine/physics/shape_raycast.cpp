/*
 * Finds where a ray enters a placed shape, and the outward normal there, by solving for the
 * distance directly. RaycastShape picks the solver by kind; each one turns away origins strictly
 * inside, then takes the earliest entry at or ahead of the origin and compares it with
 * maxDistance. Spheres and capsule caps share EnterBall, while boxes are solved in their own frame
 * and the normal is rotated back. The direction must be of unit length, because the ball equation
 * leaves out its squared length.
 */
#include "engine/physics/shape_raycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dm::physics {
namespace {

// Entry distance into a ball for an origin outside it or on its surface.
std::optional<float> EnterBall(Vector3 center, float radius, Vector3 o, Vector3 d) {
    Vector3 m = o - center;
    float b = Dot(m, d);
    float c = m.SqrMagnitude() - radius * radius;
    // The ray meets the surface where t * t + 2 * b * t + c = 0. A negative c means the origin is
    // inside, and a positive b means the ray is heading away from the centre.
    if (c < 0 || b > 0) return std::nullopt;
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    // The smaller root is the entry: from 5 away straight at a ball of radius 1, b = -5, c = 24
    // and disc = 1, giving 4. The max absorbs a slightly negative result from rounding at the
    // surface.
    return std::max(-b - std::sqrt(disc), 0.0f);
}

std::optional<ShapeHit> RaySphere(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance) {
    auto t = EnterBall(s.center, s.radius, o, d);
    if (!t || *t > maxDistance) return std::nullopt;
    return ShapeHit{*t, (o + d * *t - s.center).Normalized()};
}

std::optional<ShapeHit> RayCapsule(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance) {
    float lo = s.center.y - s.halfSegment, hi = s.center.y + s.halfSegment;
    float axisY = std::clamp(o.y, lo, hi);
    Vector3 fromAxis{o.x - s.center.x, o.y - axisY, o.z - s.center.z};
    // Tested against the whole capsule, since an origin in its middle can lie outside both cap
    // balls and would otherwise hit one of them from within.
    if (fromAxis.SqrMagnitude() < s.radius * s.radius) return std::nullopt;

    // The first entry into the capsule is the earliest entry into one of its caps or its side.
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestNormal;
    for (Vector3 cap : {s.SegmentBottom(), s.SegmentTop()}) {
        auto t = EnterBall(cap, s.radius, o, d);
        if (t && *t < best) {
            best = *t;
            bestNormal = (o + d * *t - cap).Normalized();
        }
    }
    float dx = o.x - s.center.x, dz = o.z - s.center.z;
    float a = d.x * d.x + d.z * d.z;
    // A nearly vertical ray can enter only through a cap, and dividing by so small an a would be
    // meaningless.
    if (a > 1e-12f) {
        float b = dx * d.x + dz * d.z;
        float c = dx * dx + dz * dz - s.radius * s.radius;
        // Only the horizontal part of d counts for the side, and it is generally shorter than 1,
        // so a stays in the equation.
        float disc = b * b - a * c;
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            float y = o.y + d.y * t;
            // The equation describes an endless cylinder; beyond the segment's ends the caps take
            // over.
            if (t >= 0 && y >= lo && y <= hi && t < best) {
                best = t;
                bestNormal = Vector3{dx + d.x * t, 0, dz + d.z * t}.Normalized();
            }
        }
    }
    if (std::isinf(best) || best > maxDistance) return std::nullopt;  // infinite: nothing was entered
    return ShapeHit{best, bestNormal};
}

std::optional<ShapeHit> RayBox(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance) {
    Quaternion inv = s.rotation.Inverse();
    Vector3 lo3 = inv * (o - s.center), ld3 = inv * d;
    const float lo[3] = {lo3.x, lo3.y, lo3.z}, ld[3] = {ld3.x, ld3.y, ld3.z};
    const float e[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
    if (std::abs(lo[0]) < e[0] && std::abs(lo[1]) < e[1] && std::abs(lo[2]) < e[2]) return std::nullopt;

    // The ray is inside the box while it is between all three pairs of faces, so it enters at the
    // latest near crossing and leaves at the earliest far one.
    float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(ld[i]) < 1e-12f) {
            if (std::abs(lo[i]) > e[i]) return std::nullopt;
            continue;
        }
        float t1 = (-e[i] - lo[i]) / ld[i], t2 = (e[i] - lo[i]) / ld[i];
        float nearT = std::min(t1, t2), farT = std::max(t1, t2);
        if (nearT > enter) {
            enter = nearT;
            axis = i;
            // A ray moving in the positive direction enters through the negative face, so the
            // normal points against the movement.
            side = ld[i] > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, farT);
    }
    // From x = -5 towards a box of half size 1, enter is 4 and exit 6. A negative enter means the
    // box is behind, or that the ray leaves from its surface.
    if (axis < 0 || enter > exit || enter < 0 || enter > maxDistance) return std::nullopt;
    Vector3 localNormal{axis == 0 ? side : 0, axis == 1 ? side : 0, axis == 2 ? side : 0};
    return ShapeHit{enter, s.rotation * localNormal};
}

}  // namespace

std::optional<ShapeHit> RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return RayBox(shape, origin, direction, maxDistance);
        case ShapeKind::Capsule:
            return RayCapsule(shape, origin, direction, maxDistance);
        case ShapeKind::Sphere:
            break;
    }
    return RaySphere(shape, origin, direction, maxDistance);
}

}  // namespace dm::physics
