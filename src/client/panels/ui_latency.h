#pragma once
// UILatency: the readout in the top right corner: the round trip to the server in whole milliseconds,
// coloured by how playable it is, with the share of datagrams lost once the link loses many ("1261ms,
// 30% lost", as a poor connection), and left of it the frame time (smoothed over the last frames) with
// the frames a second. The player switches both off and on in the settings (`readout`); a poor link and
// "Reconnecting..." (the client on its way back after a lost connection) show either way.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UILatency : public HudPanel {
public:
    // Shown with or without a local player: the lobby has a connection too.
    explicit UILatency(ui::Widget& parent);

    // The colour of a round trip of `seconds` with `loss` of the datagrams lost: good up to goodThreshold,
    // okay up to okayThreshold, else bad; bad too from poorLoss on.
    Color ColorFor(double seconds, double loss = 0) const;

    double goodThreshold = 0.3;
    double okayThreshold = 2;
    double poorLoss = 0.15;  // from this share of lost datagrams on the loss is shown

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
