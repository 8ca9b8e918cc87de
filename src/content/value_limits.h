#pragma once
// Range checks of authored numbers, shared by the definition kinds. Each records a content error on the
// field when the value lies outside what the game can use; a field that failed to read keeps its default,
// which passes, so one mistake is told once.
#include <cstdint>

#include "content/scaled_values.h"

namespace dm {

class FieldReader;

void RequireAtLeast(FieldReader& r, const char* key, int64_t value, int64_t minimum);

// A scaled value is linear in the level, so its ends decide: checked at `firstLevel` and `lastLevel`. A whole
// number must also stay within the 32 bits the game holds it in.
void RequireNotNegative(FieldReader& r, const char* key, const LinearInt& value, int32_t firstLevel, int32_t lastLevel);
void RequireNotNegative(FieldReader& r, const char* key, const LinearFloat& value, int32_t firstLevel,
                        int32_t lastLevel);
// A chance: from 0 to 1 at every level from `firstLevel` to `lastLevel`.
void RequireFraction(FieldReader& r, const char* key, const LinearFloat& value, int32_t firstLevel, int32_t lastLevel);

}  // namespace dm
