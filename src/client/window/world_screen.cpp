/*
 * Runs the game session a frame at a time and keeps the view, the HUD, the camera and the sounds
 * in step with it. Open builds the HUD, panels and settings, which Update uses without checking,
 * so Open has to come first. Update steps the session, then notices a changed world or local
 * player, and only then refreshes the HUD, handles input, moves the camera and feeds the sounds.
 * The drawing methods read what Update left behind: the view, the local player's object and the
 * camera pose.
 */
#include "client/window/world_screen.h"

#include <chrono>
#include <limits>

#include "client/player_input.h"
#include "engine/render/render_target.h"
#include "engine/render/ui_renderer.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

WorldScreen::WorldScreen(GameSession& session, Preferences& prefs, Audio& audio)
    : session_(session), prefs_(prefs), audio_(audio), sounds_(audio), keyBindings_(prefs) {}

// The local player ends while the HUD and panels still exist. The HUD is dropped by hand because
// members are destroyed in reverse order, which would take the panels first although the shortcuts
// were given pointers into them.
WorldScreen::~WorldScreen() {
    if (local_) local_->End();
    hud_.reset();
}

void WorldScreen::DrawOffscreen(Renderer3D& renderer, UiRenderer& interface) {
    if (!panels_) return;
    // Cleared first and set again only after a finished drawing, so an early return leaves the
    // portrait marked as not rendered.
    panels_->portrait.rendered = false;
    if (!view_ || !localObject_) return;
    RenderTarget* picture =
        interface.IconTarget(UIPortrait::kRenderedIcon, UIPortrait::kPictureSide, UIPortrait::kPictureSide);
    if (!picture) return;
    picture->Bind();
    renderer.Begin(UIPortrait::CameraFor(*localObject_), picture->width(), picture->height(), UIPortrait::kBackdrop);
    view_->DrawFigure(renderer, *localObject_);
    renderer.End();
    RenderTarget::Unbind();
    panels_->portrait.rendered = true;
}

// The HUD comes first because the panels are built into it, and the settings last because they
// take the key bindings filled in here.
void WorldScreen::Open(ui::UiContext& ui) {
    hud_ = std::make_unique<Hud>(ui);
    hud_->shortcuts().onQuit = [this] { session_.Quit(); };
    panels_ = std::make_unique<GamePanels>(*hud_);
    UIShortcuts& shortcuts = hud_->shortcuts();
    shortcuts.SetPanel("Inventory", &panels_->inventory.panel);
    shortcuts.SetPanel("Equipment", &panels_->equipment.panel);
    shortcuts.SetPanel("Skills", &panels_->skills.panel);
    shortcuts.SetPanel("CharacterInfo", &panels_->characterInfo.panel);
    shortcuts.SetPanel("Crafting", &panels_->crafting.panel);
    shortcuts.SetPanel("Party", &panels_->party.panel);
    shortcuts.SetPanel("Guild", &panels_->guild.panel);
    shortcuts.panelDailyRewards = &panels_->dailyRewards.panel;
    shortcuts.SetPanel("Quests", &panels_->quests.panel);
    struct Bound {
        const char* action;
        const char* label;
        // A reference, so that Add is handed the panel's own key variable and not a copy held in
        // this local table.
        ui::KeyCode& key;
    };
    const Bound bound[] = {{"inventory", "Inventory", panels_->inventory.hotKey},
                           {"equipment", "Equipment", panels_->equipment.hotKey},
                           {"skills", "Skills", panels_->skills.hotKey},
                           {"character", "Character", panels_->characterInfo.hotKey},
                           {"quests", "Quests", panels_->quests.hotKey},
                           {"crafting", "Crafting", panels_->crafting.hotKey},
                           {"party", "Party", panels_->party.hotKey},
                           {"guild", "Guild", panels_->guild.hotKey},
                           {"mall", "Item Mall", panels_->itemMall.hotKey},
                           {"map", "Map", panels_->mapButton.key}};
    for (const Bound& b : bound) keyBindings_.Add(b.action, b.label, b.key);
    // The callback only replaces graphics_. The view's filters read that member at each call, so a
    // new level takes effect without rebuilding the view.
    settings_ = std::make_unique<UISettings>(ui.Root(), audio_, prefs_, keyBindings_,
                                             [this](int level, bool) { graphics_ = GraphicsQuality::ForLevel(level); });
    // Before the first frame is drawn.
    settings_->quality.Start();
    hud_->shortcuts().SetPanel("Settings", &settings_->panel);
}

// Does nothing until the session's world pointer changes. A world that goes away drops the view,
// and a new one gets a fresh view with its map markers and filters.
void WorldScreen::FollowWorld() {
    GameWorld* world = session_.world();
    if (world == shownWorld_) return;
    shownWorld_ = world;
    view_ = world ? std::make_unique<WorldView>(*world, session_.scene()) : nullptr;
    if (!view_) return;
    if (session_.scene() && panels_) panels_->map.PlaceMarkers(*session_.scene());
    // The session's visibility test is fetched once, when the view is made, and an empty one hides
    // nothing. The draw distance is applied on top of it.
    view_->SetVisibility([this, seen = session_.visibility()](const Entity& entity) {
        return (!seen || seen(entity)) && WithinDistance(entity, graphics_.drawDistance);
    });
    view_->SetNameOverlay([this](TextOverlay& overlay, const Entity& entity, Vector3 above) {
        if (WithinDistance(entity, graphics_.nameDistance)) panels_->overlays.AddTo(overlay, entity, localObject_, above);
    });
}

