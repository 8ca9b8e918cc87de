// The grid's cell table against a plain map, through many adds and erases: crowded cells that spill over,
// long probe runs, deletions from the middle of runs, and growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "engine/physics/cell_table.h"

namespace dm::physics {
namespace {

std::vector<uint32_t> Sorted(std::span<const uint32_t> items) {
    std::vector<uint32_t> v(items.begin(), items.end());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(CellTable, AgreesWithAPlainMapThroughAddsAndErases) {
    CellTable table;
    std::map<uint64_t, std::vector<uint32_t>> model;
    std::mt19937 rng(9);
    // Few distinct keys of a grid-like shape, so that cells get crowded (beyond what fits inline) and emptied.
    auto key = [&] { return (uint64_t(rng() % 20) << 32) | (rng() % 20); };
    for (int round = 0; round < 40000; ++round) {
        uint64_t k = key();
        std::vector<uint32_t>& items = model[k];
        bool add = items.empty() || rng() % 100 < (round < 20000 ? 60u : 40u);
        if (add) {
            uint32_t item = rng() % 100000;
            if (std::find(items.begin(), items.end(), item) != items.end()) continue;
            table.Add(k, item);
            items.push_back(item);
        } else {
            uint32_t item = items[rng() % items.size()];
            ASSERT_TRUE(table.Erase(k, item)) << "round " << round;
            items.erase(std::find(items.begin(), items.end(), item));
        }
        if (round % 997 == 0) {
            size_t cells = 0;
            for (auto& [k2, v] : model) {
                std::sort(v.begin(), v.end());
                ASSERT_EQ(Sorted(table.Items(k2)), v) << "round " << round;
                cells += !v.empty();
            }
            ASSERT_EQ(table.CellCount(), cells) << "round " << round;
        }
    }
    size_t largest = 0;
    for (auto& [k, v] : model) largest = std::max(largest, v.size());
    EXPECT_GT(largest, 13u) << "no cell ever spilled over";
}

TEST(CellTable, ErasingWhatIsNotThereChangesNothing) {
    CellTable table;
    table.Add(5, 1);
    EXPECT_FALSE(table.Erase(5, 2));
    EXPECT_FALSE(table.Erase(6, 1));
    EXPECT_EQ(Sorted(table.Items(5)), std::vector<uint32_t>{1});
    EXPECT_TRUE(table.Erase(5, 1));
    EXPECT_TRUE(table.Items(5).empty());
    EXPECT_EQ(table.CellCount(), 0u);
}

}  // namespace
}  // namespace dm::physics
