#pragma once
// Vector and rotation math for a y-up world (x east, z north), single precision like the game's transforms.
#include <cmath>

namespace dm {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    Vector2 Normalized() const;
    // Scales the vector down to length 1 when it is longer, as a joystick plus keys sum needs.
    Vector2 ClampedToUnit() const;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const;
    // The same vector on the ground plane (y = 0).
    constexpr Vector3 Flat() const { return {x, 0, z}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
inline float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
// Moves `current` towards `target` by at most `maxDelta`, never overshooting.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
Vector3 Min(Vector3 a, Vector3 b);
Vector3 Max(Vector3 a, Vector3 b);

// A unit quaternion.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation from Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    // Rotation that turns the forward axis towards `forward` with `up` kept as close as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Heading around the y axis in degrees, 0 facing +z, increasing clockwise seen from above.
    float Yaw() const;
};

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Axis-aligned box given by centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half size
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    bool Contains(Vector3 p) const;
    bool Intersects(const Bounds& o) const;
    Vector3 ClosestPoint(Vector3 p) const;
    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
};

}  // namespace dm
