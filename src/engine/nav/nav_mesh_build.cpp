// Building a NavMesh: checks the settings, prepares the input, builds the tiles in parallel and joins them.
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include <Recast.h>

#include "engine/core/log.h"
#include "engine/nav/nav_input.h"
#include "engine/nav/nav_mesh_impl.h"
#include "engine/nav/nav_path_queue.h"
#include "engine/nav/nav_tile_builder.h"

namespace dm::nav {
namespace {

// A 32-bit Detour polygon reference keeps at least 10 bits for its salt, leaving 22 for tile and polygon.
constexpr int kTileAndPolygonBits = 22;
// Leaves at least 256 polygon numbers per tile, which caps the grid at 1 << (22 - 8) = 16384
// tiles.
constexpr int kMinPolygonBits = 8;

// Returns the text of the first setting that is out of range, or an empty string. Range tests are
// written as !(inside) so that NaN, which fails every comparison, is rejected too.
std::string CheckSettings(const NavMeshSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    if (!positive(s.cellSize) || !positive(s.cellHeight)) return "cell size and cell height must be above 0";
    if (!positive(s.agentHeight) || !std::isfinite(s.agentRadius) || s.agentRadius < 0 ||
        !std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0)
        return "agent height must be above 0, agent radius and climb not below 0";
    if (!(s.agentMaxSlopeDegrees > 0 && s.agentMaxSlopeDegrees < 90)) return "agent slope must be within (0, 90)";
    if (s.tileSize < 16 || s.tileSize > 1024) return "tile size must be within 16 ... 1024 cells";
    if (!positive(s.maxEdgeLength) || !positive(s.maxSimplificationError)) return "edge limits must be above 0";
    if (s.minRegionCells < 0 || s.mergeRegionCells < 0) return "region sizes must not be below 0";
    if (!positive(s.queryExtents.x) || !positive(s.queryExtents.y) || !positive(s.queryExtents.z))
        return "query extents must be above 0";
    // Detour indexes search nodes with 16 bits, so its query would refuse a larger pool.
    if (s.maxSearchNodes < 1 || s.maxSearchNodes > 65535) return "search nodes must be within 1 ... 65535";
    if (s.maxPathPolygons < 2) return "path polygons must be at least 2";
    // Build turns the weight into an area cost of 1 / weight, so 1.25 becomes 0.8; the lower bound
    // of 1 keeps that cost from rising above 1.
    if (!(s.heuristicWeight >= 1 && s.heuristicWeight <= 10)) return "heuristic weight must be within 1 ... 10";
    return {};
}

// Smallest number of bits whose power of two is at least v: 1 gives 0, 8 gives 3, 9 gives 4.
int Log2Ceil(int v) {
    int bits = 0;
    while ((1 << bits) < v) ++bits;
    return bits;
}

NavMeshBuildResult Fail(std::string error) {
    log::Error("navigation mesh: {}", error);
    return {nullptr, std::move(error)};
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because deleting the unique_ptr needs the complete Impl, which nav_mesh.h only
// declares.
NavMesh::~NavMesh() = default;

// Settings and geometry are checked before any tile work starts. The tiles are then built in
// parallel, but joined into the Detour mesh on the calling thread alone. A failure at any stage
// returns through Fail, and the unique_ptrs release what was made so far.
NavMeshBuildResult NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings) {
    const auto started = std::chrono::steady_clock::now();
    if (std::string error = CheckSettings(settings); !error.empty()) return Fail(error);
    detail::BuildInput input;
    if (std::string error = detail::PrepareInput(geometry, settings.agentMaxSlopeDegrees, input); !error.empty())
        return Fail(error);

    detail::TileGrid grid{};
    grid.tileWorldSize = float(settings.tileSize) * settings.cellSize;
    // Room below the lowest surface for sunken obstacle parts, and above the highest for the agent. The bottom
    // sits half a cell off the cell grid so that heights on the grid (0, whole metres) fall mid-cell and
    // come out exact after the half-cell correction in BuildTile, instead of a rounding choice away.
    const float ch = settings.cellHeight;
    // With the lowest surface at 0 and cells of 0.2, the bottom is (-5 - 0.5) * 0.2 = -1.1, so
    // height 0 lies 5.5 cells up, in the middle of a cell.
    grid.origin = {input.min.x, (std::floor((input.min.y - 1.0f) / ch) - 0.5f) * ch, input.min.z};
    grid.top = input.max.y + settings.agentHeight + 1.0f;
    if ((grid.top - grid.origin.y) / settings.cellHeight > float(RC_SPAN_MAX_HEIGHT))
        return Fail("the surfaces span more height than the voxel column holds; raise cellHeight");
    // The counts stay in double until the limit below is checked, because a huge world could
    // overflow int. With tiles of 128 * 0.3 = 38.4 m, a width of 100 m needs 3.
    const double tilesX = std::ceil((input.max.x - input.min.x) / grid.tileWorldSize);
    const double tilesZ = std::ceil((input.max.z - input.min.z) / grid.tileWorldSize);
    if (tilesX * tilesZ > double(1 << (kTileAndPolygonBits - kMinPolygonBits)))
        return Fail("the world needs " + std::to_string(int64_t(tilesX * tilesZ)) +
                    " tiles, too many; raise tileSize or cellSize");
    grid.tilesX = std::max(1, int(tilesX));
    grid.tilesZ = std::max(1, int(tilesZ));
    const int tileCount = grid.tilesX * grid.tilesZ;
    const int tileBits = Log2Ceil(tileCount);
    // Tile and polygon numbers share the 22 bits: a 3 x 3 grid takes 4 bits for its 9 tiles and
    // leaves 18, or 262144 polygons per tile.
    const int maxPolygons = 1 << (kTileAndPolygonBits - tileBits);

    // Sized before the threads start and never resized while they run. Each worker writes only the
    // slots of the indices it drew, so the results need no lock.
    std::vector<detail::TileBlob> tiles(static_cast<size_t>(tileCount));
    std::vector<std::string> errors(static_cast<size_t>(tileCount));
    std::atomic<int> next{0};
    auto work = [&] {
        // fetch_add hands out every index once, whichever thread asks. Tiles are numbered row by
        // row: with 3 per row, index 7 is tile (1, 2).
        for (int i; (i = next.fetch_add(1)) < tileCount;)
            errors[i] = detail::BuildTile(input, settings, grid, i % grid.tilesX, i / grid.tilesX, maxPolygons,
                                          tiles[size_t(i)]);
    };
    int threads = settings.buildThreads > 0 ? settings.buildThreads : int(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which the clamp raises to 1; more threads than tiles
    // would find nothing to do.
    threads = std::clamp(threads, 1, tileCount);
    {
        // Counting starts at 1 because the calling thread works as well. The jthreads join at the
        // end of this block, so the code after it can read tiles and errors.
        std::vector<std::jthread> pool;
        for (int t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
    }
    // A failed tile does not stop the others, so the error reported is the one with the lowest
    // index and does not depend on thread timing.
    for (int i = 0; i < tileCount; ++i)
        if (!errors[i].empty())
            return Fail("tile (" + std::to_string(i % grid.tilesX) + ", " + std::to_string(i / grid.tilesX) +
                        "): " + errors[i]);

    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->areaNames = input.areaNames;
    impl->mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    params.orig[0] = grid.origin.x;
    params.orig[1] = grid.origin.y;
    params.orig[2] = grid.origin.z;
    params.tileWidth = params.tileHeight = grid.tileWorldSize;
    // Rounded up to a power of two, 16 for 9 tiles, to match the bits set aside for the tile
    // number.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = maxPolygons;
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params))) return Fail("initializing the Detour mesh failed");

