/*
 * Tests authored numbers against a range and reports a breach through the FieldReader, naming the
 * rule and the value found. Scaled values are tested at the first level, then the last. The float
 * checks share CheckEnds, while the whole-number check does its own 64-bit arithmetic.
 */
#include "content/value_limits.h"

#include <limits>
#include <string>

#include "content/field_reader.h"
#include "content/text_format.h"

namespace dm {

namespace {

std::string AtLevel(int32_t level, const std::string& value) {
    return " (at level " + std::to_string(level) + " it is " + value + ")";
}

// `ok` decides whether a value passes and `show` turns it into text for the message. The return
// after the first failing end keeps one call to one message per field.
template <typename Scaled, typename Test, typename Show>
void CheckEnds(FieldReader& r, const char* key, const Scaled& value, int32_t firstLevel, int32_t lastLevel,
               const char* rule, Test ok, Show show) {
    for (int32_t level : {firstLevel, lastLevel}) {
        if (ok(value.Get(level))) continue;
        r.Fail(key, std::string(rule) + AtLevel(level, show(value.Get(level))));
        return;
    }
}

}  // namespace

void RequireAtLeast(FieldReader& r, const char* key, int64_t value, int64_t minimum) {
    if (value < minimum)
        r.Fail(key, "must be at least " + std::to_string(minimum) + ", found " + std::to_string(value));
}

void RequireNotNegative(FieldReader& r, const char* key, const LinearInt& value, int32_t firstLevel,
                        int32_t lastLevel) {
    // The game evaluates in 32 bits that wrap, so the authored line is followed in 64 bits: a value past
    // the top would come back as a negative or a small number the author never wrote.
    for (int32_t level : {firstLevel, lastLevel}) {
        // Each operand is widened before the arithmetic. Base 2000000000 with 100000000 per level
        // gives 2200000000 at level 3, above the 32-bit limit, where a wrapped result would be
        // -2094967296.
        const int64_t exact = int64_t{value.baseValue} + int64_t{value.bonusPerLevel} * (int64_t{level} - 1);
        const char* rule = exact < 0 ? "must not be below 0"
                           : exact > std::numeric_limits<int32_t>::max()
                               ? "must not be above 2147483647, the largest number the game holds"
                               : nullptr;
        if (!rule) continue;
        r.Fail(key, std::string(rule) + AtLevel(level, std::to_string(exact)));
        return;
    }
}

void RequireNotNegative(FieldReader& r, const char* key, const LinearFloat& value, int32_t firstLevel,
                        int32_t lastLevel) {
    // NaN fails as well, since `v >= 0` is false for it.
    CheckEnds(
        r, key, value, firstLevel, lastLevel, "must not be below 0", [](float v) { return v >= 0; },
        [](float v) { return FormatFloat(v); });
}

void RequireFraction(FieldReader& r, const char* key, const LinearFloat& value, int32_t firstLevel, int32_t lastLevel) {
    // Both bounds are allowed. Base 0.5 with 0.25 per level over levels 1 to 5 passes at level 1
    // but reaches 1.5 at level 5, and that end is reported.
    CheckEnds(
        r, key, value, firstLevel, lastLevel, "must lie from 0 to 1 (a fraction: 0.05 is 5 %)",
        [](float v) { return v >= 0 && v <= 1; }, [](float v) { return FormatFloat(v); });
}

}  // namespace dm
