/*
 * Answers path requests a slice at a time, within a budget of search iterations per Update. It
 * runs one search at a time on a Detour query of its own, because the state of a half-done search
 * lives in the query between calls. Add queues a request, Update takes the oldest, Begin places
 * its ends on the mesh, and Finish turns the polygons found into corners. The waiting line holds
 * weak pointers, so a caller cancels a request by letting go of it.
 */
#include "engine/nav/nav_path_queue.h"

#include <algorithm>

#include "engine/nav/nav_mesh_impl.h"

namespace dm::nav {

PathQueue::PathQueue(const dtNavMesh& mesh, const dtQueryFilter& filter, const NavMeshSettings& settings)
    : settings_(settings), filter_(filter), query_(dtAllocNavMeshQuery()) {
    // A query that fails to initialize is dropped; Update then does nothing.
    if (query_ && dtStatusFailed(query_->init(&mesh, settings.maxSearchNodes))) query_.reset();
    polys_.resize(size_t(settings.maxPathPolygons));
    corners_.resize(size_t(settings.maxPathPolygons + 2) * 3);
}

PathQueue::~PathQueue() = default;

std::shared_ptr<PathRequest> PathQueue::Add(Vector3 from, Vector3 to) {
    auto request = std::make_shared<PathRequest>(from, to);
    if (waiting_.size() >= compactAt_) Compact();
    waiting_.push_back(request);
    return request;
}

void PathQueue::Compact() {
    std::erase_if(waiting_, [](const std::weak_ptr<PathRequest>& r) { return r.expired(); });
    // Twice what is left: a compaction that scans n entries comes only after n / 2 more were added.
    compactAt_ = std::max<size_t>(64, waiting_.size() * 2);
}

size_t PathQueue::Pending() const {
    // A use count above 1 means someone besides the queue still holds the running request.
    size_t n = current_ && current_.use_count() > 1 ? 1 : 0;
    for (const auto& r : waiting_) n += !r.expired();
    return n;
}

std::shared_ptr<PathRequest> PathQueue::NextWaiting() {
    while (!waiting_.empty()) {
        std::shared_ptr<PathRequest> next = waiting_.front().lock();
        waiting_.pop_front();
        if (next) return next;
    }
    return nullptr;
}

// Keeps the snapped ends and the target polygon in members, since Finish may need them several
// Updates later.
bool PathQueue::Begin(PathRequest& request) {
    request.started_ = true;
    const dtPolyRef startRef = detail::Snap(*query_, filter_, settings_.queryExtents, request.from(), &currentStart_);
    currentEnd_ = detail::Snap(*query_, filter_, settings_.queryExtents, request.to(), &currentTarget_);
    if (!startRef || !currentEnd_ ||
        dtStatusFailed(query_->initSlicedFindPath(startRef, currentEnd_, detail::Dt(currentStart_),
                                                  detail::Dt(currentTarget_), &filter_))) {
        request.done_ = true;  // no path: as FindPath answers for an end off the mesh
        return false;
    }
    return true;
}

// The request counts as done even when the search failed; its path is then left as it was. A
// search that ended short of the target still gives corners, marked incomplete by
// StraightPathAlong.
void PathQueue::Finish(PathRequest& request, dtStatus status) {
    request.done_ = true;
    if (dtStatusFailed(status)) return;
    int count = 0;
    if (dtStatusFailed(query_->finalizeSlicedFindPath(polys_.data(), &count, int(polys_.size()))) || count == 0) return;
    request.path_ =
        detail::StraightPathAlong(*query_, currentStart_, currentTarget_, currentEnd_, polys_.data(), count, corners_);
}

void PathQueue::Update(int iterations) {
    if (!query_) return;
    int left = iterations;
    while (left > 0) {
        // A search nobody waits for any more is dropped, even half done.
        if (current_ && current_.use_count() == 1) current_.reset();
        if (!current_) {
            current_ = NextWaiting();
            if (!current_) return;
            // Starting costs one iteration, so a run of requests with ends off the mesh also uses
            // up the budget.
            --left;
            if (!Begin(*current_)) {
                current_.reset();
                continue;
            }
            // The started search stays in current_ and goes on in the next Update.
            if (left == 0) return;
        }
        int done = 0;
        const dtStatus status = query_->updateSlicedFindPath(left, &done);
        current_->iterations_ += done;
        // Counts at least 1 so that the loop always ends. With a budget of 100, a search that
        // takes 30 leaves 69 for the next request.
        left -= std::max(done, 1);
        if (dtStatusInProgress(status)) continue;
        Finish(*current_, status);
        current_.reset();
    }
}

}  // namespace dm::nav
