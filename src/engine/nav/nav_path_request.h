#pragma once
// A path search spread over frames. NavMesh::RequestPath hands out the ticket; NavMesh::UpdatePathRequests
// advances the waiting searches one after the other, oldest first, within the mesh's budget of search
// iterations per call; the holder reads the path once done() holds.
//
// The ticket is the request: when the last holder drops it the mesh forgets the search, finished or not.
// A ticket that has not started yet may be given another start and target (Retarget) and keeps its place
// in the line, so an agent that asks again and again waits as long as it would for one answer.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"

namespace dm::nav {

class PathQueue;

class PathRequest {
public:
    PathRequest(Vector3 from, Vector3 to) : from_(from), to_(to) {}
    PathRequest(const PathRequest&) = delete;
    PathRequest& operator=(const PathRequest&) = delete;

    Vector3 from() const { return from_; }
    Vector3 to() const { return to_; }
    // The search has not begun: a new start and target keep the place in the line. False once it has.
    bool Retarget(Vector3 from, Vector3 to);
    bool started() const { return started_; }
    bool done() const { return done_; }
    // The answer once done(), as NavMesh::FindPath gives it; empty before.
    const NavPath& path() const { return path_; }
    // Search iterations spent on it so far.
    int64_t iterations() const { return iterations_; }

private:
    friend class PathQueue;
    Vector3 from_, to_;
    NavPath path_;
    int64_t iterations_ = 0;
    bool started_ = false;
    bool done_ = false;
};

inline bool PathRequest::Retarget(Vector3 from, Vector3 to) {
    if (started_) return false;
    from_ = from;
    to_ = to;
    return true;
}

}  // namespace dm::nav
