/*
 * Turns a scene's JSON into a SceneDefinition and serves it to the game as navigation geometry, as
 * placed objects and through lookups by point, class or name. Read fills the lists in a fixed
 * order, because obstacles, objects and start positions are tested against the surfaces, and
 * respawn targets against the objects. ReadSurface reduces both ways of writing an area, two
 * corners or a list of points, to one outline, so later code handles a single form. Mistakes are
 * reported on the reader and reading mostly goes on, so one pass can name several of them.
 */
#include "content/scene_definition.h"

#include <cmath>

#include "content/field_reader.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace dm {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// How an entry is named in messages: its name when it has one, its position in the list otherwise.
std::string Called(const char* what, const std::string& name) {
    // With the kind "surface" this gives: surface "Town" for a named entry, and: this surface, for
    // an unnamed one. Callers must therefore read the name before they build a message.
    return name.empty() ? std::string("this ") + what : std::string(what) + " " + Quoted(name);
}

// Leaves out the height, since the surface test ignores it too.
std::string GroundText(Vector3 p) {
    auto text = [](float v) {
        std::string s = std::to_string(v);
        // std::to_string writes six decimals, so 12.5 arrives as 12.500000 and is cut to 12.5. The
        // decimal point stops the trimming: 10.000000 becomes "10." and then "10", keeping the
        // zero that belongs to the number.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return "x " + text(p.x) + ", z " + text(p.z);
}

bool Positive(Vector3 v) { return v.x > 0 && v.y > 0 && v.z > 0; }

// Reads one surface; false when it is unusable (reported on `s`).
bool ReadSurface(FieldReader& s, SceneSurface& surface) {
    // The name comes first because later messages quote it. A missing name is reported here, but
    // reading continues so that mistakes in the geometry show up in the same pass.
    s.Read("name", surface.name);
    if (surface.name.empty()) FailMissing(s, "name", "every surface is named; the map shows the name");
    float y = 0;
    s.Read("y", y);
    s.ReadObject("repeatAlongZ", [&](FieldReader& repeat) {
        repeat.Read("step", surface.repeatStep);
        repeat.Read("count", surface.repeatCount);
        // Step and count both default to 0, which fails these checks, so a repeat object that
        // gives only one of the two keys is reported for the other. A failure here does not make
        // the surface unusable: its own outline can still serve the checks of the other lists.
        if (!(surface.repeatStep > 0)) repeat.Fail("step", "the distance between two copies must be above 0");
        if (surface.repeatCount < 1 || surface.repeatCount > 200) repeat.Fail("count", "must be within 1 ... 200");
    });
    // Every form is read before deciding, so that each of its keys counts as known.
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    const bool readMin = ReadGroundPoint(s, "min", x0, z0);
    const bool readMax = ReadGroundPoint(s, "max", x1, z1);
    std::vector<std::vector<float>> points{{std::nanf("")}};  // JSON has no NaN: still there means not read
    s.Read("outline", points);
    const bool readOutline = !(points.size() == 1 && points[0].size() == 1 && std::isnan(points[0][0]));

    // The form is chosen by which keys are present, not by which were read successfully. A
    // malformed outline thus still counts as an outline and does not lead to a message that none
    // was given.
    const bool outline = s.Has("outline"), corners = s.Has("min") || s.Has("max");
    if (outline && corners) {
        s.Fail("outline", "give either an outline or the corners \"min\" and \"max\", not both");
        return false;
    }
    if (corners) {
        if (!s.Has("min")) FailMissing(s, "min", "the corner [x, z] with the smallest x and z");
        if (!s.Has("max")) FailMissing(s, "max", "the corner [x, z] with the largest x and z");
        // Without both corners x0 to z1 may still hold their zeros, and the area test below would
        // judge numbers nobody wrote.
        if (!readMin || !readMax) return false;
        if (!(x1 > x0 && z1 > z0)) {
            s.Fail("max", Called("surface", surface.name) + " has no area: \"max\" must be above \"min\" in x and z");
            return false;
        }
        // Walks round the rectangle corner by corner, all at height y. With y 2, min [0, 0] and
        // max [10, 5] this gives (0, 2, 0), (10, 2, 0), (10, 2, 5), (0, 2, 5). The area test above
        // already ensures a simple polygon, so OutlineProblem is not needed here.
        surface.outline = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
        // An unnamed surface has been reported above and counts as unusable, even though its
        // outline is filled.
        return !surface.name.empty();
    }
    if (!outline) {
        FailMissing(s, "outline", "a list of points [x, y, z] (or [x, z] at \"y\"), or the corners \"min\" and \"max\"");
        return false;
    }
    if (!readOutline) return false;
    // The loop runs to the end after a bad point, so each malformed point gets its own message.
    bool wellFormed = true;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        // Both point forms may be mixed in one outline. With y 2, [4, 1.5, 7] keeps its own height
        // 1.5, while [4, 7] becomes (4, 2, 7).
        if (p.size() == 3) {
            surface.outline.push_back({p[0], p[1], p[2]});
        } else if (p.size() == 2) {
            surface.outline.push_back({p[0], y, p[1]});
        } else {
            s.Fail("outline[" + std::to_string(i) + "]",
                   "expected a point [x, y, z] or [x, z], found a list of " + std::to_string(p.size()) + " numbers");
            wellFormed = false;
        }
    }
    // Malformed points were left out of the outline, so a shape check now would judge a different
    // polygon from the authored one.
    if (!wellFormed) return false;
    if (std::string problem = OutlineProblem(surface.outline); !problem.empty()) {
        s.Fail("outline", Called("surface", surface.name) + " " + problem);
        return false;
    }
    return !surface.name.empty();
}

}  // namespace

