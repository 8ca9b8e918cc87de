/*
 * Loads an upgrade material's fields after the common item ones; a negative chance passes, NaN or
 * infinity fails.
 */
#include "world/items/upgrade_item.h"

#include <cmath>

#include "content/field_reader.h"

namespace dm {

void TovUpgradeItem::Read(FieldReader& r) {
    ScriptableItem::Read(r);
    r.Read("GemType", GemType);
    r.Read("GemChanceIncrease", GemChanceIncrease);
    if (!std::isfinite(GemChanceIncrease)) r.Fail("GemChanceIncrease", "must be a number");
}

}  // namespace dm
