#include "engine/render/camera.h"

#include <cmath>

namespace dm {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, col);
            r.At(row, col) = sum;
        }
    return r;
}

void Mat4::Transform(Vector3 p, float out[4]) const {
    for (int row = 0; row < 4; ++row) out[row] = At(row, 0) * p.x + At(row, 1) * p.y + At(row, 2) * p.z + At(row, 3);
}

ViewFrustum::ViewFrustum(const Mat4& m) : everything_(false) {
    // A point p is in view when -w <= x, y, z <= w for (x, y, z, w) = m p; each inequality is a plane
    // made of the matrix's rows (w's row plus or minus the coordinate's).
    int next = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            Vector3 n{m.At(3, 0) + side * m.At(axis, 0), m.At(3, 1) + side * m.At(axis, 1),
                      m.At(3, 2) + side * m.At(axis, 2)};
            float d = m.At(3, 3) + side * m.At(axis, 3);
            const float length = n.Magnitude();
            if (length > 0) {
                n = n * (1 / length);
                d /= length;
            }
            planes_[next++] = {n, d};
        }
}

bool ViewFrustum::SeesSphere(Vector3 center, float radius) const {
    if (everything_) return true;
    for (const Plane& p : planes_)
        if (Dot(p.normal, center) + p.offset < -radius) return false;
    return true;
}

Camera Camera::LookingFrom(Vector3 position, Quaternion rotation, float fieldOfView) {
    Camera c;
    c.position = position;
    c.target = position + rotation * Vector3::Forward();
    c.up = rotation * Vector3::Up();
    c.fieldOfView = fieldOfView;
    return c;
}

// The world is left-handed (x east, y up, z north), so the view's right axis is up x forward and the
// camera looks along +z of view space.
Mat4 Camera::View() const {
    const Vector3 f = Forward();
    Vector3 r = Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) r = Cross(std::abs(f.y) < 0.99f ? Vector3::Up() : Vector3::Forward(), f);
    r = r.Normalized();
    const Vector3 u = Cross(f, r);
    Mat4 v;
    const Vector3 axes[3] = {r, u, f};
    for (int row = 0; row < 3; ++row) {
        v.At(row, 0) = axes[row].x;
        v.At(row, 1) = axes[row].y;
        v.At(row, 2) = axes[row].z;
        v.At(row, 3) = -Dot(axes[row], position);
    }
    return v;
}

// Maps view depth [near, far] to OpenGL's clip range [-1, 1], with w = depth.
Mat4 Camera::Projection(float aspect) const {
    const float f = 1.0f / std::tan(fieldOfView * kDegToRad * 0.5f);
    Mat4 p;
    p.At(0, 0) = f / (aspect > 0 ? aspect : 1);
    p.At(1, 1) = f;
    p.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    p.At(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    p.At(3, 2) = 1;
    p.At(3, 3) = 0;
    return p;
}

Mat4 Camera::ViewProjection(Vector2 viewport) const {
    return Projection(viewport.y > 0 ? viewport.x / viewport.y : 1) * View();
}

std::optional<ScreenPoint> Camera::WorldToScreen(Vector3 world, Vector2 viewport) const {
    float clip[4];
    ViewProjection(viewport).Transform(world, clip);
    if (clip[3] <= 1e-6f) return std::nullopt;
    const float x = clip[0] / clip[3], y = clip[1] / clip[3];
    return ScreenPoint{{(x + 1) * 0.5f * viewport.x, (1 - y) * 0.5f * viewport.y}, clip[3]};
}

CameraRay Camera::ScreenPointToRay(Vector2 screen, Vector2 viewport) const {
    const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1;
    const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
    const float ndcX = viewport.x > 0 ? screen.x / viewport.x * 2 - 1 : 0;
    const float ndcY = viewport.y > 0 ? 1 - screen.y / viewport.y * 2 : 0;
    const Mat4 v = View();
    const Vector3 right{v.At(0, 0), v.At(0, 1), v.At(0, 2)};
    const Vector3 upAxis{v.At(1, 0), v.At(1, 1), v.At(1, 2)};
    const Vector3 dir = Forward() + right * (ndcX * tanHalf * aspect) + upAxis * (ndcY * tanHalf);
    return {position, dir.Normalized()};
}

}  // namespace dm
