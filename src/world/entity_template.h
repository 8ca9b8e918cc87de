#pragma once
// Reading the authored values every entity template shares.
#include "world/entity.h"

namespace dm {

class FieldReader;

// Reads the shared entity fields ("level", "healthMax", "invincible", "health", ...) of a template.
void ReadEntityTemplateValues(FieldReader& reader, EntityTemplateValues& values);

}  // namespace dm
