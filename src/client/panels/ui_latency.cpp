#include "client/panels/ui_latency.h"

#include <string>

#include "engine/core/rounding.h"

namespace dm {

namespace {
constexpr float kNarrowWidth = 80;
constexpr float kWideWidth = 160;  // room for the loss or "Reconnecting..."
}  // namespace

UILatency::UILatency(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Text>("Latency"), Shown::Always), panel(Root<ui::Text>()) {
    panel.SetAnchor(ui::Anchor::TopRight);
    panel.position = {-8, 6};
    panel.size = {kNarrowWidth, 20};
    panel.align = ui::TextAlign::Right;
    panel.backing = Color::Black().WithAlpha(0.65f);  // green on grass would not read
}

Color UILatency::ColorFor(double seconds, double loss) const {
    if (loss >= poorLoss) return badColor;
    if (seconds <= goodThreshold) return goodColor;
    if (seconds <= okayThreshold) return okayColor;
    return badColor;
}

void UILatency::Refresh(const HudFrame& frame) {
    if (frame.reconnecting) {
        panel.text = "Reconnecting...";
        panel.color = badColor;
        panel.size = {kWideWidth, 20};
        return;
    }
    panel.text = std::to_string(RoundToLong(frame.latency * 1000)) + "ms";
    const bool poor = frame.packetLoss >= poorLoss;
    if (poor) panel.text += ", " + std::to_string(RoundToLong(frame.packetLoss * 100)) + "% lost";
    panel.color = ColorFor(frame.latency, frame.packetLoss);
    panel.size = {poor ? kWideWidth : kNarrowWidth, 20};
}

}  // namespace dm
