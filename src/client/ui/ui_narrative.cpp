#include "client/ui/ui_narrative.h"

#include "areas/narrative.h"
#include "client/local_player.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

UINarrative::UINarrative(ui::Widget& parent)
    : panel_(parent.Add<ui::Panel>("Narrative", "Drossmoor")), text_(panel_.Add<ui::Text>("NarrativeText")) {
    panel_.size = {480, 260};
    panel_.SetAnchor(ui::Anchor::Center);
    panel_.visible = false;
    text_.position = {16, 12};
    text_.size = {448, 170};
    text_.wrap = true;
    auto& close = panel_.Add<ui::Button>("Continue", "Continue");
    close.SetAnchor(ui::Anchor::Bottom);
    close.position = {0, -12};
    close.onClick = [this] { panel_.Hide(); };
}

void UINarrative::Update(const HudFrame& frame) {
    if (!frame.local || !frame.local->player().HasWorld()) {
        panel_.Hide();
        return;
    }
    Narrative* narrative = FindNarrative(frame.local->player().world().objects());
    if (!narrative) return;
    if (std::optional<int32_t> index = narrative->TakeRequest()) {
        text_.text = narrative->narrativeTexts()[size_t(*index)];
        panel_.Show();
        panel_.MoveToFront();
    }
}

}  // namespace dm
