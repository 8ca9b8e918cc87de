#pragma once
// Navigation layer. A NavMesh is built once per scene from the scene's NavGeometry (named walkable surfaces
// and box obstacles) with Recast, as a grid of tiles built in parallel, and answers Detour queries: paths
// as straight-line corners, the nearest point on the mesh, a walkability ray, and which surface a point
// lies on (every polygon keeps the area id of its surface). NavAgent (nav_agent.h) walks those paths; the
// server and the clients run the same agent code. The layer knows nothing about the game.
//
// Queries share one Detour search state: use a mesh from one thread at a time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"

namespace dm::nav {

// How the walkable voxels are split into regions before they become polygons. Monotone builds almost twice
// as fast as watershed; on open terrain with scattered obstacles the paths come out as long with either
// (watershed's rounder polygons matter more indoors). Recast's layer partition is not offered: it merges
// regions of different areas, which would lose surface names.
enum class NavPartition { Watershed, Monotone };

// How the mesh is voxelized and for which agent. Lengths in metres.
struct NavMeshSettings {
    float cellSize = 0.3f;       // horizontal voxel size; smaller follows outlines closer but builds slower
    float cellHeight = 0.2f;     // vertical voxel size
    float agentRadius = 0.5f;    // walkable area keeps this distance from walls and obstacles
    float agentHeight = 2.0f;    // clearance needed under anything overhead
    float agentMaxClimb = 0.4f;  // steps (and obstacles) up to this height are walked over
    float agentMaxSlopeDegrees = 45.0f;
    int tileSize = 128;  // cells per tile side
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;  // in cells: how far contour edges may deviate from the voxels
    NavPartition partition = NavPartition::Monotone;
    int minRegionCells = 16;            // smaller isolated patches are dropped
    int mergeRegionCells = 400;         // smaller patches are merged into neighbours
    float detailSampleDistance = 6.0f;  // in cells; heights are sampled this often inside polygons
    float detailSampleMaxError = 1.0f;  // in cell heights
    int buildThreads = 0;               // 0: one per hardware thread
    // Half size of the box searched around a query point to place it on the mesh (path ends, ray start,
    // surface lookup, agent moves).
    Vector3 queryExtents{1.0f, 2.0f, 1.0f};
    int maxSearchNodes = 16384;  // A* node pool; a search that runs out returns an incomplete path
    // Weight of the A* distance estimate (at least 1). Detour costs a path through edge midpoints, so the
    // plain estimate is too low and the search floods a wide ellipse; a weight of 1.25 expands a quarter as
    // many polygons with the same mean path length (the corridor is pulled straight afterwards anyway).
    float heuristicWeight = 1.25f;
    int maxPathPolygons = 4096;
};

// The result of FindPath.
// - start or target not within `queryExtents` of the mesh: `corners` empty, `complete` false.
// - target reachable: `corners` from the start to the target (both placed on the mesh), `complete` true.
// - target not reachable (separate island, or the search ran out of nodes): `corners` lead to the reachable
//   point nearest the target and `complete` is false. Such a partial path never counts as reaching it.
struct NavPath {
    std::vector<Vector3> corners;
    bool complete = false;
    float Length() const;
};

struct NavMeshStats {
    int tiles = 0;
    int polygons = 0;
    double buildMilliseconds = 0;
};

class NavMesh;
class PathRequest;

// Build outcome: a mesh, or an error text saying what in the geometry or settings was wrong.
struct NavMeshBuildResult {
    std::shared_ptr<NavMesh> mesh;
    std::string error;
    explicit operator bool() const { return mesh != nullptr; }
};

class NavMesh {
public:
    // Never throws on bad input; logs and returns the error instead.
    static NavMeshBuildResult Build(const NavGeometry& geometry, const NavMeshSettings& settings = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    NavPath FindPath(Vector3 from, Vector3 to) const;
    // The path of FindPath when it is the straight segment (no search needed), else none. Costs one walk
    // along the segment, without the search.
    std::optional<NavPath> FindStraightLinePath(Vector3 from, Vector3 to) const;
    // The point of the mesh nearest to `point`, if one lies within `radius` (straight-line distance).
    std::optional<Vector3> SamplePosition(Vector3 point, float radius) const;
    // True when the straight line from `from` to `to` stays on the mesh: false when the mesh boundary (a wall,
    // an obstacle, the edge of a surface) lies between them, or when either end is off the mesh.
    bool Raycast(Vector3 from, Vector3 to) const;
    bool IsOnMesh(Vector3 point, float tolerance) const;
    // Slides from `from` towards `to` along the surface, stopping at the boundary; meant for one frame's
    // movement. Empty when `from` is off the mesh.
    std::optional<Vector3> MoveAlongSurface(Vector3 from, Vector3 to) const;
    // Name of the surface whose polygon is nearest to `point` (within `queryExtents`); empty when none.
    std::string SurfaceNameAt(Vector3 point) const;

    // Where a click on `point` should send an agent: the end of a complete path to it; else the end of a
    // complete path to the mesh point nearest to it within twice the agent's speed; else the agent's position.
    Vector3 NearestValidDestination(Vector3 agentPosition, float agentSpeed, Vector3 point) const;

    // ---- searches spread over frames ----
    // FindPath's answer, computed by later calls of UpdatePathRequests (nav_path_request.h). Const like
    // the queries: the waiting line is the mesh's scratch state, not its shape.
    std::shared_ptr<PathRequest> RequestPath(Vector3 from, Vector3 to) const;
    // Once per frame: advances the waiting searches, oldest first, by at most
    // PathfindingIterationsPerFrame() search iterations in all.
    void UpdatePathRequests();
    size_t PendingPathRequests() const;

    // The budget of UpdatePathRequests (default 100). FindPath is not bounded by it.
    int PathfindingIterationsPerFrame() const;
    void SetPathfindingIterationsPerFrame(int iterations);

    const NavMeshSettings& settings() const;
    NavMeshStats stats() const;

    struct Impl;  // the Detour objects; opaque outside this layer

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dm::nav
