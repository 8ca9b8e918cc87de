#pragma once
// UICastBar: while the local player casts a skill that asks for a cast bar, the cast's progress, the
// skill's name and the seconds left with one decimal.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UICastBar : public HudPanel {
public:
    explicit UICastBar(ui::Widget& parent);

    ui::Widget& panel;
    ui::Bar& bar;
    ui::Text& skillName;
    ui::Text& remaining;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
