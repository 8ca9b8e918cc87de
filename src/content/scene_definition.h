#pragma once
// SceneDefinition: one scene of the world as authored in data/scenes/<Name>.json: the walkable surfaces
// and obstacles the navigation mesh is built from, the templates placed in it, its trigger volumes (safe
// zones, portals) and its start positions. Reading checks the geometry as well as the fields, so a scene
// that loads has surfaces with area and every obstacle, placed object and start position on one of them.
#include <string>
#include <vector>

#include "content/content.h"
#include "content/definition.h"
#include "content/object_template.h"
#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"

namespace dm {

class FieldReader;
class World;
class WorldObject;

// A walkable area; its name is what the map and the minimap show ("RiverPlainsTerrain").
struct SceneSurface {
    std::string name;
    std::vector<Vector3> outline;  // a simple polygon on the ground plane, either winding
    // The mesh also holds `repeatCount` copies of the surface, the n-th moved n * `repeatStep` along z:
    // the floors of a dungeon's copies, which are made at such offsets while the game runs.
    float repeatStep = 0;
    int32_t repeatCount = 0;
};

struct SceneObstacle {
    std::string name;
    Vector3 center;
    Vector3 size;   // full size
    float yaw = 0;  // degrees about the vertical axis, clockwise seen from above
    std::string model;  // what clients draw in its box ("House", "Tree", ...); empty: chosen from the name
};

// A template placed in the scene.
struct ScenePlacement {
    DefinitionRef<ObjectTemplate> objectTemplate;
    Vector3 position;
    float yaw = 0;
    std::string name;  // empty: the object is named after its template
};

enum class SceneTriggerShape { Box, Sphere };

// A volume that tells the objects entering and leaving it; its tag says what it is for ("SafeZone").
struct SceneTrigger {
    std::string name;
    std::string tag;
    SceneTriggerShape shape = SceneTriggerShape::Box;
    Vector3 center;
    Vector3 size;       // box, full size
    float radius = 0;   // sphere
};

// Where characters enter the world; a class name limits it to that class ("Warrior"), empty serves all.
struct SceneStartPosition {
    Vector3 position;
    std::string className;
};

// Where and how the dead come back: the respawn points (placed objects, by name: the respawn-save
// keepers), the scatter around them, what a revival gives and what a death costs.
struct SceneRespawn {
    std::vector<std::string> targets;
    bool scatter3D = false;
    bool scatter2D = false;
    float healthValue = 1;
    float manaValue = 1;
    bool lostExperience = true;
    bool useRandomValue = false;
    float LostExperienceMinValuePercent = 0;
    float LostExperienceMaxValuePercent = 100;
    bool autoRespawn = false;
    float autoRespawnAfterTime = 30;
};

class SceneDefinition : public Definition {
public:
    using Family = SceneDefinition;
    static constexpr const char* kFamilyName = "Scene";
    static constexpr const char* kDuplicateExample = "Town";
    static constexpr const char* kKindLabel = "scene";
    static const Registry<SceneDefinition>* dict();

    std::vector<SceneSurface> surfaces;
    std::vector<SceneObstacle> obstacles;
    std::vector<ScenePlacement> objects;
    std::vector<SceneTrigger> triggers;
    std::vector<SceneStartPosition> startPositions;
    SceneRespawn respawn;
    // Search iterations one frame may spend on paths over this scene's mesh; at least 1.
    int32_t pathfindingIterationsPerFrame = 100;

    void Read(FieldReader& reader);

    // What the navigation mesh is built from: the surfaces as they are, the obstacles as boxes with half
    // their size.
    nav::NavGeometry ToNavGeometry() const;

    // The first surface whose outline holds the point on the ground plane (its height does not count;
    // the edge belongs to the surface); nullptr off every surface.
    const SceneSurface* SurfaceAt(Vector3 point) const;

    // The start positions of a class: its own when it has any, else those that serve every class.
    std::vector<Vector3> StartPositionsFor(const std::string& className) const;
    // The placed object of that name (its own name, else its template's); nullptr if none.
    const ScenePlacement* PlacementNamed(const std::string& name) const;

    // Instantiates every placed object into `world` at its position and heading, named as authored.
    // Templates that `templates` lacks are logged and skipped. Returns the objects made, in order.
    std::vector<WorldObject*> PlaceObjects(World& world, const Registry<ObjectTemplate>& templates) const;

private:
    void ReadRespawn(FieldReader& reader);
};

// Ground-plane geometry of outlines (x and z; heights do not count), for the checks and the game.
// True when the polygon holds the point, its edge included.
bool OutlineContains(const std::vector<Vector3>& outline, Vector3 point);
// Twice the signed area of the polygon.
double TwiceOutlineArea(const std::vector<Vector3>& outline);
// Empty when the outline encloses an area as a simple polygon; otherwise why it does not, for an author.
std::string OutlineProblem(const std::vector<Vector3>& outline);

}  // namespace dm
