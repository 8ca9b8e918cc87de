#pragma once
// ServerHarness: one world built from fixture content (and optionally a fixture navigation geometry),
// with a manual clock and a seeded random source, stepped frame by frame.
#include <memory>
#include <utility>

#include "content/content.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/world.h"
#include "world/game_world.h"

namespace dm::test {

class ServerHarness {
public:
    explicit ServerHarness(std::shared_ptr<Content> content = nullptr, GameWorld::Roles roles = {true, false},
                           uint64_t seed = 1)
        : random(seed), objects(clock, random), world(objects, roles) {
        if (content) SetCurrentContent(std::move(content));
    }
    ~ServerHarness() { objects.Clear(); }

    // Builds the navigation mesh; fails the test's expectations by returning false when it does not build.
    bool LoadNavigation(const nav::NavGeometry& geometry) {
        auto result = nav::NavMesh::Build(geometry);
        if (!result) return false;
        world.SetNavMesh(result.mesh);
        return true;
    }

    template <typename T, typename... Args>
    T& Spawn(Vector3 position, Args&&... args) {
        return static_cast<T&>(world.Spawn(std::make_unique<T>(std::forward<Args>(args)...), position));
    }

    // Advances the clock by `dt` and runs a frame, `frames` times.
    void Step(int frames = 1, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(dt);
            objects.Frame();
        }
    }
    // Runs frames of `dt` until `seconds` have passed.
    void StepFor(double seconds, double dt = 0.02) { Step(static_cast<int>(seconds / dt + 0.5), dt); }

    ManualClock clock;
    Random random;
    World objects;
    GameWorld world;
};

}  // namespace dm::test
