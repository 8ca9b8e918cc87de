#pragma once
// The list of buff icons that UIBuffs shows for the local player and UITarget for its target: one entry
// per active buff with the buff's image and tooltip over a bar of its time left.
#include "engine/ui/ui.h"
#include "world/entity.h"

namespace dm {

class BuffList {
public:
    // Adds the row under `parent`.
    explicit BuffList(ui::Widget& parent, std::string name = "Buffs");
    // Balances the row to the entity's buffs and sets each entry at network time `now`.
    void Refresh(const Entity& entity, double now);

    // Entry i: an Image "Icon" (tooltip) and a Bar "Time" whose value is remaining / buff time.
    ui::Widget& row;
    ui::Image& Icon(size_t index) const;
    ui::Bar& Time(size_t index) const;

private:
    ui::Widget prototype_;
};

}  // namespace dm
