/*
 * Loads the fields shared by all items, checks their limits and fills the tooltip template. A
 * derived kind can extend both steps by calling these base versions and then handling its own keys
 * and tokens.
 */
#include "content/scriptable_item.h"

#include <algorithm>

#include "content/field_reader.h"
#include "content/icon_color.h"
#include "content/text_format.h"
#include "content/value_limits.h"

namespace dm {

const Registry<ScriptableItem>* ScriptableItem::dict() { return CurrentContent().Get<ScriptableItem>(); }

void ScriptableItem::Read(FieldReader& r) {
    r.Read("Group", Group);
    r.Read("subGroup", subGroup);
    r.Read("maxStack", maxStack);
    r.Read("buyPrice", buyPrice);
    r.Read("sellPrice", sellPrice);
    r.Read("itemMallPrice", itemMallPrice);
    r.Read("sellable", sellable);
    r.Read("tradable", tradable);
    r.Read("destroyable", destroyable);
    r.Read("toolTip", toolTip);
    r.Read("image", image);
    ReadIconColor(r, iconColor);
    // A stack of none could never be held; a negative price pays the buyer.
    RequireAtLeast(r, "maxStack", maxStack, 1);
    RequireAtLeast(r, "buyPrice", buyPrice, 0);
    RequireAtLeast(r, "sellPrice", sellPrice, 0);
    RequireAtLeast(r, "itemMallPrice", itemMallPrice, 0);
    // Caps the selling price without a message, so buying and selling back cannot make gold: buy
    // 50 and sell 80 loads as 50. An item that leaves out buyPrice ends with a sellPrice of 0.
    sellPrice = std::min(sellPrice, buyPrice);
}

std::string ScriptableItem::ToolTip() const {
    // Works on a copy, so the template keeps its tokens for the next call.
    std::string tip = toolTip;
    ReplaceAll(tip, "{NAME}", DisplayName());
    ReplaceAll(tip, "{DESTROYABLE}", YesNo(destroyable));
    ReplaceAll(tip, "{SELLABLE}", YesNo(sellable));
    ReplaceAll(tip, "{TRADABLE}", YesNo(tradable));
    ReplaceAll(tip, "{BUYPRICE}", std::to_string(buyPrice));
    ReplaceAll(tip, "{SELLPRICE}", std::to_string(sellPrice));
    return tip;
}

}  // namespace dm
