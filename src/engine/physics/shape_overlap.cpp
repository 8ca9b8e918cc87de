#include "engine/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dm::physics {
namespace {

// Squared distance from `p` to the solid box, both in the box's own frame.
float SqDistToLocalBox(Vector3 p, Vector3 e) {
    auto out = [](float v, float h) { return std::max(std::abs(v) - h, 0.0f); };
    float dx = out(p.x, e.x), dy = out(p.y, e.y), dz = out(p.z, e.z);
    return dx * dx + dy * dy + dz * dz;
}

Vector3 ToBoxFrame(const WorldShape& box, Vector3 p) { return box.rotation.Inverse() * (p - box.center); }

float SqDistToSegment(const WorldShape& capsule, Vector3 p) {
    float y = std::clamp(p.y, capsule.center.y - capsule.halfSegment, capsule.center.y + capsule.halfSegment);
    Vector3 d{p.x - capsule.center.x, p.y - y, p.z - capsule.center.z};
    return d.SqrMagnitude();
}

// Capsule segments are always upright, so their distance splits into a horizontal and a vertical part.
float SqDistBetweenSegments(const WorldShape& a, const WorldShape& b) {
    float dx = a.center.x - b.center.x, dz = a.center.z - b.center.z;
    float gap = std::max(std::abs(a.center.y - b.center.y) - a.halfSegment - b.halfSegment, 0.0f);
    return dx * dx + dz * dz + gap * gap;
}

// Whether the segment p + t d, t in [0, 1], passes through the box of half size `e` about the origin.
bool SegmentCrossesLocalBox(Vector3 p, Vector3 d, Vector3 e) {
    float lo = 0, hi = 1;
    const float ps[3] = {p.x, p.y, p.z}, ds[3] = {d.x, d.y, d.z}, es[3] = {e.x, e.y, e.z};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(ds[i]) < 1e-12f) {
            if (std::abs(ps[i]) > es[i]) return false;
            continue;
        }
        float t1 = (-es[i] - ps[i]) / ds[i], t2 = (es[i] - ps[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    return true;
}

bool CapsuleTouchesBox(const WorldShape& capsule, const WorldShape& box) {
    float r = capsule.radius;
    Vector3 p = ToBoxFrame(box, capsule.SegmentBottom());
    Vector3 d = ToBoxFrame(box, capsule.SegmentTop()) - p;
    Vector3 e = box.halfExtents;
    if (!SegmentCrossesLocalBox(p, d, e + Vector3{r, r, r})) return false;
    if (SegmentCrossesLocalBox(p, d, e)) return true;
    float r2 = r * r;
    if (SqDistToLocalBox(p, e) <= r2 || SqDistToLocalBox(p + d, e) <= r2) return true;
    // The distance from a point moving along a line to a convex solid is convex in the line parameter, so a
    // golden-section search finds its minimum; only capsules passing a box's edge or corner get here.
    constexpr float kInvPhi = 0.618034f;
    float lo = 0, hi = 1;
    float m1 = hi - kInvPhi * (hi - lo), m2 = lo + kInvPhi * (hi - lo);
    float f1 = SqDistToLocalBox(p + d * m1, e), f2 = SqDistToLocalBox(p + d * m2, e);
    for (int i = 0; i < 40 && std::min(f1, f2) > r2; ++i) {
        if (f1 < f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - kInvPhi * (hi - lo);
            f1 = SqDistToLocalBox(p + d * m1, e);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + kInvPhi * (hi - lo);
            f2 = SqDistToLocalBox(p + d * m2, e);
        }
    }
    return std::min(f1, f2) <= r2;
}

// Separating-axis test of two oriented boxes: the three axes of each and the nine cross products.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    const Vector3 ua[3] = {a.rotation * Vector3::Right(), a.rotation * Vector3::Up(), a.rotation * Vector3::Forward()};
    const Vector3 ub[3] = {b.rotation * Vector3::Right(), b.rotation * Vector3::Up(), b.rotation * Vector3::Forward()};
    const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    float r[3][3], absR[3][3];
    // The epsilon keeps nearly parallel edges, whose cross product is almost zero, from faking a separation.
    constexpr float kEps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Dot(ua[i], ub[j]);
            absR[i][j] = std::abs(r[i][j]) + kEps;
        }
    Vector3 tw = b.center - a.center;
    const float t[3] = {Dot(tw, ua[0]), Dot(tw, ua[1]), Dot(tw, ua[2])};
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

int Rank(ShapeKind k) { return k == ShapeKind::Sphere ? 0 : k == ShapeKind::Capsule ? 1 : 2; }

}  // namespace

bool ShapesOverlap(const WorldShape& first, const WorldShape& second) {
    const WorldShape* a = &first;
    const WorldShape* b = &second;
    if (Rank(a->kind) > Rank(b->kind)) std::swap(a, b);
    float r = (a->kind == ShapeKind::Box ? 0 : a->radius) + (b->kind == ShapeKind::Box ? 0 : b->radius);
    float r2 = r * r;
    switch (a->kind) {
        case ShapeKind::Sphere:
            if (b->kind == ShapeKind::Sphere) return (a->center - b->center).SqrMagnitude() <= r2;
            if (b->kind == ShapeKind::Capsule) return SqDistToSegment(*b, a->center) <= r2;
            return SqDistToLocalBox(ToBoxFrame(*b, a->center), b->halfExtents) <= r2;
        case ShapeKind::Capsule:
            if (b->kind == ShapeKind::Capsule) return SqDistBetweenSegments(*a, *b) <= r2;
            return CapsuleTouchesBox(*a, *b);
        case ShapeKind::Box:
            break;
    }
    return BoxesOverlap(*a, *b);
}

}  // namespace dm::physics
