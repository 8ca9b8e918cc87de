#include "content/text_format.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

// Every part after the days starts with a blank, also when it is the first part.
TEST(PrettySeconds, DaysHoursMinutesAndSecondsWithTenths) {
    struct Case {
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0s"},
        {0.0004, "0s"},   // under half a millisecond is nothing
        {0.05, " 0.0s"},  // 50 ms: the tenths are 50 / 100 = 0
        {0.1, " 0.1s"},
        {0.999, " 0.9s"},  // tenths are cut, not rounded
        {1.5, " 1.5s"},
        {45, " 45s"},
        {60, " 1m"},
        {90, " 1m 30s"},
        {120.25, " 2m 0.2s"},  // milliseconds show the seconds even when they are 0
        {3600, " 1h"},
        {3661.25, " 1h 1m 1.2s"},
        {7200.1, " 2h 0.1s"},
        {86400, "1d"},
        {2 * 86400 + 3 * 3600, "2d 3h"},
        {90061.5, "1d 1h 1m 1.5s"},
        {10 * 86400 + 59, "10d 59s"},
        {59.9996, " 1m"},  // the nearest millisecond is 60.000 s
        {3599.9999, " 1h"},
        {1.0004, " 1s"},
        {1.0006, " 1.0s"},                     // 1.001 s
        {static_cast<double>(0.1f), " 0.1s"},  // cast times come in as floats
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        EXPECT_EQ(PrettySeconds(c.seconds), c.expected);
    }
}

TEST(ReplaceAll, ReplacesEveryOccurrenceAndNeverItsOwnOutput) {
    struct Case {
        std::string text, token, value, expected;
    };
    const Case cases[] = {
        {"{A} and {A}", "{A}", "x", "x and x"},
        {"{A}{A}", "{A}", "{A}{A}", "{A}{A}{A}{A}"},  // a value containing the token is not expanded again
        {"no token", "{A}", "x", "no token"},
        {"{A}", "{A}", "", ""},
        {"{A}", "", "x", "{A}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.token);
        std::string text = c.text;
        ReplaceAll(text, c.token, c.value);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(FormatFloat, ShortestTextThatReadsBack) {
    EXPECT_EQ(FormatFloat(2.5f), "2.5");
    EXPECT_EQ(FormatFloat(10.0f), "10");
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(2.75f), "2.75");
    EXPECT_EQ(FormatFloat(-3.0f), "-3");
}

}  // namespace
}  // namespace dm
