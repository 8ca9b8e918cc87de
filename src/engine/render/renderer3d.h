#pragma once
// A simple and readable world view: flat-shaded boxes, prisms and capsules, coloured ground polygons,
// lines and ground markers under a perspective camera and one light. Shapes are collected between
// Begin() and End() and drawn at End() with one small shader: the opaque triangles in one call without
// blending and with the faces seen from behind skipped (a software renderer pays for every pixel it
// blends and for every triangle it sets up), then the lines, then the translucent triangles blended
// over them. Needs the window's OpenGL context current.
#include <memory>
#include <span>

#include "engine/render/camera.h"
#include "engine/render/mesh_batch.h"
#include "engine/ui/color.h"

namespace dm {

struct FrameStats {
    size_t triangles = 0;
    size_t lines = 0;
    int drawCalls = 0;
};

class Renderer3D {
public:
    // Null, with the compiler's message logged, when the shader does not build.
    static std::unique_ptr<Renderer3D> Create();
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    // Clears the viewport (pixels) and starts collecting shapes seen by `camera`.
    void Begin(const Camera& camera, int viewportWidth, int viewportHeight, Color clear = Color::Hex(0x8FB8DEFF));
    void Box(Vector3 center, Vector3 size, Color color, float yawDegrees = 0);
    void Box(Vector3 center, Vector3 size, Quaternion rotation, Color color) { batch_.Box(center, size, rotation, color); }
    void Cylinder(Vector3 base, float radius, float height, Color color, int sides = 12) {
        batch_.Cylinder(base, radius, height, color, sides);
    }
    void Capsule(Vector3 base, float radius, float height, Color color) { batch_.Capsule(base, radius, height, color); }
    bool Ground(std::span<const Vector3> polygon, Color color) { return batch_.Ground(polygon, color); }
    void Line(Vector3 a, Vector3 b, Color color) { batch_.Line(a, b, color); }
    void Face(Vector3 a, Vector3 b, Vector3 c, Color color) { batch_.Face(a, b, c, color); }
    void Ring(Vector3 center, float innerRadius, float outerRadius, Color color, int segments = 24) {
        batch_.Ring(center, innerRadius, outerRadius, color, segments);
    }
    // This frame's shapes so far, for code that builds its own.
    MeshBatch& batch() { return batch_; }
    // Whether any of a sphere can show under this frame's camera: shapes that cannot need not be added.
    bool InView(Vector3 center, float radius) const { return frustum_.SeesSphere(center, radius); }
    // A ring on the ground with a short post in its middle.
    void Marker(Vector3 position, float radius, Color color);
    // Draws what was collected.
    void End();

    const FrameStats& LastFrame() const { return stats_; }
    // Where the light comes from towards the scene; need not be of unit length.
    Vector3 lightDirection{-0.4f, -1.0f, 0.3f};
    // Distance fog: from `fogStart` to `fogEnd` metres from the camera shapes fade into `fogColor` (the
    // sky). Off while `fogEnd` is not beyond `fogStart`.
    float fogStart = 0, fogEnd = 0;
    Color fogColor = Color::Hex(0x8FB8DEFF);

private:
    Renderer3D() = default;

    // One vertex array and buffer each for the opaque triangles, the lines and the translucent triangles.
    struct Stream {
        unsigned vao = 0, vbo = 0;
    };
    void Draw(const Stream& stream, const std::vector<Vertex>& vertices, unsigned mode);

    unsigned program_ = 0;
    Stream opaque_, lines_, translucent_;
    int viewProjLocation_ = -1, lightLocation_ = -1, cameraLocation_ = -1, fogLocation_ = -1, fogColorLocation_ = -1;
    Vector3 cameraPosition_;
    Mat4 viewProj_;
    ViewFrustum frustum_;
    MeshBatch batch_;
    FrameStats stats_;
};

}  // namespace dm
