#pragma once
// UIBuffs: the local player's active buffs, each with its image, tooltip and the time it has left.
#include "client/panels/buff_list.h"
#include "client/panels/panel_frame.h"

namespace dm {

class UIBuffs {
public:
    explicit UIBuffs(ui::Widget& parent);
    void Update(const PanelFrame& frame);

    ui::Widget& panel;
    BuffList buffs;
};

}  // namespace dm
