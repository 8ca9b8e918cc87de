/*
 * Keeps two right-aligned texts up to date: the state of the connection and, left of it, the frame
 * time. Refresh first folds the new frame into smoothedFrameTime, then fills the connection text,
 * where reconnecting overrides latency and loss. Both paths set the text, visibility, colour and
 * width, so nothing lingers when the state changes.
 */
#include "client/panels/ui_latency.h"

#include <string>

#include "client/panels/panel_text.h"
#include "engine/core/rounding.h"

namespace dm {

namespace {
constexpr float kNarrowWidth = 80;
constexpr float kWideWidth = 160;  // room for the loss or "Reconnecting..."
}  // namespace

UILatency::UILatency(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Text>("Latency"), Shown::Always),
      panel(Root<ui::Text>()),
      frameTime(parent.Add<ui::Text>("FrameTime")) {
    panel.SetAnchor(ui::Anchor::TopRight);
    panel.position = {-8, 6};
    panel.size = {kNarrowWidth, 20};
    panel.align = ui::TextAlign::Right;
    panel.backing = Color::Black().WithAlpha(0.65f);  // green on grass would not read
    frameTime.SetAnchor(ui::Anchor::TopRight);
    // Clears the narrow readout: 8 margin + 80 width + 4 gap.
    frameTime.position = {-92, 6};
    frameTime.size = {150, 20};
    frameTime.align = ui::TextAlign::Right;
    frameTime.backing = panel.backing;
    frameTime.visible = false;
}

// Loss is tested first, so 0.1 s with 20% lost is bad despite the quick round trip. The time
// limits are inclusive: exactly 0.3 s is still good.
Color UILatency::ColorFor(double seconds, double loss) const {
    if (loss >= poorLoss) return badColor;
    if (seconds <= goodThreshold) return goodColor;
    if (seconds <= okayThreshold) return okayColor;
    return badColor;
}

void UILatency::Refresh(const HudFrame& frame) {
    frameTime.visible = readout && frame.dt > 0;
    // Zero means no sample yet, so the first real frame seeds the average. After that 0.016 s
    // followed by a 0.036 s frame gives 0.018 s, shown as "18.0 ms, 56 fps". A frame with dt 0
    // changes nothing and hides the text, which keeps the division below from meeting a zero
    // average.
    if (frame.dt > 0)
        smoothedFrameTime = smoothedFrameTime > 0
                                ? smoothedFrameTime + (frame.dt - smoothedFrameTime) * kFrameTimeWeight
                                : frame.dt;
    if (frameTime.visible)
        frameTime.text = FixedDecimals(smoothedFrameTime * 1000, 1) + " ms, " +
                         std::to_string(RoundToLong(1 / smoothedFrameTime)) + " fps";
    // A lost or poor connection shows whether the player keeps the readout on or not.
    if (frame.reconnecting) {
        panel.visible = true;
        panel.text = "Reconnecting...";
        panel.color = badColor;
        panel.size = {kWideWidth, 20};
        return;
    }
    panel.text = std::to_string(RoundToLong(frame.latency * 1000)) + "ms";
    const bool poor = frame.packetLoss >= poorLoss;
    panel.visible = readout || poor;
    if (poor) panel.text += ", " + std::to_string(RoundToLong(frame.packetLoss * 100)) + "% lost";
    panel.color = ColorFor(frame.latency, frame.packetLoss);
    panel.size = {poor ? kWideWidth : kNarrowWidth, 20};
}

}  // namespace dm
