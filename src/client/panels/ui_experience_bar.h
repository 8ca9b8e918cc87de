#pragma once
// UIExperienceBar: progress through the current level, "Lv.<level> (<percent with two decimals>%)".
#include "client/panels/panel_frame.h"
#include "engine/ui/ui.h"

namespace dm {

class UIExperienceBar {
public:
    explicit UIExperienceBar(ui::Widget& parent);
    void Update(const PanelFrame& frame);

    ui::Bar& panel;
};

}  // namespace dm
