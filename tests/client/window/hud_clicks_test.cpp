// The world screen's HUD under the mouse, as a player uses it: a real window (a private Xvfb when DISPLAY
// is not set) and SDL mouse events at the widgets' places on the screen, so that the interface
// renderer's own hit-testing decides what each press reaches. The attack button, a skillbar slot, the
// joystick and the menu button each act.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "../input/shipped_content.h"
#include "client/client_targeting.h"
#include "client/ui/hud.h"
#include "client/window/game_window.h"
#include "engine/ui/ui_scale.h"
#include "client/window/scene_session.h"
#include "client/window/world_screen.h"
#include "content/object_template.h"
#include "engine/audio/audio.h"
#include "engine/prefs/preferences.h"
#include "engine/render/render.h"
#include "support/virtual_display_fixture.h"
#include "support/temp_dir.h"
#include "world/monster/monster.h"
#include "world/player/player.h"

namespace dm {
namespace {

constexpr double kFrame = 1.0 / 30;

// A world of the starter scene with a Warrior as the local player, its world screen in an 800 x 600
// window, and a mouse that SDL events move.
class WorldUnderTheMouse {
public:
    WorldUnderTheMouse(Preferences& prefs, Audio& audio) : prefs_(prefs), audio_(audio) {}
    ~WorldUnderTheMouse() {
        screen_.reset();
        window_.reset();
    }

    // Opens the window and plays the first frames: the local player starts and the HUD shows.
    void Open() {
        ASSERT_EQ(session_.error(), "");
        hero_ = session_.AddLocalPlayer("Warrior", "Hero");
        ASSERT_NE(hero_, nullptr);
        WindowOptions options;
        options.width = 800;
        options.height = 600;
        options.vsync = false;
        std::string error;
        window_ = GameWindow::Open(options, error);
        ASSERT_NE(window_, nullptr) << error;
        screen_ = std::make_unique<WorldScreen>(session_, prefs_, audio_);
        screen_->Open(window_->ui());
        Frames(3);  // ImGui lays its windows out in the first frame
        ASSERT_NE(screen_->local(), nullptr);
        screen_->hud()->narrative().panel().Hide();  // the new character's welcome, read
        Frames(2);
    }

    Player& hero() const { return *hero_; }
    WorldScreen& screen() const { return *screen_; }
    SceneSession& session() { return session_; }

    // A wolf `metres` east of the hero, which the hero targets, out in the wild: the hero goes where the
    // scene's nearest monster stood, which makes room.
    Monster& TargetedWolf(float metres) {
        if (Monster* wild = NearestLivingMonster(*session_.world(), hero_->position())) {
            hero_->Warp(wild->position());
            session_.world()->objects().Destroy(wild->id());
            Frame();
        }
        EXPECT_FALSE(hero_->inSafeZone);
        const ObjectTemplate* wolf = ObjectTemplate::dict()->FindByName("PlainsWolf");
        EXPECT_NE(wolf, nullptr);
        auto* monster =
            dynamic_cast<Monster*>(session_.world()->Instantiate(*wolf, hero_->position() + Vector3{metres, 0, 0}));
        EXPECT_NE(monster, nullptr);
        hero_->SetTarget(monster);
        return *monster;
    }

    void Frame() {
        window_->Frame(*screen_, kFrame);
        window_->window().Swap();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // `p` is a point of the interface, which the window shows scaled (engine/ui/ui_scale.h).
    void MouseTo(Vector2 p) {
        const Vector2 at = p * ui::UiScaleFor(window_->window().Size());
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_->window().Id();
        e.motion.x = int(at.x);
        e.motion.y = int(at.y);
        Push(e);
        mouse_ = at;
        Frame();
    }
    void Button(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_->window().Id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(mouse_.x);
        e.button.y = int(mouse_.y);
        Push(e);
        Frame();
    }
    // Rests the pointer on the middle of `w` for a frame, then presses and releases it there.
    void ClickOn(const ui::Widget& w) {
        MouseTo(w.ScreenRect().Center());
        Frame();
        Button(true);
        Button(false);
    }
    // Steps frames until `done` holds, at most `frames` of them.
    bool Within(int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }

private:
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    Preferences& prefs_;
    Audio& audio_;
    SceneSession session_{"Drossmoor"};
    Player* hero_ = nullptr;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<WorldScreen> screen_;
    Vector2 mouse_;
};

class HudClicksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::RegisterShippedKinds();
        RegisterClientHooks();
        SetCurrentContent(Content::FromFolder(test::ShippedContentDir()));
    }
    void SetUp() override {
        DM_START_VIRTUAL_DISPLAY(display_, 1100, 860);
    }

