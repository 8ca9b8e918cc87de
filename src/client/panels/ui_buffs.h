#pragma once
// UIBuffs: the local player's active buffs, each with its image, tooltip and the time it has left.
#include "client/panels/buff_list.h"
#include "client/ui/hud_panel.h"

namespace dm {

class UIBuffs : public HudPanel {
public:
    explicit UIBuffs(ui::Widget& parent);

    ui::Widget& panel;
    BuffList buffs;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
