#pragma once
// What the skill effects, cast bars and shadows look like in the world: a projectile's glowing head and
// the trail behind it, sparks on a hit, a ring spreading over the ground from an area skill, a slow
// spinning glow round a buffed body, a bar over the head of whoever casts, a dark blob under every body.
// Colours come from the effect's template name (fire orange, frost blue, heal green, arrows wooden, ...).
#include <deque>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/mesh_batch.h"
#include "engine/ui/color.h"

namespace dm::scenery {

Color EffectColor(std::string_view templateName);

// `trail`: the head's last positions, newest first.
void AddProjectile(MeshBatch& batch, std::string_view templateName, Vector3 head, Vector3 direction,
                   const std::deque<Vector3>& trail);
// `age` from 0 (just made) to 1 (its lifetime over).
void AddHitSparks(MeshBatch& batch, std::string_view templateName, Vector3 at, float age, uint32_t seed);
void AddAreaRing(MeshBatch& batch, std::string_view templateName, Vector3 center, float radius, float age);
void AddBuffGlow(MeshBatch& batch, std::string_view templateName, Vector3 feet, float radius, float height, double now);
// A bar `progress` full (0 to 1) floating at `at`, drawn across x.
void AddCastBar(MeshBatch& batch, Vector3 at, float progress);
void AddBlobShadow(MeshBatch& batch, Vector3 feet, float radius);

}  // namespace dm::scenery