    std::unique_ptr<VirtualDisplay> display_;
    test::TempDir dir_;
    Audio audio_;
};

TEST_F(HudClicksTest, EachHudControlActsOnTheMouse) {
    using World = WorldUnderTheMouse;
    struct Case {
        const char* name;
        std::function<void(World&)> act;    // the mouse on the control, in a world of its own
        std::function<bool(World&)> acted;  // checked frame by frame until it holds
        int frames;
    };
    auto castingAttack = [](World& w) {
        return w.hero().state() == "CASTING" &&
               w.hero().currentSkill.get() == w.hero().GetSkillIndexByName("WarriorAttack");
    };
    Vector3 start;
    Monster* wolf = nullptr;
    auto walkedTowardsTheWolf = [&](World& w) {
        const Vector3 moved = w.hero().position() - start;
        return moved.Magnitude() > 0.5f && Dot(moved, wolf->position() - start) > 0;
    };
    const Case cases[] = {
        {"the attack button walks to a far target",
         [&](World& w) {
             wolf = &w.TargetedWolf(8);
             start = w.hero().position();
             w.ClickOn(w.screen().hud()->attack().button());
         },
         walkedTowardsTheWolf, 60},
        {"the attack button attacks a near target",
         [&](World& w) {
             wolf = &w.TargetedWolf(1.5f);
             w.ClickOn(w.screen().hud()->attack().button());
         },
         castingAttack, 30},
        {"a skillbar slot uses its skill",
         [&](World& w) {
             wolf = &w.TargetedWolf(1.5f);
             ASSERT_EQ(w.screen().local()->skillbar()[0].reference, "WarriorAttack");
             w.ClickOn(w.screen().hud()->skillbar().SlotOf(0));
         },
         castingAttack, 30},
        {"the joystick pushed to a side walks",
         [&](World& w) {
             start = w.hero().position();
             const ui::Rect stick = w.screen().hud()->attack().joystick().ScreenRect();
             w.MouseTo(stick.Center());
             w.Frame();
             w.Button(true);
             w.MouseTo(stick.Center() + Vector2{stick.w * 0.5f, 0});
             w.Frames(15);
         },
         [&](World& w) { return (w.hero().position() - start).Magnitude() > 0.5f; }, 1},
        {"the menu button opens the menu, and its settings button the settings",
         [](World& w) {
             UIShortcuts& shortcuts = w.screen().hud()->shortcuts();
             w.ClickOn(shortcuts.shortcutsButton());
             ASSERT_TRUE(shortcuts.shortcutsPanel().visible) << "the menu did not open";
             w.Frame();
             w.ClickOn(*shortcuts.ButtonOf("Settings"));
         },
         [](World& w) { return w.screen().settings()->panel.visible; }, 1},
        {"the menu's quit button leaves the world",
         [](World& w) {
             UIShortcuts& shortcuts = w.screen().hud()->shortcuts();
             w.session().Step(w.hero().combatLogoutDelay);  // the quit button waits that long at first
             w.ClickOn(shortcuts.shortcutsButton());
             w.Frame();
             w.ClickOn(shortcuts.quitButton());
         },
         [](World& w) { return w.screen().Finished(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences prefs(dir_.Path() / (std::string(c.name) + ".json"));
        World world(prefs, audio_);
        ASSERT_NO_FATAL_FAILURE(world.Open());
        c.act(world);
        EXPECT_TRUE(world.Within(c.frames, [&] { return c.acted(world); }));
        world.Button(false);
    }
}

}  // namespace
}  // namespace dm
