#pragma once
// Internal to the mesh builder: runs the Recast pipeline for one tile and produces Detour tile data.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/nav/nav_input.h"
#include "engine/nav/nav_mesh.h"

namespace dm::nav::detail {

struct TileGrid {
    Vector3 origin;       // minimum corner of tile (0, 0); y is the bottom of the voxel column
    float tileWorldSize;  // tile side in metres
    float top;            // top of the voxel column
    int tilesX, tilesZ;
};

struct DetourFree {
    void operator()(unsigned char* data) const;
};

// Finished Detour tile data, owned here until dtNavMesh::addTile takes it over.
struct TileBlob {
    std::unique_ptr<unsigned char, DetourFree> data;
    int size = 0;
    int polygons = 0;
    uint64_t areaMask = 0;  // bit i set when some polygon has area id i
};

// Builds tile (tx, tz). A tile without walkable area leaves `out` empty and is no error.
// Returns an error text, empty on success.
std::string BuildTile(const BuildInput& input, const NavMeshSettings& settings, const TileGrid& grid, int tx, int tz,
                      int maxPolygons, TileBlob& out);

}  // namespace dm::nav::detail
