#pragma once
// UILatency: the readout in the top right corner: the round trip to the server in whole milliseconds,
// coloured by how playable it is, and left of it the frame time (smoothed over the last frames) with the
// frames a second. The player switches both off and on in the settings (`readout`).
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UILatency : public HudPanel {
public:
    // Shown with or without a local player: the lobby has a connection too.
    explicit UILatency(ui::Widget& parent);

    // The colour of a round trip of `seconds`: good up to goodThreshold, okay up to okayThreshold, else bad.
    Color ColorFor(double seconds) const;

    double goodThreshold = 0.3;
    double okayThreshold = 2;
    Color goodColor = Color::Green();
    Color okayColor = Color::Yellow();
    Color badColor = Color::Red();

    // Whether the readout shows.
    bool readout = true;
    // The frame time as shown, seconds: each frame's weighs kFrameTimeWeight.
    double smoothedFrameTime = 0;
    static constexpr double kFrameTimeWeight = 0.1;

    ui::Text& panel;
    ui::Text& frameTime;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
