#pragma once
// UILatency: the round trip to the server in whole milliseconds, coloured by how playable it is.
#include "client/panels/panel_frame.h"
#include "engine/ui/ui.h"

namespace dm {

class UILatency {
public:
    explicit UILatency(ui::Widget& parent);
    // Shown with or without a local player: the lobby has a connection too.
    void Update(const PanelFrame& frame);

    // The colour of a round trip of `seconds`: good up to goodThreshold, okay up to okayThreshold, else bad.
    Color ColorFor(double seconds) const;

    double goodThreshold = 0.3;
    double okayThreshold = 2;
    Color goodColor = Color::Green();
    Color okayColor = Color::Yellow();
    Color badColor = Color::Red();

    ui::Text& panel;
};

}  // namespace dm
