#include "content/value_limits.h"

#include <string>

#include "content/field_reader.h"
#include "content/text_format.h"

namespace dm {

namespace {

std::string AtLevel(int32_t level, const std::string& value) {
    return " (at level " + std::to_string(level) + " it is " + value + ")";
}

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
    CheckEnds(
        r, key, value, firstLevel, lastLevel, "must not be below 0", [](int32_t v) { return v >= 0; },
        [](int32_t v) { return std::to_string(v); });
}

void RequireNotNegative(FieldReader& r, const char* key, const LinearFloat& value, int32_t firstLevel,
                        int32_t lastLevel) {
    CheckEnds(
        r, key, value, firstLevel, lastLevel, "must not be below 0", [](float v) { return v >= 0; },
        [](float v) { return FormatFloat(v); });
}

void RequireFraction(FieldReader& r, const char* key, const LinearFloat& value, int32_t firstLevel, int32_t lastLevel) {
    CheckEnds(
        r, key, value, firstLevel, lastLevel, "must lie from 0 to 1 (a fraction: 0.05 is 5 %)",
        [](float v) { return v >= 0 && v <= 1; }, [](float v) { return FormatFloat(v); });
}

}  // namespace dm
