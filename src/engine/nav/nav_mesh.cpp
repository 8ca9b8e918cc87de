// Queries on a built NavMesh.
#include "engine/nav/nav_mesh.h"

#include <cfloat>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh_impl.h"
#include "engine/nav/nav_path_queue.h"

namespace dm::nav {

namespace detail {

dtPolyRef Snap(const dtNavMeshQuery& query, const dtQueryFilter& filter, Vector3 extents, Vector3 point,
               Vector3* onMesh) {
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query.findNearestPoly(Dt(point), Dt(extents), &filter, &ref, nearest))) return 0;
    if (ref && onMesh) *onMesh = ToVector(nearest);
    return ref;
}

NavPath StraightPathAlong(const dtNavMeshQuery& query, Vector3 start, Vector3 end, dtPolyRef endRef,
                          const dtPolyRef* polys, int count, std::vector<float>& corners) {
    NavPath path;
    path.complete = polys[count - 1] == endRef;
    if (!path.complete) {
        // Walk as close to the target as the last reachable polygon allows.
        float closest[3];
        if (dtStatusSucceed(query.closestPointOnPoly(polys[count - 1], Dt(end), closest, nullptr)))
            end = ToVector(closest);
    }
    int cornerCount = 0;
    const int maxCorners = int(corners.size() / 3);
    const dtStatus status = query.findStraightPath(Dt(start), Dt(end), polys, count, corners.data(), nullptr, nullptr,
                                                   &cornerCount, maxCorners, 0);
    if (dtStatusFailed(status) || cornerCount == 0) return {};
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) path.complete = false;
    path.corners.reserve(size_t(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(ToVector(&corners[size_t(i) * 3]));
    return path;
}

}  // namespace detail

namespace {

using detail::Dt;
using detail::ToVector;

// The nearest point by straight-line distance among the polygons touched by the search box; Detour's own
// nearest-polygon search favours polygons below the point, which is right for snapping but not for "within
// this radius".
class NearestPointQuery final : public dtPolyQuery {
public:
    NearestPointQuery(const dtNavMeshQuery& query, Vector3 center) : query_(query), center_(center) {}
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], Dt(center_), closest, nullptr))) continue;
            Vector3 p = ToVector(closest);
            float d = (p - center_).SqrMagnitude();
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
    }
    float bestDistance = FLT_MAX;
    Vector3 best;

private:
    const dtNavMeshQuery& query_;
    Vector3 center_;
};

// Places a point on the mesh within the query extents; 0 when no polygon is close enough.
dtPolyRef Snap(const NavMesh::Impl& m, Vector3 point, Vector3* onMesh) {
    return detail::Snap(*m.query, m.filter, m.settings.queryExtents, point, onMesh);
}

// True when the straight segment from start to end stays on the mesh and arrives in the end polygon: then it
// is the shortest path, and one walk along the segment is much cheaper than a search, which must spread
// out to make sure no shorter way exists. Open terrain makes this the common case for clicks.
bool StraightLineReaches(const NavMesh::Impl& m, dtPolyRef startRef, Vector3 start, dtPolyRef endRef, Vector3 end) {
    dtRaycastHit hit{};
    hit.path = m.polys.data();
    hit.maxPath = int(m.polys.size());
    const dtStatus status = m.query->raycast(startRef, Dt(start), Dt(end), &m.filter, 0, &hit);
    return dtStatusSucceed(status) && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL) && hit.t == FLT_MAX &&
           hit.pathCount > 0 && hit.path[hit.pathCount - 1] == endRef;
}

}  // namespace

float NavPath::Length() const {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
    return length;
}

NavPath NavMesh::FindPath(Vector3 from, Vector3 to) const {
    const Impl& m = *impl_;
    NavPath path;
    Vector3 start, end;
    const dtPolyRef startRef = Snap(m, from, &start), endRef = Snap(m, to, &end);
    if (!startRef || !endRef) return path;

    if (StraightLineReaches(m, startRef, start, endRef, end)) {
        path.corners = {start, end};
        path.complete = true;
        return path;
    }

    int polyCount = 0;
    dtStatus status = m.query->findPath(startRef, endRef, Dt(start), Dt(end), &m.filter, m.polys.data(), &polyCount,
                                        int(m.polys.size()));
    if (dtStatusFailed(status) || polyCount == 0) return path;
    return detail::StraightPathAlong(*m.query, start, end, endRef, m.polys.data(), polyCount, m.corners);
}

std::optional<NavPath> NavMesh::FindStraightLinePath(Vector3 from, Vector3 to) const {
    const Impl& m = *impl_;
    Vector3 start, end;
    const dtPolyRef startRef = Snap(m, from, &start), endRef = Snap(m, to, &end);
    if (!startRef || !endRef || !StraightLineReaches(m, startRef, start, endRef, end)) return std::nullopt;
    NavPath path;
    path.corners = {start, end};
    path.complete = true;
    return path;
}

