// The interest grid and the proximity checker: cells, who observes what, hiding, and connections leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "movement_test_kinds.h"
#include "server/replication/interest_checker.h"
#include "server/replication/interest_grid.h"
#include "support/server_harness.h"
#include "world/player/player.h"

namespace dm {
namespace {

using net::ConnectionId;

// Checks which connections get to see an entity, starting with the cell container and the
// projection of positions onto cells, then the checker built on both. A connection is placed by
// position, the position becomes a cell, and an entity is observed from its own cell and the ones
// touching it. Most interest tests place connections by hand, while the later fixture lets the
// checker read its players from a world. Observer lists pass through this sort, so expected lists
// are written in ascending order.
std::vector<ConnectionId> Sorted(std::vector<ConnectionId> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// ---- Grid2D ----

TEST(Grid2DTest, AddRemoveGetKeepOnlyOccupiedCells) {
    Grid2D<int> grid;
    grid.Add({0, 0}, 1);
    grid.Add({0, 0}, 2);
    grid.Add({0, 0}, 2);  // a set: a second add changes nothing
    grid.Add({5, -3}, 3);
    EXPECT_EQ(grid.Get({0, 0}).size(), 2u);
    EXPECT_EQ(grid.CellCount(), 2u);
    grid.Remove({0, 0}, 1);
    grid.Remove({0, 0}, 99);  // not there
    grid.Remove({7, 7}, 1);   // no such cell
    EXPECT_EQ(grid.Get({0, 0}), (Grid2D<int>::Set{2}));
    // Value 2 was the last one in this cell, so the cell goes too and only {5, -3} still counts.
    grid.Remove({0, 0}, 2);
    EXPECT_EQ(grid.CellCount(), 1u) << "an emptied cell is deleted";
    EXPECT_TRUE(grid.Get({0, 0}).empty());
    // Asking for a cell that was never filled gives an empty set, so callers need no existence
    // check first.
    EXPECT_TRUE(grid.Get({100, 100}).empty());
}

TEST(Grid2DTest, NeighboursAreTheNineCellsAroundAndNoMore) {
    Grid2D<int> grid;
    int value = 0;
    // A 5 x 5 block around (10, 10): the inner 3 x 3 are wanted, the ring around them is not.
    for (int y = 8; y <= 12; ++y)
        for (int x = 8; x <= 12; ++x) grid.Add({x, y}, value++);
    Grid2D<int>::Set result{-1};  // stale content must go
    grid.GetWithNeighbours({10, 10}, result);
    Grid2D<int>::Set expected;
    // Values were handed out row by row from (8, 8), so cell (x, y) holds (y - 8) * 5 + (x - 8).
    // The wanted ones are 6, 7, 8, 11, 12, 13, 16, 17 and 18; the -1 put in beforehand must be
    // missing.
    for (int y = 9; y <= 11; ++y)
        for (int x = 9; x <= 11; ++x) expected.insert((y - 8) * 5 + (x - 8));
    EXPECT_EQ(result, expected);
}

TEST(Grid2DTest, NeighbourOffsetsInTheirOrder) {
    // The cell itself is part of the list, in fifth place, so a walk over the offsets needs no
    // extra lookup for the centre.
    const std::vector<GridCell> expected{{0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {0, -1}, {-1, -1}, {1, -1}};
    // With both end iterators given, a list of another length fails as well, not just one in
    // another order.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Grid2D<int>::kNeighbourOffsets.begin(),
                           Grid2D<int>::kNeighbourOffsets.end()));
}

// ---- the projection ----

TEST(ProjectToGridTest, CellsOfAThirdOfTheRange) {
    struct Case {
        int32_t visRange;
        int32_t resolution;
    };
    // The division by three drops the remainder: 100 / 3 gives 33. A range of 2 would give 0,
    // which is raised to 1 because a position cannot be divided by a cell size of zero.
    for (Case c : {Case{100, 33}, Case{99, 33}, Case{30, 10}, Case{3, 1}, Case{2, 1}}) {
        NetworkProximityGridChecker checker({.visRange = c.visRange});
        EXPECT_EQ(checker.resolution(), c.resolution) << "range " << c.visRange;
    }
}

TEST(ProjectToGridTest, RoundsToNearestWithHalvesToEven) {
    struct Case {
        const char* name;
        Vector3 position;
        GridCell cell;
    };
    // With cells of 33 units, 16.5 / 33 is 0.5, 49.5 / 33 is 1.5 and 82.5 / 33 is 2.5, the exact
    // halves where rounding away from zero would give 1, 2 and 3. The last row is -40 / 33 =
    // -1.21, hence -1.
    const Case cases[] = {
        {"half of a cell rounds down to even 0", {16.5f, 0, 0}, {0, 0}},
        {"one and a half rounds up to even 2", {49.5f, 0, 0}, {2, 0}},
        {"two and a half rounds down to even 2", {82.5f, 0, 0}, {2, 0}},
        {"minus a half rounds to 0", {-16.5f, 0, 0}, {0, 0}},
        {"minus one and a half rounds to -2", {-49.5f, 0, 0}, {-2, 0}},
        {"just under a half stays in 0", {16, 0, 0}, {0, 0}},
        {"just over a half goes to 1", {17, 0, 0}, {1, 0}},
        {"x = 20 is cell 1", {20, 0, 0}, {1, 0}},
        {"x = 50 is cell 2", {50, 0, 0}, {2, 0}},
        {"z is the second axis, y is ignored", {0, 500, -40}, {0, -1}},
    };
    NetworkProximityGridChecker checker;
    for (const Case& c : cases) EXPECT_EQ(checker.ProjectToGrid(c.position), c.cell) << c.name;
}

TEST(ProjectToGridTest, UprightPlaneUsesXAndY) {
    // Here 33 / 33 gives 1 and 66 / 33 gives 2, while the z of 500 must leave no trace in the
    // cell.
    NetworkProximityGridChecker checker({.checkMethod = GridPlane::XY});
    EXPECT_EQ(checker.ProjectToGrid({33, 66, 500}), (GridCell{1, 2}));
}

// ---- who observes what ----

class InterestTest : public ::testing::Test {
protected:
    test::PlainEntity& Make(Vector3 position) { return h.Spawn<test::PlainEntity>(position); }
    // Runs a full rebuild for one object. The seeded 999 would turn up in every comparison if the
    // collector appended to the list instead of replacing it.
    std::vector<ConnectionId> Observers(const WorldObject& object) {
        std::vector<ConnectionId> out{999};  // stale content must go
        checker.CollectObservers(object, {}, out);
        return Sorted(out);
    }

