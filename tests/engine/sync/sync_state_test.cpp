/*
 * Checks how changed values are recorded for sending and how the other side applies them. A
 * SyncVar compares on assignment and sets its bit in the SyncState it was given, which several
 * variables can share. A SyncList instead queues each operation, and replaying that queue in order
 * on another list must give the same items.
 */
#include "engine/sync/sync_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dm {
namespace {

// Two variables share one state, on bits 7 and 0, so the mask goes from 0 to 128 and then 129.
TEST(SyncVar, MarksItsBitOnlyWhenTheValueChanges) {
    SyncState state;
    SyncVar<int64_t> gold{state, 7, 100};
    SyncVar<std::string> name{state, 0, "IDLE"};

    gold = 100;  // unchanged: nothing to send
    name = "IDLE";
    EXPECT_EQ(state.DirtyMask(), 0u);

    gold = 90;
    EXPECT_EQ(state.DirtyMask(), uint64_t{1} << 7);
    name = "CASTING";
    EXPECT_EQ(state.DirtyMask(), (uint64_t{1} << 7) | 1u);

    state.ClearDirty();
    gold.Assign(5);  // a client's assignment marks nothing
    EXPECT_EQ(state.DirtyMask(), 0u);
    EXPECT_EQ(gold.get(), 5);
}

TEST(SyncVar, UsesBitsAboveThirtyTwo) {
    SyncState state;
    SyncVar<bool> flag{state, 40, false};
    flag = true;
    EXPECT_TRUE(state.IsDirty(40));
    // A shift done in 32 bits would typically wrap 40 round to 8, so bit 8 has to stay clear.
    EXPECT_FALSE(state.IsDirty(8));
}

TEST(SyncVar, ComparesValuesWithArraysByContent) {
    SyncState state;
    SyncVar<std::optional<std::vector<int32_t>>> runes{state, 3, std::nullopt};
    runes = std::optional<std::vector<int32_t>>(std::vector<int32_t>{});  // none -> empty is a change
    EXPECT_TRUE(state.IsDirty(3));
    state.ClearDirty();
    runes = std::optional<std::vector<int32_t>>(std::vector<int32_t>{});
    EXPECT_EQ(state.DirtyMask(), 0u);
}

TEST(SyncList, ReplayingTheQueuedChangesRebuildsTheList) {
    SyncList<int> server;
    server.Add(1);
    server.Add(2);
    server.Insert(0, 7);  // 7 1 2
    server.Set(2, 9);     // 7 1 9
    server.RemoveAt(1);   // 7 9
    server.Set(0, 7);     // unchanged value: still queued, a write back replicates
    ASSERT_EQ(server.PendingChanges().size(), 6u);

    SyncList<int> client;
    for (const auto& change : server.PendingChanges()) ASSERT_TRUE(client.Apply(change));
    EXPECT_EQ(client.Items(), server.Items());
    EXPECT_EQ(client.Items(), (std::vector<int>{7, 9}));
}

// Clear makes the two queued adds pointless, so four operations leave two changes. The Clear
// itself must stay queued, or the observer would keep its 5, 6 and 7.
TEST(SyncList, ClearDropsEarlierChangesAndKeepsLaterOnes) {
    SyncList<int> server;
    server.Add(1);
    server.Add(2);
    server.Clear();
    server.Add(3);
    ASSERT_EQ(server.PendingChanges().size(), 2u);
    EXPECT_EQ(server.PendingChanges()[0].op, ListOp::Clear);

    SyncList<int> client;
    client.AssignAll({5, 6, 7});  // whatever the observer held before
    for (const auto& change : server.PendingChanges()) client.Apply(change);
    EXPECT_EQ(client.Items(), (std::vector<int>{3}));
}

// With one item, Set and RemoveAt accept only index 0, while Insert also accepts 1, the end. A
// refused change leaves the list untouched.
TEST(SyncList, RefusesChangesThatDoNotFit) {
    SyncList<int> client;
    client.AssignAll({1});
    struct Case {
        ListOp op;
        int32_t index;
    } cases[] = {{ListOp::Set, 1}, {ListOp::Set, -1}, {ListOp::RemoveAt, 1}, {ListOp::Insert, 2}, {ListOp::Insert, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        EXPECT_FALSE(client.Apply({c.op, c.index, 0}));
        EXPECT_EQ(client.Items(), (std::vector<int>{1}));
    }
    EXPECT_TRUE(client.Apply({ListOp::Insert, 1, 4}));  // at the end is fine
}

// Turning tracking off affects the queue alone; the item is still added.
TEST(SyncList, WithoutTrackingKeepsNoChanges) {
    SyncList<int> list;
    list.SetTracking(false);
    list.Add(1);
    EXPECT_FALSE(list.HasPendingChanges());
    EXPECT_EQ(list.Count(), 1);
}

}  // namespace
}  // namespace dm
