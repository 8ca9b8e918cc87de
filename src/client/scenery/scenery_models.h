#pragma once
// The scene's obstacles drawn for what they are. Each obstacle names its model (the scene's "model"
// field); a missing or unknown name falls back to the one its obstacle name suggests ("House3" a house,
// "Boulder12" a rock), and to a plain block when nothing fits. Every model is built inside its
// obstacle's box, so nothing drawn stands where the navigation lets one walk; the bridges over the
// river's fords are the one exception, flat decks on ground that is walkable anyway.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_batch.h"
#include "engine/ui/color.h"

namespace dm::scenery {

// "House", "Tree", "Rock", "Water", "Cliff", "Shrine", "Mill", "Well", "Fence", "Bridge", "Block".
const std::vector<std::string_view>& ModelNames();
// `model` when it is one of ModelNames(), else the model the obstacle's name suggests.
std::string ModelFor(std::string_view obstacleName, std::string_view model);

struct PlacedBox {
    Vector3 center;
    Vector3 size;    // full size
    float yaw = 0;   // degrees, as the scene gives it
    Color ground;    // the colour of the surface under it, for the plain block
    uint32_t seed = 0;  // varies trees and rocks of the same model
};

// Adds the model's shapes, inside the box, as they look at `now` (water moves).
void AddModel(MeshBatch& batch, std::string_view model, const PlacedBox& box, double now);

// A deck across each gap between two pieces of water in line (a ford): the boxes the bridges fill.
std::vector<PlacedBox> BridgesBetween(const std::vector<PlacedBox>& water);

}  // namespace dm::scenery
