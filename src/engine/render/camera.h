#pragma once
// The perspective camera of the world view and the projections between the world and the screen: where
// a world point shows (name overlays, damage numbers) and which ray a screen point casts (clicks on the
// world). The world is y-up with x east and z north; seen from above with north at the top, east is on
// the right. Screen coordinates are pixels from the top left, y downwards.
#include <optional>

#include "engine/core/math.h"

namespace dm {

// Column-major 4 x 4 matrix, as OpenGL reads it: m[column * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    // (x, y, z, 1) transformed, before the division by w.
    void Transform(Vector3 p, float out[4]) const;
};

struct CameraRay {
    Vector3 origin;
    Vector3 direction;  // unit length
};

struct ScreenPoint {
    Vector2 position;  // pixels
    float depth = 0;   // distance along the view direction, world units
};

struct Camera {
    Vector3 position{0, 10, -10};
    Vector3 target{0, 0, 0};
    Vector3 up = Vector3::Up();
    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 1000;

    // A camera at `position` looking along the forward axis of `rotation`, as the follow camera sets it.
    static Camera LookingFrom(Vector3 position, Quaternion rotation, float fieldOfView = 60);
    Vector3 Forward() const { return (target - position).Normalized(); }

    Mat4 View() const;
    Mat4 Projection(float aspect) const;
    Mat4 ViewProjection(Vector2 viewport) const;

    // Where `world` shows on a viewport of that size; nullopt when it lies behind the camera or on its
    // plane. Points beside or beyond the viewport give positions outside it.
    std::optional<ScreenPoint> WorldToScreen(Vector3 world, Vector2 viewport) const;
    // The ray from the camera through the screen point.
    CameraRay ScreenPointToRay(Vector2 screen, Vector2 viewport) const;
};

// The six planes bounding what a view-projection matrix shows, to leave out shapes that cannot appear.
class ViewFrustum {
public:
    ViewFrustum() = default;  // sees everything
    explicit ViewFrustum(const Mat4& viewProjection);
    // False only for a sphere that lies wholly outside the view (beside it, behind the camera or beyond
    // the far plane).
    bool SeesSphere(Vector3 center, float radius) const;

private:
    struct Plane {
        Vector3 normal;  // unit length, pointing into the view
        float offset = 0;
    };
    Plane planes_[6];
    bool everything_ = true;
};

}  // namespace dm