// Acts only when the player object changes. The old LocalPlayer is ended before it is destroyed,
// and the new one has its replication and callbacks set before Start.
void WorldScreen::FollowLocalPlayer() {
    Player* player = session_.localPlayer();
    if (player == localObject_) return;
    if (local_) local_->End();
    local_.reset();
    localObject_ = player;
    if (player) {
        local_ = std::make_unique<LocalPlayer>(*player, prefs_);
        local_->input().replication = session_.replication();
        local_->input().onLoot = [this](Entity&) { panels_->loot.Show(); };
        local_->input().onNpcDialogue = [this](Entity&) { panels_->npcDialogue.Show(); };
        local_->Start();
    }
    if (view_) view_->SetLocalPlayer(player);
}

void WorldScreen::Update(const ScreenFrame& frame) {
    // Stepping may replace the world or the player, so both are followed right after it, before
    // the code below uses the stored pointers.
    session_.Step(frame.dt);
    FollowWorld();
    FollowLocalPlayer();
    const double now = shownWorld_ ? shownWorld_->Now() : 0;

    // Times only the HUD's part of the frame, with the key bindings and the readout; the session
    // step and the camera stay outside.
    const auto hudStart = std::chrono::steady_clock::now();
    // Goes ahead of the other readers of the input, so that axes the HUD adds are there for the
    // player's input and the camera below.
    hud_->FeedAxes(frame.input);
    // A key binding that waits for its key has the keys this frame, as a text field would.
    const bool bindingKeys = settings_->keys.Waiting();
    settings_->keys.Update(frame.input);
    panels_->latency.readout = settings_->ReadoutShown();
    hud_->Update(HudFrame{local_.get(), &frame.input, frame.ui.AnyInputActive() || bindingKeys, now, frame.dt,
                          session_.latency(), session_.packetLoss(), session_.reconnecting()});
    lastHudSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - hudStart).count();
    // The camera moves further down, so this input is read against the pose of the previous frame.
    if (local_) {
        FrameInput input{frame.input, camera_.camera(), frame.viewport, frame.ui.IsPointerOverUi(),
                         frame.ui.AnyInputActive()};
        local_->input().Update(input);
    }
    for (Player* player : ShownPlayers()) FaceTargetWhileCasting(*player);

    const ViewLineCast blocked = shownWorld_ ? ObstacleLineCast(*shownWorld_) : ViewLineCast();
    // The local player's position wins over the idle focus. With neither, the camera gets no
    // target.
    std::optional<Vector3> target = idleFocus_;
    if (localObject_) target = localObject_->position();
    camera_.Update(target, frame.input, frame.ui.IsPointerOverUi(), blocked);
    // Stays true once set, so losing the player later does not take the camera away.
    hasCameraPose_ = hasCameraPose_ || target.has_value();
    settings_->Update();
    // The settings' music toggle; GameSounds starts and stops the music with the local player.
    sounds_.musicOn = settings_->sound.musicToggle.on;
    sounds_.Update(SoundingEntities(), local_ != nullptr);
}

std::optional<Vector3> WorldScreen::Focus() const {
    if (localObject_) return localObject_->position();
    return idleFocus_;
}

// Compares squares and spares a root: an entity 12 and 16 units off along two axes gives 144 + 256
// = 400, which is just within a distance of 20. With an infinite distance or no focus, everything
// is within.
bool WorldScreen::WithinDistance(const Entity& entity, float distance) const {
    if (distance == std::numeric_limits<float>::infinity()) return true;
    const std::optional<Vector3> focus = Focus();
    return !focus || (entity.position() - *focus).SqrMagnitude() <= distance * distance;
}

// Asks the session for its visibility test on each call, unlike the view's filter, which keeps the
// one it was made with.
std::vector<Player*> WorldScreen::ShownPlayers() const {
    std::vector<Player*> players;
    if (!shownWorld_) return players;
    const auto visible = session_.visibility();
    for (auto& [name, player] : shownWorld_->onlinePlayers())
        if (player && (!visible || visible(*player))) players.push_back(player);
    return players;
}

// The view hands out const entities, so each one with clips is looked up by id in the world to get
// one that can be changed; an id no longer found is skipped.
std::vector<Entity*> WorldScreen::SoundingEntities() const {
    std::vector<Entity*> sounding;
    if (!view_ || !shownWorld_) return sounding;
    for (const Entity* shown : view_->VisibleEntities())
        if (!shown->clipsToPlay.empty())
            if (Entity* entity = shownWorld_->FindEntity(shown->id())) sounding.push_back(entity);
    return sounding;
}

// Without a view, or before the camera has had its first target, there is no camera and the loop
// only clears the picture.
std::optional<Camera> WorldScreen::WorldCamera() const {
    if (!view_ || !hasCameraPose_) return std::nullopt;
    return camera_.camera();
}

void WorldScreen::DrawWorld(Renderer3D& renderer, TextOverlay& overlay) {
    if (view_) view_->Draw(renderer, overlay);
}

}  // namespace dm
