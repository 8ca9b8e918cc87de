#pragma once
// UIExperienceBar: progress through the current level, "Lv.<level> (<percent with two decimals>%)".
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIExperienceBar : public HudPanel {
public:
    explicit UIExperienceBar(ui::Widget& parent);

    ui::Bar& panel;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