    uint64_t areas = 0;
    for (detail::TileBlob& tile : tiles) {
        if (!tile.data) continue;
        // The mesh takes over the data only when addTile succeeds. Until then tile.data owns it,
        // so release() must come after this check: earlier would leak on failure, and leaving it
        // out would free the data twice.
        if (dtStatusFailed(impl->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr)))
            return Fail("adding a tile to the Detour mesh failed");
        tile.data.release();  // the mesh frees it now
        impl->stats.tiles += 1;
        impl->stats.polygons += tile.polygons;
        areas |= tile.areaMask;
    }
    if (impl->stats.polygons == 0) return Fail("no walkable area is left after the agent's radius and height");

    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), settings.maxSearchNodes)))
        return Fail("initializing the Detour query failed");
    // Detour's estimate is the plain distance; cheaper areas make it count for more, which weights it.
    for (int area = 0; area < DT_MAX_AREAS; ++area) impl->filter.setAreaCost(area, 1.0f / settings.heuristicWeight);
    // This queue's query and the one above both point into the mesh. Impl declares mesh before
    // query and paths, so it is destroyed after them.
    impl->paths = std::make_unique<PathQueue>(*impl->mesh, impl->filter, impl->settings);
    if (!impl->paths->ok()) return Fail("initializing the Detour query for the searches over frames failed");
    impl->polys.resize(size_t(settings.maxPathPolygons));
    // Three floats per corner, with two corners more than the corridor has polygons.
    // StraightPathAlong derives its corner limit from this size.
    impl->corners.resize(size_t(settings.maxPathPolygons + 2) * 3);

    // Starts at 1 because id 0 means no surface. Losing one surface is only a warning; Build fails
    // when no polygons are left at all.
    for (size_t area = 1; area < input.areaNames.size(); ++area)
        if (!(areas & (uint64_t(1) << area)))
            log::Warning("navigation mesh: surface '{}' has no walkable area left", input.areaNames[area]);
    impl->stats.buildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    log::Info("navigation mesh built: {} tiles, {} polygons, {} surface names, {:.0f} ms", impl->stats.tiles,
              impl->stats.polygons, input.areaNames.size() - 1, impl->stats.buildMilliseconds);
    // The constructor is private, so make_shared could not call it.
    return {std::shared_ptr<NavMesh>(new NavMesh(std::move(impl))), {}};
}

}  // namespace dm::nav
