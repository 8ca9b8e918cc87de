#include "client/ui/ui_narrative.h"

#include "areas/narrative.h"
#include "client/local_player.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

UINarrative::UINarrative(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("Narrative", "Drossmoor"), Shown::WhenOpened),
      panel_(static_cast<ui::Panel&>(root())),
      text_(panel_.Add<ui::Text>("NarrativeText")) {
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

// A player outside a world has no story to read.
void UINarrative::Refresh(const HudFrame& frame) {
    if (!frame.player()->HasWorld()) panel_.Hide();
}

// The story asked for one of its texts (the local start's welcome, a quest's chapter).
bool UINarrative::OpenRequested(const HudFrame& frame) {
    const Player& player = *frame.player();
    Narrative* narrative = player.HasWorld() ? FindNarrative(player.world().objects()) : nullptr;
    const std::optional<int32_t> index = narrative ? narrative->TakeRequest() : std::nullopt;
    if (!index) return false;
    text_.text = narrative->narrativeTexts()[size_t(*index)];
    panel_.MoveToFront();
    return true;
}

}  // namespace dm
