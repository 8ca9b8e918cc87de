/*
 * Shows the world with nobody logged in. A WorldScreen does the stepping and drawing; this code
 * only gives its camera a resting point and lays a title window over it. The resting point is set
 * in the constructor, so it is there before the first Update.
 */
#include "client/window/title_screen.h"

#include "content/scene_definition.h"
#include "engine/ui/ui.h"

namespace dm {

TitleScreen::TitleScreen(SceneSession& session, Preferences& prefs, Audio& audio) : world_(session, prefs, audio) {
    // From as far as the follow camera goes: the town and what stands around it.
    const float distance = CameraMMO().maxDistance;
    // With no scene or no start position the camera rests on the origin. Some focus must be set
    // either way: with neither a focus nor a local player, WorldScreen::WorldCamera returns
    // nothing.
    if (const SceneDefinition* scene = session.scene(); scene && !scene->startPositions.empty())
        world_.SetIdleFocus(scene->startPositions.front().position, distance);
    else
        world_.SetIdleFocus({}, distance);
}

void TitleScreen::Open(ui::UiContext& ui) {
    world_.Open(ui);
    auto& title = ui.Root().Add<ui::Panel>("Title", "Drossmoor");
    title.size = {420, 150};
    title.SetAnchor(ui::Anchor::Center);
    title.closable = false;
    auto& text = title.Add<ui::Text>("TitleText", "An online action role-playing game");
    text.SetAnchor(ui::Anchor::Top);
    text.position = {0, 16};
    text.size = {380, 24};
    text.align = ui::TextAlign::Center;
    auto& hint = title.Add<ui::Text>("TitleHint", "Play with: drossmoor host --account NAME --password SECRET");
    hint.SetAnchor(ui::Anchor::Top);
    hint.position = {0, 56};
    hint.size = {400, 40};
    hint.wrap = true;
    hint.align = ui::TextAlign::Center;
}

}  // namespace dm
