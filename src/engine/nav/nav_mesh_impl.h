#pragma once
// Internal: the Detour objects behind a NavMesh, shared by the builder and the queries.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace dm::nav {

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
};

}  // namespace dm::nav
