#pragma once
// What a collider is: its shape in its owner's frame, whom it belongs to, and how queries and triggers see it.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object_id.h"

namespace dm::physics {

// Identifies a collider within one PhysicsWorld. Ids are never reused, so a stale id finds nothing. 0 is none.
using ColliderId = uint32_t;
constexpr ColliderId kNoCollider = 0;

// One bit per layer; queries and triggers name the layers they see.
using LayerMask = uint32_t;
constexpr int kLayerCount = 32;
constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : 0; }

// Positions, offsets and sizes beyond this many metres are refused, so that cell indices stay small integers.
constexpr float kWorldLimit = 1.0e6f;

enum class ShapeKind : uint8_t { Box, Capsule, Sphere };

// Where an owner stands; all of its colliders move with it.
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// A collider as its owner declares it. Offsets and box axes are in the owner's frame: a box turns with the
// owner's full rotation, while a capsule only moves its centre and always stands upright, because the
// characters it is made for only ever turn about y.
struct ColliderDesc {
    ObjectId owner = kNoObject;
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;                         // offset from the owner's position
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // capsule and sphere
    float height = 2.0f;                    // capsule, caps included; below 2 * radius it is a sphere
    int layer = 0;                          // 0 .. kLayerCount - 1
    bool isTrigger = false;
    bool enabled = true;
    LayerMask triggerMask = kAllLayers;  // for a trigger: the layers whose colliders it reports

    static ColliderDesc Box(ObjectId owner, Vector3 center, Vector3 halfExtents);
    static ColliderDesc Capsule(ObjectId owner, Vector3 center, float radius, float height);
    static ColliderDesc Sphere(ObjectId owner, Vector3 center, float radius);
    ColliderDesc& OnLayer(int layerIndex) {
        layer = layerIndex;
        return *this;
    }
    ColliderDesc& AsTrigger(LayerMask reports = kAllLayers) {
        isTrigger = true;
        triggerMask = reports;
        return *this;
    }
    ColliderDesc& Disabled() {
        enabled = false;
        return *this;
    }
};

// Empty when the description can be used; otherwise says what is wrong with it, for the log.
std::string DescribeProblem(const ColliderDesc& desc);

}  // namespace dm::physics
