#include "client/panels/ui_latency.h"

#include <string>

#include "engine/core/rounding.h"

namespace dm {

UILatency::UILatency(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Text>("Latency"), Shown::Always), panel(Root<ui::Text>()) {
    panel.SetAnchor(ui::Anchor::TopRight);
    panel.position = {-8, 6};
    panel.size = {80, 20};
    panel.align = ui::TextAlign::Right;
    panel.backing = Color::Black().WithAlpha(0.65f);  // green on grass would not read
}

Color UILatency::ColorFor(double seconds) const {
    if (seconds <= goodThreshold) return goodColor;
    if (seconds <= okayThreshold) return okayColor;
    return badColor;
}

void UILatency::Refresh(const HudFrame& frame) {
    panel.text = std::to_string(RoundToLong(frame.latency * 1000)) + "ms";
    panel.color = ColorFor(frame.latency);
}

}  // namespace dm
