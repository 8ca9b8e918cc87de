#pragma once
// The world's shapes as flat-shaded triangles and lines, built on the CPU each frame and drawn by
// Renderer3D in one call per kind. Every triangle's vertices carry its face normal, so each face has a
// single shade; lines carry a zero normal and are drawn unlit.
//
// Each triangle is wound so that (b - a) x (c - a) points along its normal: the side it shows is the
// side the normal points to, and the renderer skips triangles seen from behind (the far sides of
// closed shapes). Triangles of a colour that is not fully opaque go to a list of their own, which the
// renderer blends over the opaque ones; the opaque list is drawn without blending.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace dm {

struct Vertex {
    float position[3];
    float normal[3];
    uint32_t color;  // R, G, B, A bytes in memory order
};

class MeshBatch {
public:
    void Clear();

    // A box of full `size` around `center`, turned by `rotation`.
    void Box(Vector3 center, Vector3 size, Quaternion rotation, Color color);
    // An upright prism of `sides` faces standing on `base`.
    void Cylinder(Vector3 base, float radius, float height, Color color, int sides = 12);
    // An upright prism with pointed ends, standing on `base` and `height` tall in all: a capsule made of facets.
    void Capsule(Vector3 base, float radius, float height, Color color, int sides = 10);
    // A ground surface: a simple polygon (convex or not, either winding) seen from above, triangulated by
    // ear clipping on the x-z plane; each corner keeps its height. False, and nothing added, for fewer
    // than three corners or no area.
    bool Ground(std::span<const Vector3> polygon, Color color);
    // A flat ring lying on the ground around `center`: the target and destination marker.
    void Ring(Vector3 center, float innerRadius, float outerRadius, Color color, int segments = 24);
    void Line(Vector3 a, Vector3 b, Color color);
    // One flat face, shown on the side (b - a) x (c - a) points to; nothing for a face without area.
    void Face(Vector3 a, Vector3 b, Vector3 c, Color color);

    // Triangles of fully opaque colours.
    const std::vector<Vertex>& Triangles() const { return triangles_; }
    // Triangles whose colour has an alpha below 1.
    const std::vector<Vertex>& TranslucentTriangles() const { return translucent_; }
    const std::vector<Vertex>& Lines() const { return lines_; }

private:
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal, uint32_t color);
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, uint32_t color);

    std::vector<Vertex> triangles_;
    std::vector<Vertex> translucent_;
    std::vector<Vertex> lines_;
};

}  // namespace dm
