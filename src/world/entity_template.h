#pragma once
// Reading the authored values every entity template shares.
#include "world/entity.h"

namespace dm {

class FieldReader;

// Reads the shared entity fields ("level", "healthMax", "invincible", "health", ...) of a template.
void ReadEntityTemplateValues(FieldReader& reader, EntityTemplateValues& values);
// The limits of those values at the levels an entity of the template can have, from `firstLevel` to
// `lastLevel`: chances are fractions, maxima, speed and gold are not negative.
void CheckEntityTemplateValues(FieldReader& reader, const EntityTemplateValues& values, int32_t firstLevel,
                               int32_t lastLevel);

}  // namespace dm