std::shared_ptr<PathRequest> NavMesh::RequestPath(Vector3 from, Vector3 to) const {
    return impl_->paths->Add(from, to);
}

void NavMesh::UpdatePathRequests() { impl_->paths->Update(impl_->iterationsPerFrame); }

size_t NavMesh::PendingPathRequests() const { return impl_->paths->Pending(); }

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float radius) const {
    if (!(radius >= 0)) return std::nullopt;
    const Impl& m = *impl_;
    // A zero radius still has to find the polygon under a point that lies exactly on the mesh.
    const float reach = std::max(radius, 1e-3f);
    NearestPointQuery nearest(*m.query, point);
    if (dtStatusFailed(m.query->queryPolygons(Dt(point), Dt({reach, reach, reach}), &m.filter, &nearest)))
        return std::nullopt;
    if (nearest.bestDistance > reach * reach) return std::nullopt;
    return nearest.best;
}

bool NavMesh::IsOnMesh(Vector3 point, float tolerance) const { return SamplePosition(point, tolerance).has_value(); }

bool NavMesh::Raycast(Vector3 from, Vector3 to) const {
    const Impl& m = *impl_;
    Vector3 start;
    const dtPolyRef startRef = Snap(m, from, &start);
    if (!startRef) return false;
    dtRaycastHit hit{};
    hit.path = m.polys.data();
    hit.maxPath = int(m.polys.size());
    const dtStatus status = m.query->raycast(startRef, Dt(start), Dt(to), &m.filter, 0, &hit);
    if (dtStatusFailed(status) || hit.t != FLT_MAX) return false;
    // Detour's ray works on the x-z plane; the end must also be on the mesh at its height (not a floor above).
    if (hit.pathCount > 0 && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        float height = 0;
        if (dtStatusSucceed(m.query->getPolyHeight(hit.path[hit.pathCount - 1], Dt(to), &height)))
            return std::fabs(height - to.y) <= m.settings.queryExtents.y;
    }
    return Snap(m, to, nullptr) != 0;
}

std::optional<Vector3> NavMesh::MoveAlongSurface(Vector3 from, Vector3 to) const {
    const Impl& m = *impl_;
    Vector3 start;
    const dtPolyRef startRef = Snap(m, from, &start);
    if (!startRef) return std::nullopt;
    float result[3];
    dtPolyRef visited[16];
    int visitedCount = 0;
    if (dtStatusFailed(
            m.query->moveAlongSurface(startRef, Dt(start), Dt(to), &m.filter, result, visited, &visitedCount, 16)) ||
        visitedCount == 0)
        return start;
    // The move works on the x-z plane; put the result back onto the surface.
    float height = 0;
    if (dtStatusSucceed(m.query->getPolyHeight(visited[visitedCount - 1], result, &height))) result[1] = height;
    return ToVector(result);
}

std::string NavMesh::SurfaceNameAt(Vector3 point) const {
    const Impl& m = *impl_;
    const dtPolyRef ref = Snap(m, point, nullptr);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!ref || dtStatusFailed(m.mesh->getTileAndPolyByRef(ref, &tile, &poly))) return {};
    const size_t area = poly->getArea();
    return area < m.areaNames.size() ? m.areaNames[area] : std::string();
}

Vector3 NavMesh::NearestValidDestination(Vector3 agentPosition, float agentSpeed, Vector3 point) const {
    NavPath direct = FindPath(agentPosition, point);
    if (direct.complete) return direct.corners.back();
    if (std::optional<Vector3> sampled = SamplePosition(point, agentSpeed * 2)) {
        NavPath toSample = FindPath(agentPosition, *sampled);
        if (toSample.complete) return toSample.corners.back();
    }
    return agentPosition;
}

int NavMesh::PathfindingIterationsPerFrame() const { return impl_->iterationsPerFrame; }

void NavMesh::SetPathfindingIterationsPerFrame(int iterations) {
    if (iterations < 1) {
        log::Warning("NavMeshPathfindingIterationsPerFrame: {} ignored, must be at least 1", iterations);
        return;
    }
    log::Info("NavMeshPathfindingIterationsPerFrame: {} => {}", impl_->iterationsPerFrame, iterations);
    impl_->iterationsPerFrame = iterations;
}

NavMesh::Impl::Impl() = default;
NavMesh::Impl::~Impl() = default;

const NavMeshSettings& NavMesh::settings() const { return impl_->settings; }
NavMeshStats NavMesh::stats() const { return impl_->stats; }

}  // namespace dm::nav