const Registry<SceneDefinition>* SceneDefinition::dict() { return CurrentContent().Get<SceneDefinition>(); }

void SceneDefinition::Read(FieldReader& r) {
    // Surfaces first: the other lists are checked against them. While any surface is unusable those
    // checks are skipped, so that one bad outline does not bury the file in knock-on errors.
    bool surfacesUsable = true;
    r.ReadList<SceneSurface>("surfaces", surfaces, [&](FieldReader& s, SceneSurface& surface) {
        // ReadSurface must stand on the left of the &&. The other way round, the first unusable
        // surface would short-circuit the rest, and they would be neither read nor checked.
        surfacesUsable = ReadSurface(s, surface) && surfacesUsable;
    });
    // Checks `point` (read from `key` of entry `e`) against the surfaces.
    auto onSurface = [&](FieldReader& e, const char* key, Vector3 point, const std::string& who) {
        // A scene without surfaces keeps surfacesUsable true, so every point tested here is
        // reported as outside. SurfaceAt knows only the authored outlines, so a point on a
        // repeated copy is reported as well.
        if (surfacesUsable && !SurfaceAt(point))
            e.Fail(key, who + " stands outside every walkable surface (at " + GroundText(point) + ")");
    };

    r.ReadList<SceneObstacle>("obstacles", obstacles, [&](FieldReader& o, SceneObstacle& obstacle) {
        o.Read("name", obstacle.name);
        o.Read("yaw", obstacle.yaw);
        o.Read("model", obstacle.model);
        if (ReadVector3(o, "size", obstacle.size) && !Positive(obstacle.size))
            o.Fail("size", Called("obstacle", obstacle.name) + " has no volume: every side must be above 0");
        if (!o.Has("size")) FailMissing(o, "size", "the obstacle's full size [x, y, z]");
        if (ReadVector3(o, "center", obstacle.center)) onSurface(o, "center", obstacle.center, Called("obstacle", obstacle.name));
        if (!o.Has("center")) FailMissing(o, "center", "the obstacle's centre [x, y, z]");
    });

    r.ReadList<ScenePlacement>("objects", objects, [&](FieldReader& p, ScenePlacement& placement) {
        p.Read("template", placement.objectTemplate);
        p.Read("name", placement.name);
        p.Read("yaw", placement.yaw);
        // Built after both template and name are read. The fallback to the template's name is the
        // same rule PlacementNamed uses, so messages call an object what a respawn target would
        // call it.
        std::string who = Called("object", placement.name.empty() ? placement.objectTemplate.Name() : placement.name);
        if (!p.Has("template")) FailMissing(p, "template", "the name of the template to place");
        if (ReadVector3(p, "position", placement.position)) onSurface(p, "position", placement.position, who);
        if (!p.Has("position")) FailMissing(p, "position", "where the object stands [x, y, z]");
    });

    r.ReadList<SceneTrigger>("triggers", triggers, [&](FieldReader& t, SceneTrigger& trigger) {
        t.Read("name", trigger.name);
        t.Read("tag", trigger.tag);
        ReadVector3(t, "center", trigger.center);
        if (!t.Has("center")) FailMissing(t, "center", "the volume's centre [x, y, z]");
        const bool box = t.Has("size"), sphere = t.Has("radius");
        // Size and radius are both read before the shape is decided, so neither key depends on the
        // outcome.
        bool sizeRead = ReadVector3(t, "size", trigger.size);
        t.Read("radius", trigger.radius);
        std::string who = Called("trigger", trigger.name);
        // Equal flags mean both shapes or none. With both, the message goes to "radius" as the
        // surplus key; with none, it goes to "size" as the missing one. The shape then keeps its
        // default, Box.
        if (box == sphere) {
            t.Fail(box ? "radius" : "size",
                   who + " needs exactly one shape: \"size\" [x, y, z] for a box or \"radius\" for a sphere");
        } else if (box) {
            trigger.shape = SceneTriggerShape::Box;
            if (sizeRead && !Positive(trigger.size)) t.Fail("size", who + " has no volume: every side must be above 0");
        } else {
            trigger.shape = SceneTriggerShape::Sphere;
            if (!(trigger.radius > 0)) t.Fail("radius", who + " has no volume: the radius must be above 0");
        }
    });

    r.Read("pathfindingIterationsPerFrame", pathfindingIterationsPerFrame);
    if (pathfindingIterationsPerFrame < 1) r.Fail("pathfindingIterationsPerFrame", "must be at least 1");
    r.ReadList<SceneStartPosition>("startPositions", startPositions, [&](FieldReader& s, SceneStartPosition& start) {
        s.Read("class", start.className);
        std::string who = start.className.empty() ? "this start position" : "the start position of " + start.className;
        if (ReadVector3(s, "position", start.position)) onSurface(s, "position", start.position, who);
        if (!s.Has("position")) FailMissing(s, "position", "where characters enter the world [x, y, z]");
    });
    // Must follow the objects list: ReadRespawn looks each target up there, and against an empty
    // list every target would be reported as unknown.
    r.ReadObject("respawn", [this](FieldReader& t) { ReadRespawn(t); });
}

