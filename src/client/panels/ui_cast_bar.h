#pragma once
// UICastBar: while the local player casts a skill that asks for a cast bar, the cast's progress, the
// skill's name and the seconds left with one decimal.
#include "client/panels/panel_frame.h"
#include "engine/ui/ui.h"

namespace dm {

class UICastBar {
public:
    explicit UICastBar(ui::Widget& parent);
    void Update(const PanelFrame& frame);

    ui::Widget& panel;
    ui::Bar& bar;
    ui::Text& skillName;
    ui::Text& remaining;
};

}  // namespace dm
