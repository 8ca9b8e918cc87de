#include "world/items/usable_item.h"

#include "content/field_reader.h"
#include "content/text_format.h"

namespace dm {

void UsableItem::Read(FieldReader& r) {
    ScriptableItem::Read(r);
    r.Read("minLevel", minLevel);
    r.Read("cooldownBuff", cooldownBuff);
}

std::string UsableItem::ToolTip() const {
    std::string tip = ScriptableItem::ToolTip();
    ReplaceAll(tip, "{MINLEVEL}", std::to_string(minLevel));
    return tip;
}

}  // namespace dm
