/*
 * Looks through the cached scenes for placed dungeons and records an error where the floor would
 * not carry their copies. RegisterInstanceFloorCheck hands CheckDungeonFloors to the kind table;
 * that function pairs each placement with its template and passes dungeons on to
 * CheckPlacedDungeon, which compares the surface's repeat with the step and count the copies need.
 * Findings leave through the shared errors list.
 */
#include "areas/instance_floor_check.h"

#include <cmath>
#include <string>

#include "areas/instance.h"
#include "areas/instance_key.h"
#include "content/content.h"
#include "content/scene_definition.h"

namespace dm {

namespace {

std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

void CheckPlacedDungeon(const SceneDefinition& scene, size_t index, const InstanceTemplate& dungeon,
                        ContentErrors& errors) {
    const ScenePlacement& placed = scene.objects[index];
    const std::string field = "objects[" + std::to_string(index) + "]";
    const std::string who = "the dungeon " + (placed.name.empty() ? dungeon.Name() : placed.name);
    // Looked up at the entry point rather than the placement's origin, as the two can lie over
    // different surfaces.
    const SceneSurface* floor = scene.SurfaceAt(placed.position + dungeon.entry);
    if (!floor) return;  // the scene's own check reports a dungeon off every surface
    const float step = dungeon.boundsSize.z + kInstanceVisRange;
    if (floor->repeatCount < 1) {
        errors.push_back({scene.File(), field,
                          who + " stands on " + floor->name + ", which is not repeated along z: its copies, every " +
                              Number(step) + " along z, would have no floor (give the surface \"repeatAlongZ\")"});
        return;
    }
    // The tolerance absorbs float rounding. If the needed step were 160, a repeat of 150 would be
    // reported as overlapping and 170 as missing the copies.
    if (std::abs(floor->repeatStep - step) > 0.001f) {
        const std::string problem = floor->repeatStep < step ? "the copies would overlap" : "the copies would miss it";
        errors.push_back({scene.File(), field,
                          who + " is " + Number(dungeon.boundsSize.z) + " deep, so its copies lie every " +
                              Number(step) + " along z (its depth + " + Number(kInstanceVisRange) + "), but " +
                              floor->name + " repeats every " + Number(floor->repeatStep) + ": " + problem});
    }
    // Also reached after a wrong step, so one run can report both problems. 81 repeats are
    // refused, 82 pass.
    if (floor->repeatCount < kMaxInstanceKey)
        errors.push_back({scene.File(), field,
                          who + " needs " + std::to_string(kMaxInstanceKey) + " copies of " + floor->name +
                              " (the highest instance key), not " + std::to_string(floor->repeatCount)});
}

void CheckDungeonFloors(Content& content, const std::vector<ContentSource::File>&, ContentErrors& errors) {
    // A family with errors is not kept; those errors are reported already.
    const Registry<SceneDefinition>* scenes = content.Cached<SceneDefinition>();
    const Registry<ObjectTemplate>* templates = content.Cached<ObjectTemplate>();
    if (!scenes || !templates) return;
    for (const auto& scene : scenes->All())
        for (size_t i = 0; i < scene->objects.size(); ++i) {
            // A null result stays null through the dynamic_cast, so it is skipped like a template
            // that is no dungeon.
            const ObjectTemplate* placed = templates->FindByName(scene->objects[i].objectTemplate.Name());
            if (const auto* dungeon = dynamic_cast<const InstanceTemplate*>(placed))
                CheckPlacedDungeon(*scene, i, *dungeon, errors);
        }
}

}  // namespace

void RegisterInstanceFloorCheck() { Kinds().AddCheck("dungeon floors", CheckDungeonFloors); }

}  // namespace dm