    test::ServerHarness h;
    NetworkProximityGridChecker checker;
};

// Cells decide here, not the exact distance: 50 / 33 rounds to 2, 20 / 33 to 1 and 16 / 33 to 0.
// Four units of difference between the two players therefore change the answer.
TEST_F(InterestTest, MonsterAtFiftySeenFromTwentyButNotFromSixteen) {
    auto& monster = Make({50, 0, 0});
    checker.Place(1, {20, 0, 0});  // cell 1, next to the monster's cell 2
    checker.Place(2, {16, 0, 0});  // cell 0, two cells away
    EXPECT_EQ(Observers(monster), (std::vector<ConnectionId>{1}));
    // This form takes a bare position and needs no placed connection, yet it must give the same
    // answer as the rebuild above.
    EXPECT_TRUE(checker.OnCheckObserver(monster, {20, 0, 0}));
    EXPECT_FALSE(checker.OnCheckObserver(monster, {16, 0, 0}));
}

TEST_F(InterestTest, NewObserverTestAcceptsTheCellAndItsEightNeighboursOnly) {
    auto& object = Make({0, 0, 0});
    // Steps of 33 units hit the cell centres, so the loop covers a block of 25 cells, of which the
    // inner nine are accepted.
    for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx) {
            const bool near = std::abs(dx) <= 1 && std::abs(dz) <= 1;
            EXPECT_EQ(checker.OnCheckObserver(object, {33.0f * dx, 0, 33.0f * dz}), near) << dx << ", " << dz;
        }
}

TEST_F(InterestTest, RebuildAndNewObserverTestAgreeOverARow) {
    auto& object = Make({0, 0, 0});
    // One connection per position along x, in steps smaller than a cell.
    std::vector<ConnectionId> expected;
    // The row runs from x = -100 to 95, with z = 10 staying in row 0. Cells -1 to 1 reach to 49.5
    // on either side, so x from -45 to 45 is accepted, which is ids 12 to 30.
    for (int i = 0; i < 40; ++i) {
        const Vector3 at{-100.0f + 5.0f * i, 0, 10};
        checker.Place(static_cast<ConnectionId>(i + 1), at);
        if (checker.OnCheckObserver(object, at)) expected.push_back(static_cast<ConnectionId>(i + 1));
    }
    // Without this, two empty lists would agree and the comparison below would prove nothing.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Observers(object), expected);
    // The one-connection question a newcomer is asked agrees with both, and knows no unplaced connection.
    for (int i = 0; i < 40; ++i) {
        const auto id = static_cast<ConnectionId>(i + 1);
        EXPECT_EQ(checker.Observes(object, id), std::find(expected.begin(), expected.end(), id) != expected.end())
            << i;
    }
    // No value means the connection has no cell yet, which differs from false, the answer for a
    // placed connection that is out of view.
    EXPECT_EQ(checker.Observes(object, 99), std::nullopt);
    object.Hide();
    // The connection is still placed, so hiding turns its answer into false and not into the
    // missing value.
    EXPECT_EQ(checker.Observes(object, expected.front()), false);
}

TEST_F(InterestTest, ConnectionsMoveBetweenCellsAsTheirPlayersWalk) {
    auto& monster = Make({0, 0, 0});
    checker.Place(7, {0, 0, 0});
    EXPECT_EQ(checker.CellOf(7), (GridCell{0, 0}));
    checker.Place(7, {10, 0, 0});  // same cell: nothing moves
    EXPECT_EQ(checker.grid().CellCount(), 1u);
    checker.Place(7, {70, 0, 0});  // cell 2: out of the monster's view
    EXPECT_EQ(checker.CellOf(7), (GridCell{2, 0}));
    EXPECT_TRUE(checker.grid().Get({0, 0}).empty()) << "the connection left its old cell";
    EXPECT_TRUE(Observers(monster).empty());
    // -30 / 33 rounds to -1 and 20 / 33 to 1, so the connection returns through the diagonal
    // neighbour (-1, 1).
    checker.Place(7, {-30, 0, 20});
    EXPECT_EQ(Observers(monster), (std::vector<ConnectionId>{7}));
}

TEST_F(InterestTest, HiddenEntityHasNoObserversEvenNextToAPlayer) {
    auto& monster = Make({5, 0, 5});
    checker.Place(1, {5, 0, 5});
    checker.Place(2, {30, 0, 0});
    monster.Hide();
    EXPECT_TRUE(Observers(monster).empty());
    EXPECT_FALSE(checker.OnCheckObserver(monster, {5, 0, 5}));
    // Neither connection is placed again: hiding leaves the grid alone, so showing the monster is
    // enough to bring both back.
    monster.Show();
    EXPECT_EQ(Observers(monster), (std::vector<ConnectionId>{1, 2}));
}

TEST_F(InterestTest, RebuildIntervalIsTheVisibilityInterval) {
    NetworkProximityGridChecker slow({.visUpdateInterval = 2.5});
    EXPECT_EQ(slow.RebuildInterval(), 2.5);
    EXPECT_EQ(checker.RebuildInterval(), 1.0);
}

TEST_F(InterestTest, RemovedConnectionLeavesTheGrid) {
    auto& monster = Make({0, 0, 0});
    checker.Place(3, {0, 0, 0});
    EXPECT_EQ(Observers(monster), (std::vector<ConnectionId>{3}));
    checker.Remove(3);
    checker.Remove(3);  // twice is harmless
    EXPECT_EQ(checker.CellOf(3), NetworkProximityGridChecker::kNoCell);
    // The connection was alone in its cell, so its removal must delete the cell as well.
    EXPECT_EQ(checker.grid().CellCount(), 0u);
    EXPECT_TRUE(Observers(monster).empty());
    // Back in the world, it enters again at its first placement.
    checker.Place(3, {0, 0, 0});
    EXPECT_EQ(Observers(monster), (std::vector<ConnectionId>{3}));
}

TEST_F(InterestTest, HostRendersOnlyWhatItsPlayerObserves) {
    auto& near = Make({10, 0, 0});
    auto& far = Make({200, 0, 0});
    checker.SetLocalClient(1);
    checker.Place(1, {0, 0, 0});
    // Called for its side effect: collecting the observers also records whether the host's own
    // connection is among them. The returned list is not needed.
    Observers(near);
    Observers(far);
    EXPECT_TRUE(checker.IsRenderedOnHost(near.id()));
    EXPECT_FALSE(checker.IsRenderedOnHost(far.id()));
    // The host's player walks over: the far object is drawn again at its next rebuild.
    checker.Place(1, {200, 0, 0});
    Observers(near);
    Observers(far);
    EXPECT_FALSE(checker.IsRenderedOnHost(near.id()));
    EXPECT_TRUE(checker.IsRenderedOnHost(far.id()));
}

}  // namespace
}  // namespace dm

