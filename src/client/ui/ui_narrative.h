#pragma once
// UINarrative: the window that tells the story. It opens when the world's narrative is asked to show a
// text (Narrative::ShowNarrativeText, as the local start does for a new character's welcome) and closes
// with its button or close box. Without a local player it hides.
#include "client/ui/hud_panel.h"
#include "engine/ui/controls.h"
#include "engine/ui/panel.h"
#include "engine/ui/visuals.h"

namespace dm {

class UINarrative : public HudPanel {
public:
    explicit UINarrative(ui::Widget& parent);

    ui::Panel& panel() const { return panel_; }
    ui::Text& narrativeText() const { return text_; }

private:
    void Refresh(const HudFrame& frame) override;
    bool OpenRequested(const HudFrame& frame) override;

    ui::Panel& panel_;
    ui::Text& text_;
};

}  // namespace dm