// The ranges are checked whatever the switches say, so a bad autoRespawnAfterTime is reported even
// when autoRespawn is off.
void SceneDefinition::ReadRespawn(FieldReader& t) {
    SceneRespawn& v = respawn;
    t.Read("targets", v.targets);
    for (const std::string& target : v.targets)
        if (!PlacementNamed(target)) t.Fail("targets", "no object of the scene is named " + target);
    t.Read("scatter3D", v.scatter3D);
    t.Read("scatter2D", v.scatter2D);
    t.Read("healthValue", v.healthValue);
    t.Read("manaValue", v.manaValue);
    t.Read("lostExperience", v.lostExperience);
    t.Read("useRandomValue", v.useRandomValue);
    t.Read("LostExperienceMinValuePercent", v.LostExperienceMinValuePercent);
    t.Read("LostExperienceMaxValuePercent", v.LostExperienceMaxValuePercent);
    t.Read("autoRespawn", v.autoRespawn);
    t.Read("autoRespawnAfterTime", v.autoRespawnAfterTime);
    // A revival at 0 health would leave the player dead with no way back.
    if (!(v.healthValue > 0 && v.healthValue <= 1)) t.Fail("healthValue", "must lie above 0 and at most 1");
    if (!(v.manaValue >= 0 && v.manaValue <= 1)) t.Fail("manaValue", "must lie from 0 to 1");
    if (!(v.LostExperienceMinValuePercent >= 0 && v.LostExperienceMinValuePercent <= 100))
        t.Fail("LostExperienceMinValuePercent", "must lie from 0 to 100");
    // The upper bound is tied to the lower one, so 40 with 30 fails. A minimum of 120 gets two
    // messages, since no maximum can be at least 120 and at most 100.
    if (!(v.LostExperienceMaxValuePercent >= v.LostExperienceMinValuePercent && v.LostExperienceMaxValuePercent <= 100))
        t.Fail("LostExperienceMaxValuePercent", "must lie from LostExperienceMinValuePercent to 100");
    if (!(v.autoRespawnAfterTime >= 0)) t.Fail("autoRespawnAfterTime", "must not be below 0");
}

