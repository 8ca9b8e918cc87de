#pragma once
// Internal: the line of path searches of one NavMesh (see nav_path_request.h) and the Detour query that
// runs them. The query is the queue's own: Detour keeps a sliced search in the query's node pool, which
// every synchronous findPath on the same query would overwrite between two slices.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_path_request.h"

namespace dm::nav {

class PathQueue {
public:
    // `mesh` and `filter` outlive the queue (both belong to the mesh's Impl).
    PathQueue(const dtNavMesh& mesh, const dtQueryFilter& filter, const NavMeshSettings& settings);
    ~PathQueue();
    PathQueue(const PathQueue&) = delete;
    PathQueue& operator=(const PathQueue&) = delete;
    bool ok() const { return query_ != nullptr; }

    std::shared_ptr<PathRequest> Add(Vector3 from, Vector3 to);
    // Spends at most `iterations` on the waiting searches, oldest first; each search begun costs at least
    // one, so a line of searches that fail at once cannot make a call unbounded either.
    void Update(int iterations);
    // Searches still waiting or under way whose ticket someone holds.
    size_t Pending() const;

private:
    struct FreeQuery {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    // The oldest waiting request whose ticket is still held; nullptr when none.
    std::shared_ptr<PathRequest> NextWaiting();
    // Places both ends and starts the search; false when an end is off the mesh (the request is done).
    bool Begin(PathRequest& request);
    void Finish(PathRequest& request, dtStatus status);
    // Drops the tickets nobody holds any more, so that a caller who asks again and again cannot grow the line.
    void Compact();

    const NavMeshSettings& settings_;
    const dtQueryFilter& filter_;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query_;
    std::deque<std::weak_ptr<PathRequest>> waiting_;
    size_t compactAt_ = 64;
    std::shared_ptr<PathRequest> current_;  // the search under way
    dtPolyRef currentEnd_ = 0;
    Vector3 currentStart_, currentTarget_;  // both ends as placed on the mesh
    std::vector<dtPolyRef> polys_;
    std::vector<float> corners_;
};

}  // namespace dm::nav
