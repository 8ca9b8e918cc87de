#pragma once
// UILoot: the loot of the dead monster the local player selected. It opens when the player selects
// the corpse and stays open while the target is still that kind of corpse, still holds gold or items,
// and is within the player's interaction range. The gold button takes all of the gold; each item row
// takes its stack, and can only while the stack fits into the inventory.
#include <vector>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UILoot : public HudPanel {
public:
    explicit UILoot(ui::Widget& parent);
    // Opens the panel; the next Update closes it again unless the target is a corpse to loot.
    void Show() { panel.Show(); }

    // Whether `player`'s target is a dead monster with gold or items within its interaction range.
    static bool HasLootInRange(const Player& player);

    // Row i: its "Icon" slot and its "Take" button, for the corpse's inventory slot LootIndex(i).
    ui::Slot& ItemIcon(size_t row) const;
    ui::Button& TakeButton(size_t row) const;
    int32_t LootIndex(size_t row) const { return lootIndices_.at(row); }

    static constexpr float kRowHeight = 40;
    static constexpr float kSpacing = 4;

    ui::Panel& panel;
    ui::Widget& body;  // the gold button over the item rows
    ui::Button& goldButton;
    ui::Widget& items;

private:
    void Refresh(const HudFrame& frame) override;

    ui::Widget rowPrototype_;
    std::vector<int32_t> lootIndices_;
};

}  // namespace dm
