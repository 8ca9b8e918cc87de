// Figures in a real window: the classes look apart, a helmet changes the head, and a hit in the world
// brings up its damage number over the figure.
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/window/game_window.h"
#include "client/window/scene_session.h"
#include "client/window/world_screen.h"
#include "client/world_view.h"
#include "engine/audio/audio.h"
#include "engine/prefs/preferences.h"
#include "figure_fixture.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer reads its options through this hook, so the suppressions hold however the test is run.
extern "C" const char* __lsan_default_options() { return "suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS; }
#endif

namespace dm::test {
namespace {

TEST_F(FigureWindowTest, EachClassHasAFigureOfItsOwn) {
    Player& warrior = MakePlayer("Warrior");
    Player& archer = MakePlayer("Archer");
    Player& mage = MakePlayer("Mage");
    auto w = figures::CharacterFigure::For(warrior);
    auto a = figures::CharacterFigure::For(archer);
    auto m = figures::CharacterFigure::For(mage);
    const Pixels pw = Picture(w, warrior), pa = Picture(a, archer), pm = Picture(m, mage);
    // A figure fills a good part of the picture, and no two classes look alike.
    EXPECT_GT(Lit(pw), kSize * kSize / 20);
    EXPECT_GT(Differing(pw, pa), 1500);
    EXPECT_GT(Differing(pw, pm), 1500);
    EXPECT_GT(Differing(pa, pm), 1500);
    // The same class twice draws the same picture.
    auto w2 = figures::CharacterFigure::For(warrior);
    EXPECT_LT(Differing(pw, Picture(w2, warrior)), 200);
}

TEST_F(FigureWindowTest, AnEquippedHelmetChangesTheHead) {
    Player& hero = MakePlayer("Warrior");
    auto figure = figures::CharacterFigure::For(hero);
    const Pixels bare = Picture(figure, hero);
    hero.equipment.Set(1, Slot("IronHelm"));
    figure.Follow(Worn(hero));
    const Pixels helmed = Picture(figure, hero);
    // The head is in the top part of the picture; the legs below did not change.
    EXPECT_GT(Differing(bare, helmed, 0, kSize / 3), 300);
    EXPECT_LT(Differing(bare, helmed, kSize * 2 / 3, kSize), 50);
}

class DamageNumberTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RegisterShippedKinds();
        SetCurrentContent(Content::FromFolder(ShippedContentDir()));
    }
    void SetUp() override { DM_START_VIRTUAL_DISPLAY(display_, 1400, 900); }
    std::unique_ptr<VirtualDisplay> display_;
    TempDir dir;
    Preferences prefs{dir.Path() / "prefs.json"};
    Audio audio;
};

// Pixels of the critical hit's orange.
int CritPixels(const Pixels& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint32_t v = p.At(x, y);
            const int r = int(v >> 24), g = int((v >> 16) & 0xFF), b = int((v >> 8) & 0xFF);
            n += r > 200 && g > 130 && g < 200 && b < 80;
        }
    return n;
}

TEST_F(DamageNumberTest, AHitShowsItsNumberOverTheFigure) {
    SceneSession session("Drossmoor");
    ASSERT_EQ(session.error(), "");
    Player* hero = session.AddLocalPlayer("Warrior", "Hero");
    ASSERT_NE(hero, nullptr);
    WorldScreen screen(session, prefs, audio);
    std::string error;
    WindowOptions options;
    options.vsync = false;
    options.hidden = true;
    auto window = GameWindow::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    screen.Open(window->ui());
    for (int i = 0; i < 5; ++i) window->Frame(screen, 1.0 / 30, true);
    screen.hud()->narrative().panel().Hide();
    window->Frame(screen, 1.0 / 30, true);
    const Pixels before = ReadFramebuffer(window->window().DrawableWidth(), window->window().DrawableHeight());
    ASSERT_NE(screen.view(), nullptr);
    EXPECT_EQ(screen.view()->popups().Count(), 0u);

    hero->RpcOnDamageReceived(57, DamageType::Crit);
    window->Frame(screen, 1.0 / 30, true);
    const Pixels after = ReadFramebuffer(window->window().DrawableWidth(), window->window().DrawableHeight());
    EXPECT_EQ(screen.view()->popups().Count(), 1u);
    EXPECT_GT(CritPixels(after), CritPixels(before) + 30);
}

}  // namespace
}  // namespace dm::test
