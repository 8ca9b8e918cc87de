/*
 * Implements the longer vector, quaternion and box operations. The rotations build on one another:
 * Euler multiplies three AngleAxis results, and Yaw turns the forward axis with the
 * quaternion-vector product.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace dm {

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    // Lengths up to 1e-5 give the zero vector, which avoids dividing by zero; LookRotation tests
    // for that result.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
}

Vector2 Vector2::ClampedToUnit() const {
    float m = Magnitude();
    return m > 1.0f ? Vector2{x / m, y / m} : *this;
}

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    // Returning the target itself makes arrival exact. The zero test matters for a negative
    // maxDelta, which would otherwise divide by zero here.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // The rightmost factor acts on a vector first, so the order of this product is the order of
    // the turns.
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Cross(up, f).Normalized();
    // With the default up, this happens when looking straight up or down; the right axis is then
    // still perpendicular to f.
    if (r.SqrMagnitude() == 0.0f) r = Vector3::Right();
    Vector3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f converted to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // Each branch divides by a component that is not close to zero. Facing -z gives trace -1,
    // where the first formula would divide by zero; the m11 branch gets s = 4 and q = (0, 1, 0,
    // 0).
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 q{x, y, z};
    // Equals q * v * inverse(q) for a unit quaternion, at less cost. For 90 degrees about y and v
    // = (0, 0, 1), t is about (1.414, 0, 0) and the sum is (1, 0, 0).
    Vector3 t = Cross(q, v) * 2.0f;
    return v + t * w + Cross(q, t);
}

float Quaternion::Yaw() const {
    Vector3 f = (*this) * Vector3::Forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    return std::abs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::abs(center.y - o.center.y) <= extents.y + o.extents.y &&
           std::abs(center.z - o.center.z) <= extents.z + o.extents.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    // Points inside come back unchanged. std::clamp requires lo <= hi, so extents must not be
    // negative.
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

}  // namespace dm
