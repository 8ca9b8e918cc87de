// When the server asks who observes what: each object's observers are rebuilt at the policy's interval,
// the objects spread over it so that no frame rebuilds them all, and a connection entering the world is
// asked about by every object instead of every object's observers being collected again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "replication_fixture.h"

namespace dm::test {
namespace {

// Everyone observes everything; it counts what the replication layer asks.
class CountingPolicy final : public ObserverPolicy {
public:
    explicit CountingPolicy(double interval) : interval_(interval) {}
    void CollectObservers(const WorldObject& object, std::span<const net::ConnectionId> inWorld,
                          std::vector<net::ConnectionId>& out) override {
        ++collected[object.id()];
        ++collectedNow;
        out.assign(inWorld.begin(), inWorld.end());
    }
    std::optional<bool> Observes(const WorldObject& object, net::ConnectionId) override {
        ++asked[object.id()];
        return true;
    }
    double RebuildInterval() const override { return interval_; }

    std::map<ObjectId, int> collected, asked;
    int collectedNow = 0;

private:
    double interval_;
};

TEST(ObserverSchedule, RebuildsAreSpreadOverTheIntervalAndNoObjectWaitsLonger) {
    CountingPolicy policy(1.0);  // outlives the server, which tells it of the objects it destroys
    ServerSide server;
    server.replication.SetObserverPolicy(&policy);
    std::vector<ObjectId> ids;
    for (int i = 0; i < 128; ++i) ids.push_back(server.Make(kCreature, {float(i), 0, 0}).id());
    constexpr double kFrame = 1.0 / 64;  // exact in binary: 64 frames are one interval to the bit
    server.Frame(kFrame);
    for (ObjectId id : ids) ASSERT_EQ(policy.collected[id], 1) << "a new object is asked at once";

    policy.collected.clear();
    int most = 0;
    for (int frame = 0; frame < 64; ++frame) {
        policy.collectedNow = 0;
        server.Frame(kFrame);
        most = std::max(most, policy.collectedNow);
    }
    // In one interval each object was asked again exactly once, and never all of them in one frame.
    for (ObjectId id : ids) EXPECT_EQ(policy.collected[id], 1) << id;
    EXPECT_LE(most, 16) << "128 objects over 64 frames are 2 a frame on average";
}

TEST(ObserverSchedule, ANewcomerIsAskedAboutByEachObjectAndSeesThemAll) {
    CountingPolicy policy(100.0);  // no rebuild falls due while the client joins, but by chance
    ServerSide server;
    server.replication.SetObserverPolicy(&policy);
    std::vector<ObjectId> ids;
    for (int i = 0; i < 50; ++i) ids.push_back(server.Make(kCreature, {float(i), 0, 0}).id());
    server.Frame();
    policy.collected.clear();

    ClientSide client;
    ASSERT_TRUE(JoinLocally(server, client, 1));
    ASSERT_TRUE(PumpUntil(server, {&client}, [&] {
        return std::all_of(ids.begin(), ids.end(), [&](ObjectId id) { return client.Copy(id) != nullptr; });
    }));
    int collectedAgain = 0;
    for (ObjectId id : ids) {
        collectedAgain += policy.collected[id];
        EXPECT_GE(policy.asked[id] + policy.collected[id], 1) << id;
    }
    EXPECT_LT(collectedAgain, 5) << "the newcomer made every object collect its observers again";
}

}  // namespace
}  // namespace dm::test
