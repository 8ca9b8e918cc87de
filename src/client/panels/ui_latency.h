#pragma once
// UILatency: the round trip to the server in whole milliseconds, coloured by how playable it is.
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

    ui::Text& panel;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
