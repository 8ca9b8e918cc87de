/*
 * Turns boxes, prisms, capsules, polygons and rings into lists of flat-shaded vertices. The shapes
 * break themselves into calls of Triangle, directly or through Quad, and Triangle alone settles
 * the winding and picks the opaque or the translucent list. A shape may therefore pass its corners
 * in either turning order, as long as the normal it gives is right. Line goes past all this and
 * fills the line list. The lists only grow until Clear empties them, so they have to be cleared
 * before a new frame is collected.
 */
#include "engine/render/mesh_batch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace dm {

namespace {

Vertex MakeVertex(Vector3 p, Vector3 n, uint32_t color) { return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, color}; }

// Twice the signed area of the triangle on the x-z plane.
float Cross2(Vector3 a, Vector3 b, Vector3 c) { return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x); }

// Strict on all three sides: a point on an edge or on a corner counts as outside, so a corner that
// repeats another's position does not block an ear. `orientation` is 1 or -1 and makes the same
// test fit both windings.
bool InsideTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c, float orientation) {
    return Cross2(a, b, p) * orientation > 0 && Cross2(b, c, p) * orientation > 0 && Cross2(c, a, p) * orientation > 0;
}

// The unit normal of a face, turned to the side `outside` points to.
Vector3 Outward(Vector3 normal, Vector3 outside) {
    normal = normal.Normalized();
    return Dot(normal, outside) < 0 ? -normal : normal;
}

}  // namespace

void MeshBatch::Clear() {
    triangles_.clear();
    translucent_.clear();
    lines_.clear();
}

void MeshBatch::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal, uint32_t color) {
    // With a = (0, 0, 0), b = (1, 0, 0), c = (0, 0, 1) the cross product is (0, -1, 0). Against a
    // normal pointing up the dot is -1, so b and c change places.
    if (Dot(Cross(b - a, c - a), normal) < 0) std::swap(b, c);  // shows the side its normal points to
    // The top byte is the alpha. Even 0xFE sends a triangle to the translucent list.
    std::vector<Vertex>& list = (color >> 24) == 0xFF ? triangles_ : translucent_;
    list.push_back(MakeVertex(a, normal, color));
    list.push_back(MakeVertex(b, normal, color));
    list.push_back(MakeVertex(c, normal, color));
}

// The cut runs from a to c, so the corners must follow the outline. Both halves share the one
// normal given, even when the four corners are not quite flat.
void MeshBatch::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal, uint32_t color) {
    Triangle(a, b, c, normal, color);
    Triangle(a, c, d, normal, color);
}

void MeshBatch::Box(Vector3 center, Vector3 size, Quaternion rotation, Color color) {
    const uint32_t c = color.ToAbgr8();
    const Vector3 h = size * 0.5f;
    // Takes a corner of the cube from -1 to 1 into the world. The scale comes before the rotation,
    // since the other order would skew the box.
    auto corner = [&](float sx, float sy, float sz) {
        return center + rotation * Vector3(sx * h.x, sy * h.y, sz * h.z);
    };
    // Each face: its normal axis and two axes spanning it.
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const Face& f : faces) {
        auto at = [&](float su, float sv) {
            // On the +x face at(1, -1) is (1, 0, 0) + (0, 1, 0) - (0, 0, 1) = (1, 1, -1), a corner
            // of the cube.
            const Vector3 p = f.n + f.u * su + f.v * sv;
            return corner(p.x, p.y, p.z);
        };
        Quad(at(-1, -1), at(1, -1), at(1, 1), at(-1, 1), rotation * f.n, c);
    }
}

void MeshBatch::Cylinder(Vector3 base, float radius, float height, Color color, int sides) {
    sides = std::max(3, sides);
    const uint32_t c = color.ToAbgr8();
    const Vector3 top = base + Vector3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        // Each angle comes from the index, not from a running sum, so the a1 of one side equals
        // the a0 of the next exactly and no gap opens between them.
        const float a0 = 6.2831853f * float(i) / float(sides), a1 = 6.2831853f * float(i + 1) / float(sides);
        const Vector3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        // The direction halfway between the two edges is the side's normal: with 4 sides, (0, 0,
        // 1) and (1, 0, 0) give about (0.71, 0, 0.71).
        const Vector3 n = (d0 + d1).Normalized();
        const Vector3 b0 = base + d0 * radius, b1 = base + d1 * radius;
        Quad(b0, b1, b1 + Vector3(0, height, 0), b0 + Vector3(0, height, 0), n, c);
        Triangle(top, top + d0 * radius, top + d1 * radius, Vector3::Up(), c);
        Triangle(base, base + d1 * radius, base + d0 * radius, -Vector3::Up(), c);
    }
}

