/*
 * Fills a world from a scene definition: navigation mesh first, then obstacle and trigger markers,
 * placed objects, respawn settings and start positions. Server and client both run it, but a pure
 * client skips networked objects. Problems are handled by weight: a failed mesh ends the load with
 * an error text, while an unknown template is logged and passed over.
 */
#include "world/scene_loader.h"

#include "content/object_template.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "world/movement_pathfinding.h"

namespace dm {

namespace {

// A plain object for an obstacle or a trigger volume, so that ray casts and trigger events have an owner
// with a name and a tag.
WorldObject& AddMarker(GameWorld& world, const std::string& name, const std::string& tag, Vector3 position,
                       Quaternion rotation) {
    // The world's object list takes ownership; the raw pointer is only for setting the object up.
    WorldObject* object = world.objects().Add(std::make_unique<WorldObject>(name, tag));
    object->transform().SetPositionAndRotation(position, rotation);
    // The physics world keeps its own pose under the object's id, so it is set along with the
    // transform. Colliders added later are given relative to this pose.
    world.physics().SetPose(object->id(), position, rotation);
    return *object;
}

}  // namespace

// Returns an empty string on success, otherwise the reason for the failure.
std::string LoadScene(GameWorld& world, const SceneDefinition& scene) {
    // Built before anything is added, so a failure here leaves the world as it was.
    auto built = nav::NavMesh::Build(scene.ToNavGeometry());
    if (!built) return "scene " + scene.Name() + ": the navigation mesh did not build: " + built.error;
    world.SetNavMesh(built.mesh);
    NavMeshPathfindingIterationsPerFrame{scene.pathfindingIterationsPerFrame}.Apply(*built.mesh);

    for (const auto& o : scene.obstacles) {
        WorldObject& marker = AddMarker(world, o.name, kObstacleTag, o.center, Quaternion::Euler(0, o.yaw, 0));
        // The box is described by half extents: a size of 4 becomes 2 to each side of the center.
        // The marker's pose supplies place and yaw, so the offset stays zero.
        world.physics().Add(physics::ColliderDesc::Box(marker.id(), {}, o.size * 0.5f));
    }
    for (const auto& t : scene.triggers) {
        WorldObject& marker = AddMarker(world, t.name, t.tag, t.center, {});
        auto desc = t.shape == SceneTriggerShape::Box ? physics::ColliderDesc::Box(marker.id(), {}, t.size * 0.5f)
                                                      : physics::ColliderDesc::Sphere(marker.id(), {}, t.radius);
        // AsTrigger makes the volume report overlaps instead of blocking movement.
        world.physics().Add(desc.AsTrigger());
    }
    // A pure client gets the server's objects (monsters, NPCs) through spawns, under the server's ids;
    // placing them here too would show each twice, once frozen.
    const bool placesNetworked = world.IsServer();
    size_t placedCount = 0;
    for (const auto& p : scene.objects) {
        const ObjectTemplate* objectTemplate = p.objectTemplate.Get();
        if (!objectTemplate) {
            log::Error("scene {}: no template named {}; the object is left out", scene.Name(), p.objectTemplate.Name());
            continue;
        }
        if (objectTemplate->IsNetworked() && !placesNetworked) continue;
        ++placedCount;
        WorldObject* placed = world.Instantiate(*objectTemplate, p.position, Quaternion::Euler(0, p.yaw, 0));
        // Without a name of its own, a placement keeps the one Instantiate gave it.
        if (placed && !p.name.empty()) placed->SetName(p.name);
    }
    TovRespawn& respawn = world.respawn();
    const SceneRespawn& authored = scene.respawn;
    // Starts again from the defaults, so no respawn points of an earlier scene remain in the lists
    // appended to below.
    respawn = TovRespawn{};
    for (const std::string& target : authored.targets) {
        // The position is taken from the scene's placement, not from a spawned object, so a client
        // that skipped a networked one still gets the same points under the same indices. Both
        // lists grow together because a name's index is used to find its position.
        respawn.respawnTargets.push_back(scene.PlacementNamed(target)->position);
        respawn.respawnTargetNames.push_back(target);
    }
    respawn.scatter3D = authored.scatter3D;
    respawn.scatter2D = authored.scatter2D;
    respawn.healthValue = authored.healthValue;
    respawn.manaValue = authored.manaValue;
    respawn.lostExperience = authored.lostExperience;
    respawn.useRandomValue = authored.useRandomValue;
    respawn.LostExperienceMinValuePercent = authored.LostExperienceMinValuePercent;
    respawn.LostExperienceMaxValuePercent = authored.LostExperienceMaxValuePercent;
    respawn.autoRespawn = authored.autoRespawn;
    respawn.autoRespawnAfterTime = authored.autoRespawnAfterTime;
    // Cleared for the same reason: the loop below only appends.
    world.startPositions().clear();
    for (const auto& s : scene.startPositions) world.startPositions().push_back({s.position, s.className});
    log::Info("scene {} loaded: {} obstacles, {} triggers, {} of {} objects, {} start positions", scene.Name(),
              scene.obstacles.size(), scene.triggers.size(), placedCount, scene.objects.size(), scene.startPositions.size());
    return "";
}

}  // namespace dm