namespace dm {
namespace {

// ---- the grid follows the online players ----

class InterestPlayersTest : public ::testing::Test {
protected:
    Player& SpawnPlayer(const std::string& name, Vector3 at, ConnectionId connection) {
        auto p = std::make_unique<Player>();
        p->SetName(name);
        // The world takes over the player here, so the reference it returns is kept from now on.
        // The id for the owner table is read from that spawned object.
        auto& added = static_cast<Player&>(h.world.Spawn(std::move(p), at));
        owners[added.id()] = connection;
        h.Step();
        return added;
    }
    // Looks up the connection of each player the checker asks about. A player without an entry
    // gets kNoConnection and stays out of the grid.
    void UpdateGrid() {
        checker.Update(h.world, [this](ObjectId id) {
            auto it = owners.find(id);
            return it == owners.end() ? net::kNoConnection : it->second;
        });
    }

    test::ServerHarness h;
    NetworkProximityGridChecker checker;
    std::map<ObjectId, ConnectionId> owners;
};

TEST_F(InterestPlayersTest, PlayersEnterTheirCellsAndFollowTheirWalk) {
    Player& ayla = SpawnPlayer("Ayla", {0, 0, 0}, 4);
    SpawnPlayer("Bran", {100, 0, 0}, 5);
    auto ownerless = std::make_unique<Player>();
    ownerless->SetName("Nobody");
    h.world.Spawn(std::move(ownerless), {0, 0, 0});  // no connection: never in the grid
    h.Step();
    UpdateGrid();
    EXPECT_EQ(checker.CellOf(4), (GridCell{0, 0}));
    EXPECT_EQ(checker.CellOf(5), (GridCell{3, 0}));
    // Ayla and the ownerless player both stand in this cell, so a size of 1 shows that only the
    // one with a connection was entered.
    EXPECT_EQ(checker.grid().Get({0, 0}).size(), 1u);
    ayla.Warp({-70, 0, 0});
    UpdateGrid();
    EXPECT_EQ(checker.CellOf(4), (GridCell{-2, 0}));
    EXPECT_TRUE(checker.grid().Get({0, 0}).empty());
}

// The owner table keeps its entry for connection 4 throughout, so the connection can only leave
// the grid because its player is gone from the world.
TEST_F(InterestPlayersTest, DisconnectedPlayerLeavesTheGridWhenItsObjectIsDestroyed) {
    Player& ayla = SpawnPlayer("Ayla", {0, 0, 0}, 4);
    SpawnPlayer("Bran", {10, 0, 0}, 5);
    UpdateGrid();
    // Both players must share the cell first (10 / 33 rounds to 0), or the single id left at the
    // end would say nothing about a removal.
    ASSERT_EQ(checker.grid().Get({0, 0}).size(), 2u);
    // After the logout delay the server destroys the player of the closed connection.
    h.objects.Destroy(ayla.id());
    h.Step();
    UpdateGrid();
    EXPECT_EQ(checker.CellOf(4), NetworkProximityGridChecker::kNoCell);
    EXPECT_EQ(checker.grid().Get({0, 0}), (Grid2D<ConnectionId>::Set{5}));
}

}  // namespace
}  // namespace dm
