#pragma once
// Internal: the Detour objects behind a NavMesh, shared by the builder and the queries.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace dm::nav {

class PathQueue;

namespace detail {

// A point as Detour takes it.
struct Dt {
    float v[3];
    explicit Dt(Vector3 p) : v{p.x, p.y, p.z} {}
    operator const float*() const { return v; }
};
inline Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

// Places a point on the mesh within `extents`; 0 when no polygon is close enough.
dtPolyRef Snap(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vector3 extents, Vector3 point,
               Vector3* onMesh);
// The corners along a corridor of `count` polygons from `start` towards `end`: complete when the
// corridor ends in `endRef`, else up to the point of its last polygon nearest to `end`. Empty when Detour
// cannot pull the corridor straight. `corners` is scratch space of (maxPathPolygons + 2) * 3 floats.
NavPath StraightPathAlong(const dtNavMeshQuery& query, Vector3 start, Vector3 end, dtPolyRef endRef,
                          const dtPolyRef* polys, int count, std::vector<float>& corners);

}  // namespace detail

struct NavMesh::Impl {
    struct FreeMesh {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };

    NavMeshSettings settings;
    std::unique_ptr<dtNavMesh, FreeMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    dtQueryFilter filter;
    std::vector<std::string> areaNames;  // index = area id
    NavMeshStats stats;
    int iterationsPerFrame = 100;
    // Scratch space for searches, sized once so that a query allocates nothing.
    mutable std::vector<dtPolyRef> polys;
    mutable std::vector<float> corners;
    // The searches spread over frames (RequestPath); mutable like the scratch space, for the same reason:
    // agents hold their mesh as const.
    mutable std::unique_ptr<PathQueue> paths;

    Impl();
    ~Impl();
};

}  // namespace dm::nav