// Names need not be unique: the first match in authored order wins. The pointer leads into the
// objects list and holds only while that list is unchanged.
const ScenePlacement* SceneDefinition::PlacementNamed(const std::string& name) const {
    for (const auto& p : objects)
        if ((p.name.empty() ? p.objectTemplate.Name() : p.name) == name) return &p;
    return nullptr;
}

nav::NavGeometry SceneDefinition::ToNavGeometry() const {
    nav::NavGeometry geometry;
    geometry.surfaces.reserve(surfaces.size());
    for (const auto& s : surfaces) {
        geometry.surfaces.push_back({s.name, s.outline});
        // Starts at 1 because the surface itself was added above; a repeatCount of 0 adds nothing.
        // The copies share the surface's name and come on top of the reserved capacity.
        for (int32_t n = 1; n <= s.repeatCount; ++n) {
            nav::WalkableSurface copy{s.name, s.outline};
            // Each copy starts from the authored outline, so the offset is the full n steps. With
            // step 50 and count 2, a point at z 10 appears at 10, 60 and 110.
            for (Vector3& p : copy.outline) p.z += s.repeatStep * float(n);
            geometry.surfaces.push_back(std::move(copy));
        }
    }
    geometry.obstacles.reserve(obstacles.size());
    // Obstacles are added once, at their authored place; the surface copies get none. A size of 4
    // becomes a half extent of 2.
    for (const auto& o : obstacles) geometry.obstacles.push_back({o.name, o.center, o.size * 0.5f, o.yaw});
    return geometry;
}

// Where surfaces overlap, the earlier one in the list wins. Each call may go through the points of
// every outline, so the cost grows with the scene.
const SceneSurface* SceneDefinition::SurfaceAt(Vector3 point) const {
    for (const auto& s : surfaces)
        if (OutlineContains(s.outline, point)) return &s;
    return nullptr;
}

// An empty class name matches no class and gets the shared positions. The result is empty when the
// class has no position of its own and the scene has no shared one, so callers must handle that.
std::vector<Vector3> SceneDefinition::StartPositionsFor(const std::string& className) const {
    std::vector<Vector3> own, shared;
    for (const auto& s : startPositions) {
        if (!className.empty() && s.className == className) own.push_back(s.position);
        if (s.className.empty()) shared.push_back(s.position);
    }
    return own.empty() ? shared : own;
}

// Skipped entries leave no gap, so the result can be shorter than the objects list and an index
// into one does not fit the other.
std::vector<WorldObject*> SceneDefinition::PlaceObjects(World& world, const Registry<ObjectTemplate>& templates) const {
    std::vector<WorldObject*> placed;
    for (const auto& p : objects) {
        const ObjectTemplate* t = templates.FindByName(p.objectTemplate.Name());
        if (!t) {
            log::Error("scene {}: template \"{}\" is not loaded; object skipped", Name(), p.objectTemplate.Name());
            continue;
        }
        WorldObject* object = world.Instantiate(*t, p.position, Quaternion::AngleAxis(p.yaw, Vector3::Up()));
        if (!object) continue;  // logged by the world
        if (!p.name.empty()) object->SetName(p.name);
        placed.push_back(object);
    }
    return placed;
}

}  // namespace dm
