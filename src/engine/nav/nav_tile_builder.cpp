#include "engine/nav/nav_tile_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <vector>

namespace dm::nav::detail {
namespace {

// Collects Recast's error messages so that a failed tile can say why.
class ErrorContext final : public rcContext {
public:
    ErrorContext() : rcContext(true) { enableTimer(false); }
    std::string text;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!text.empty()) text += "; ";
        text.append(msg, size_t(len));
    }
};

template <typename T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

rcConfig TileConfig(const NavMeshSettings& s, const TileGrid& grid, int tx, int tz) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = s.minRegionCells;
    cfg.mergeRegionArea = s.mergeRegionCells;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // The border lets the tile see the geometry next to it, so that erosion and contours match at the seams.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

    const float border = float(cfg.borderSize) * s.cellSize;
    cfg.bmin[0] = grid.origin.x + float(tx) * grid.tileWorldSize - border;
    cfg.bmin[1] = grid.origin.y;
    cfg.bmin[2] = grid.origin.z + float(tz) * grid.tileWorldSize - border;
    cfg.bmax[0] = grid.origin.x + float(tx + 1) * grid.tileWorldSize + border;
    cfg.bmax[1] = grid.top;
    cfg.bmax[2] = grid.origin.z + float(tz + 1) * grid.tileWorldSize + border;
    return cfg;
}

// The triangles whose footprint overlaps the tile (with its border), flattened for Recast.
struct TileTriangles {
    std::vector<float> vertices;
    std::vector<unsigned char> areas;
    int count() const { return int(areas.size()); }
};

TileTriangles Select(const std::vector<InputTriangle>& triangles, const rcConfig& cfg) {
    TileTriangles out;
    for (const InputTriangle& t : triangles) {
        if (t.maxX < cfg.bmin[0] || t.minX > cfg.bmax[0] || t.maxZ < cfg.bmin[2] || t.minZ > cfg.bmax[2]) continue;
        out.vertices.insert(out.vertices.end(), t.vertices.begin(), t.vertices.end());
        out.areas.push_back(t.area);
    }
    return out;
}

// Boxes no taller than a step stay walkable on top; taller ones block everything they stand over.
void MarkFootprints(const BuildInput& input, const NavMeshSettings& s, const rcConfig& cfg, rcContext& ctx,
                    rcCompactHeightfield& chf) {
    for (const InputFootprint& f : input.footprints) {
        if (f.maxX < cfg.bmin[0] || f.minX > cfg.bmax[0] || f.maxZ < cfg.bmin[2] || f.minZ > cfg.bmax[2]) continue;
        if (f.top - f.bottom <= s.agentMaxClimb) continue;
        rcMarkConvexPolyArea(&ctx, f.corners.data(), 4, f.bottom - cfg.ch, f.top, RC_NULL_AREA, chf);
    }
}

std::string Failed(const char* step, const ErrorContext& ctx) {
    return std::string(step) + " failed" + (ctx.text.empty() ? "" : ": " + ctx.text);
}

// Every partition keeps areas apart, so each polygon gets exactly one surface's area id.
std::string BuildRegions(NavPartition partition, const rcConfig& cfg, ErrorContext& ctx, rcCompactHeightfield& chf) {
    bool built = false;
    switch (partition) {
        case NavPartition::Watershed:
            built = rcBuildDistanceField(&ctx, chf) &&
                    rcBuildRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavPartition::Monotone:
            built = rcBuildRegionsMonotone(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
    }
    return built ? std::string() : Failed("building regions", ctx);
}

}  // namespace

void DetourFree::operator()(unsigned char* data) const { dtFree(data); }

std::string BuildTile(const BuildInput& input, const NavMeshSettings& settings, const TileGrid& grid, int tx, int tz,
                      int maxPolygons, TileBlob& out) {
    out = {};
    const rcConfig cfg = TileConfig(settings, grid, tx, tz);
    TileTriangles walkable = Select(input.walkable, cfg);
    if (walkable.count() == 0) return {};
    TileTriangles blocking = Select(input.blocking, cfg);

    ErrorContext ctx;
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Failed("creating the heightfield", ctx);
    // Obstacles go in after the surfaces: where a box stands on a surface the merged span takes the box's
    // "not walkable" area, unless the box is low enough to step onto.
    if (!rcRasterizeTriangles(&ctx, walkable.vertices.data(), walkable.areas.data(), walkable.count(), *solid,
                              cfg.walkableClimb) ||
        (blocking.count() > 0 && !rcRasterizeTriangles(&ctx, blocking.vertices.data(), blocking.areas.data(),
                                                       blocking.count(), *solid, cfg.walkableClimb)))
        return Failed("rasterizing", ctx);
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Failed("compacting the heightfield", ctx);
    solid.reset();
    MarkFootprints(input, settings, cfg, ctx, *chf);
    // Erosion also grows the holes of obstacles, because it treats unwalkable neighbours as walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Failed("eroding", ctx);
    if (std::string error = BuildRegions(settings.partition, cfg, ctx, *chf); !error.empty()) return error;

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Failed("building contours", ctx);
    if (contours->nconts == 0) return {};
    PolyMesh poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return Failed("building polygons", ctx);
    if (poly->npolys == 0) return {};
    if (poly->npolys > maxPolygons)
        return "a tile has " + std::to_string(poly->npolys) + " polygons, more than " + std::to_string(maxPolygons) +
               " fit; lower tileSize";
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Failed("building the detail mesh", ctx);

    for (int i = 0; i < poly->npolys; ++i) {
        // Every polygon gets the one flag the query filter includes; the area id carries the surface.
        poly->flags[i] = poly->areas[i] != RC_NULL_AREA ? 1 : 0;
        out.areaMask |= uint64_t(1) << poly->areas[i];
    }

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // A voxel's top lies up to one cell above the surface that made it; lowering the whole tile by half a
    // cell halves that error, and removes it for heights on the cell grid (see the grid origin).
    const float halfCell = cfg.ch * 0.5f;
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= halfCell;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.bmin[1] -= halfCell;
    params.bmax[1] -= halfCell;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return "creating the Detour tile data failed";
    out.data.reset(data);
    out.size = size;
    out.polygons = poly->npolys;
    return {};
}

}  // namespace dm::nav::detail
