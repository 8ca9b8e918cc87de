// How slot upgrade data and other values are written into columns and read back.
#include <gtest/gtest.h>

#include <limits>

#include "content/item_records.h"
#include "server/database/database_values.h"

namespace dm {
namespace {

// Sets only the fields these tests vary. `runes` may be absent, or shorter than `upgrade`, so that
// both can be tried against the writer.
ItemSlot Upgraded(int32_t upgrade, std::optional<std::vector<int32_t>> runes) {
    ItemSlot slot;
    slot.amount = 1;
    slot.upgrade = upgrade;
    slot.upgradeIND = std::move(runes);
    return slot;
}

// The number of entries written follows `upgrade`, not the array's length: with 0 the filled array
// gives an empty text, and with 2 and no array at all the text is "0;0;".
TEST(UpgradeIndicesText, WritesTheFirstUpgradeEntriesEachFollowedByASemicolon) {
    const struct {
        int32_t upgrade;
        std::optional<std::vector<int32_t>> runes;
        const char* text;
    } cases[] = {
        {2, std::vector<int32_t>{3, 5, 0, 0, 0, 0, 0}, "3;5;"},
        {0, std::vector<int32_t>{3, 5, 0, 0, 0, 0, 0}, ""},
        {7, std::vector<int32_t>{1, 2, 3, 4, 5, 6, 12}, "1;2;3;4;5;6;12;"},
        {3, std::vector<int32_t>{4}, "4;0;0;"},  // entries the array lacks are written as 0
        {2, std::nullopt, "0;0;"},
    };
    for (const auto& c : cases) EXPECT_EQ(UpgradeIndicesText(Upgraded(c.upgrade, c.runes)), c.text) << c.text;
}

// The result has seven entries whatever `upgrade` or the text says. A bad entry keeps its place
// instead of shifting the rest: in "3;x;5;" the 5 still lands at index 2.
TEST(ReadUpgradeIndices, GivesSevenEntriesWithTheFirstUpgradeOnesFilled) {
    const struct {
        const char* text;
        int32_t upgrade;
        std::vector<int32_t> runes;
    } cases[] = {
        {"3;5;", 2, {3, 5, 0, 0, 0, 0, 0}},
        {"", 0, {0, 0, 0, 0, 0, 0, 0}},
        {"1;2;3;4;5;6;12;", 7, {1, 2, 3, 4, 5, 6, 12}},
        {"3;5;", 1, {3, 0, 0, 0, 0, 0, 0}},              // only `upgrade` entries are read
        {"3;", 3, {3, 0, 0, 0, 0, 0, 0}},                // too few entries
        {"3;x;5;", 3, {3, 0, 5, 0, 0, 0, 0}},            // an entry that is no number
        {"3;5", 2, {3, 0, 0, 0, 0, 0, 0}},               // the last entry lacks its ";"
        {"1;2;3;4;5;6;7;8;", 9, {1, 2, 3, 4, 5, 6, 7}},  // never more than seven
        {"4;", -1, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadUpgradeIndices(c.text, c.upgrade), c.runes) << c.text << " " << c.upgrade;
}

TEST(ReadUpgradeIndices, ReadsBackWhatWasWritten) {
    for (int32_t upgrade = 0; upgrade <= kMaxUpgrade; ++upgrade) {
        std::vector<int32_t> runes(kMaxUpgrade, 0);
        // Entries from `upgrade` on stay 0, since the text doesn't carry them and they come back
        // as 0. The values fall from 10, so a swapped order would show: upgrade 3 writes
        // "10;9;8;".
        for (int32_t k = 0; k < upgrade; ++k) runes[static_cast<size_t>(k)] = 10 - k;
        EXPECT_EQ(ReadUpgradeIndices(UpgradeIndicesText(Upgraded(upgrade, runes)), upgrade), runes) << upgrade;
    }
}

TEST(DatabaseValues, NarrowingSaturatesAndBlankMeansOnlyWhiteSpace) {
    EXPECT_EQ(NarrowToInt32(5), 5);
    // The low 32 bits of 2^40 are all zero, so plain truncation would give 0 here, not the limit.
    EXPECT_EQ(NarrowToInt32(int64_t{1} << 40), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(NarrowToInt32(-(int64_t{1} << 40)), std::numeric_limits<int32_t>::min());
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank(" \t\r\n"));
    EXPECT_FALSE(IsBlank(" a "));
}

TEST(DatabaseValues, DateTimeTextIsSqliteShapedUtc) {
    const std::string now = UtcNowText();
    // Asserted, not just expected, because the lines below index into the text. "YYYY-MM-DD
    // HH:MM:SS" has 19 characters.
    ASSERT_EQ(now.size(), 19u) << now;
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], ' ');
    EXPECT_EQ(now[13], ':');
}

}  // namespace
}  // namespace dm
