#include "client/panels/ui_latency.h"

#include <string>

#include "client/panels/panel_text.h"
#include "engine/core/rounding.h"

namespace dm {

UILatency::UILatency(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Text>("Latency"), Shown::Always),
      panel(Root<ui::Text>()),
      frameTime(parent.Add<ui::Text>("FrameTime")) {
    panel.SetAnchor(ui::Anchor::TopRight);
    panel.position = {-8, 6};
    panel.size = {80, 20};
    panel.align = ui::TextAlign::Right;
    panel.backing = Color::Black().WithAlpha(0.65f);  // green on grass would not read
    frameTime.SetAnchor(ui::Anchor::TopRight);
    frameTime.position = {-92, 6};
    frameTime.size = {150, 20};
    frameTime.align = ui::TextAlign::Right;
    frameTime.backing = panel.backing;
    frameTime.visible = false;
}

Color UILatency::ColorFor(double seconds) const {
    if (seconds <= goodThreshold) return goodColor;
    if (seconds <= okayThreshold) return okayColor;
    return badColor;
}

void UILatency::Refresh(const HudFrame& frame) {
    panel.visible = readout;
    frameTime.visible = readout && frame.dt > 0;
    if (frame.dt > 0)
        smoothedFrameTime = smoothedFrameTime > 0
                                ? smoothedFrameTime + (frame.dt - smoothedFrameTime) * kFrameTimeWeight
                                : frame.dt;
    if (frameTime.visible)
        frameTime.text = FixedDecimals(smoothedFrameTime * 1000, 1) + " ms, " +
                         std::to_string(RoundToLong(1 / smoothedFrameTime)) + " fps";
    panel.text = std::to_string(RoundToLong(frame.latency * 1000)) + "ms";
    panel.color = ColorFor(frame.latency);
}

}  // namespace dm
