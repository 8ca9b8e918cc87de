#include "engine/core/id_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace dm {
namespace {

// Distinct addresses to store; the table never reads through them.
int things[4096];

// Every id of the reference must be found with its pointer, and a few ids it lacks must not be.
void ExpectSame(const IdTable<int>& table, const std::map<ObjectId, int*>& reference, ObjectId probeUpTo) {
    ASSERT_EQ(table.Size(), reference.size());
    for (ObjectId id = 1; id <= probeUpTo; ++id) {
        auto it = reference.find(id);
        ASSERT_EQ(table.Find(id), it == reference.end() ? nullptr : it->second) << "id " << id;
    }
}

TEST(IdTable, EmptyFindsNothingAndNoObjectIsNeverStored) {
    IdTable<int> table;
    EXPECT_EQ(table.Find(1), nullptr);
    EXPECT_EQ(table.Find(kNoObject), nullptr);
    table.Erase(1);
    table.Insert(kNoObject, &things[0]);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(kNoObject), nullptr);
}

TEST(IdTable, InsertingAnIdAgainReplacesItsObject) {
    IdTable<int> table;
    table.Insert(7, &things[0]);
    table.Insert(7, &things[1]);
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(table.Find(7), &things[1]);
}

// The ways ids arrive in a world: in order as objects are made, in blocks far apart (a client's own ids
// start at 2^31), and at random; every step is compared with a map, erasures included, so that moving
// entries back into freed slots (also across the end of the array) never loses one.
struct ChurnCase {
    const char* name;
    ObjectId (*idOf)(uint32_t i, std::mt19937& random);
};

class IdTableChurn : public ::testing::TestWithParam<ChurnCase> {};

TEST_P(IdTableChurn, AgreesWithAMapThroughInsertsAndErasures) {
    std::mt19937 random(5);
    IdTable<int> table;
    std::map<ObjectId, int*> reference;
    std::vector<ObjectId> ids;
    for (uint32_t i = 0; i < 3000; ++i) {
        ObjectId id = GetParam().idOf(i, random);
        if (id == kNoObject || reference.count(id)) continue;
        table.Insert(id, &things[i % 4096]);
        reference[id] = &things[i % 4096];
        ids.push_back(id);
        if (random() % 3 == 0) {  // erase one at random
            size_t k = random() % ids.size();
            table.Erase(ids[k]);
            reference.erase(ids[k]);
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    ASSERT_EQ(table.Size(), reference.size());
    for (const auto& [id, object] : reference) ASSERT_EQ(table.Find(id), object) << "id " << id;
    for (ObjectId id : ids) table.Erase(id);
    EXPECT_EQ(table.Size(), 0u);
    for (const auto& [id, object] : reference) EXPECT_EQ(table.Find(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdTableChurn,
    ::testing::Values(ChurnCase{"Sequential", [](uint32_t i, std::mt19937&) { return ObjectId{i + 1}; }},
                      ChurnCase{"TwoRanges",
                                [](uint32_t i, std::mt19937&) { return i % 2 ? ObjectId{i} : 0x80000000u + i; }},
                      ChurnCase{"Random", [](uint32_t, std::mt19937& r) { return static_cast<ObjectId>(r()); }},
                      // Multiples of 64 crowd few home slots of a small table.
                      ChurnCase{"Strided", [](uint32_t i, std::mt19937&) { return ObjectId{(i + 1) * 64}; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IdTable, ErasingFromTheMiddleOfARunKeepsTheRestReachable) {
    IdTable<int> table;
    std::map<ObjectId, int*> reference;
    for (ObjectId id = 1; id <= 40; ++id) {
        table.Insert(id, &things[id]);
        reference[id] = &things[id];
    }
    for (ObjectId id = 2; id <= 40; id += 3) {
        table.Erase(id);
        reference.erase(id);
        ExpectSame(table, reference, 45);
    }
}

}  // namespace
}  // namespace dm