void MeshBatch::Capsule(Vector3 base, float radius, float height, Color color, int sides) {
    sides = std::max(3, sides);
    const uint32_t c = color.ToAbgr8();
    // Each end is as tall as the radius but at most half the height, so `low` never passes `high`:
    // radius 0.5 and height 0.6 give 0.3, and the upright part shrinks to nothing.
    const float cap = std::min(radius, height * 0.5f);
    const Vector3 low = base + Vector3(0, cap, 0), high = base + Vector3(0, height - cap, 0);
    const Vector3 bottom = base, top = base + Vector3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * float(i) / float(sides), a1 = 6.2831853f * float(i + 1) / float(sides);
        const Vector3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        const Vector3 side = (d0 + d1).Normalized();
        const Vector3 l0 = low + d0 * radius, l1 = low + d1 * radius, h0 = high + d0 * radius, h1 = high + d1 * radius;
        Quad(l0, l1, h1, h0, side, c);
        // A slanted facet's normal comes from its edges and may point either way. The horizontal
        // direction of its side is enough to choose, because the facet leans outward.
        Triangle(top, h0, h1, Outward(Cross(h0 - top, h1 - top), side), c);
        Triangle(bottom, l1, l0, Outward(Cross(l1 - bottom, l0 - bottom), side), c);
    }
}

bool MeshBatch::Ground(std::span<const Vector3> polygon, Color color) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    float area2 = 0;
    for (size_t i = 0; i < n; ++i) {
        // The shoelace sum, twice the signed area. The square (0,0), (1,0), (1,1), (0,1) in x and
        // z gives 2 and so orientation 1; walked the other way it gives -2.
        const Vector3 a = polygon[i], b = polygon[(i + 1) % n];
        area2 += a.x * b.z - b.x * a.z;
    }
    if (std::abs(area2) < 1e-8f) return false;
    const float orientation = area2 > 0 ? 1.0f : -1.0f;
    const uint32_t c = color.ToAbgr8();

    // The corners not yet cut off, in outline order. Each pass removes one, so the loop ends at
    // three.
    std::vector<size_t> left(n);
    for (size_t i = 0; i < n; ++i) left[i] = i;
    while (left.size() > 3) {
        const size_t m = left.size();
        bool clipped = false;
        // The search starts over after every cut, because a cut changes the corners of both
        // neighbours. The work grows with the cube of the corner count at worst.
        for (size_t i = 0; i < m && !clipped; ++i) {
            const Vector3 a = polygon[left[(i + m - 1) % m]], b = polygon[left[i]], cc = polygon[left[(i + 1) % m]];
            if (Cross2(a, b, cc) * orientation <= 0) continue;  // reflex or flat corner: no ear
            bool empty = true;
            for (size_t j = 0; j < m && empty; ++j) {
                if (j == i || j == (i + m - 1) % m || j == (i + 1) % m) continue;
                if (InsideTriangle(polygon[left[j]], a, b, cc, orientation)) empty = false;
            }
            if (!empty) continue;
            Triangle(a, b, cc, Vector3::Up(), c);
            left.erase(left.begin() + ptrdiff_t(i));
            clipped = true;
        }
        if (!clipped) {
            // Only a polygon that crosses itself gets here: close what is left as a fan rather than fail.
            for (size_t i = 1; i + 1 < left.size(); ++i)
                Triangle(polygon[left[0]], polygon[left[i]], polygon[left[i + 1]], Vector3::Up(), c);
            return true;
        }
    }
    // A polygon of three corners skips the loop and is added here whole.
    Triangle(polygon[left[0]], polygon[left[1]], polygon[left[2]], Vector3::Up(), c);
    return true;
}

void MeshBatch::Ring(Vector3 center, float innerRadius, float outerRadius, Color color, int segments) {
    segments = std::max(3, segments);
    const uint32_t c = color.ToAbgr8();
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * float(i) / float(segments), a1 = 6.2831853f * float(i + 1) / float(segments);
        const Vector3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        Quad(center + d0 * innerRadius, center + d0 * outerRadius, center + d1 * outerRadius, center + d1 * innerRadius,
             Vector3::Up(), c);
    }
}

void MeshBatch::Face(Vector3 a, Vector3 b, Vector3 c, Color color) {
    const Vector3 n = Cross(b - a, c - a);
    // The cross product is twice the area long, so this drops faces whose product is shorter than
    // 1e-6, before normalizing would divide by almost nothing.
    if (n.SqrMagnitude() < 1e-12f) return;
    Triangle(a, b, c, n.Normalized(), color.ToAbgr8());
}

void MeshBatch::Line(Vector3 a, Vector3 b, Color color) {
    const uint32_t c = color.ToAbgr8();
    lines_.push_back(MakeVertex(a, {}, c));
    lines_.push_back(MakeVertex(b, {}, c));
}

}  // namespace dm
