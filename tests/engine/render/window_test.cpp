// A real window under X (a private Xvfb when DISPLAY is not set) with Mesa's OpenGL: a drawn frame
// written as PNG, and the player's clicks, drags and typing going through Dear ImGui into the widgets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

#include "engine/core/log.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer reads its options through this hook, so the suppressions hold however the test is run.
extern "C" const char* __lsan_default_options() { return "suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS; }
#endif

namespace dm {
namespace {

using namespace ui;

// Signed channels, so that sums such as g + 40 and comparisons between channels need no casts.
struct Rgb {
    int r, g, b;
};
// Reads one pixel with red in the top byte and alpha in the lowest, which is dropped: 0x8FB8DEFF
// gives 143, 184, 222. Fractions of a position are cut off. Tests pass window positions, which
// name the same pixel as long as the drawable is as large as the window.
Rgb At(const Pixels& p, Vector2 at) {
    const uint32_t v = p.At(int(at.x), int(at.y));
    return {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF)};
}

// The display is shared by the whole suite, while window, renderers, interface and input are new
// for each test. Tests put synthetic events into SDL's queue, and the next Frame() takes them
// along the same path as real input.
class SdlWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new VirtualDisplay(1024, 768); }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override {
        // A machine without Xvfb skips the tests, but an installed Xvfb that fails to start is a
        // failure. Both macros leave SetUp at once, and GoogleTest then omits the test body but
        // still runs TearDown, where resetting the empty pointers does nothing.
        if (!display_->Available()) {
            if (!VirtualDisplay::XvfbInstalled())
                GTEST_SKIP() << "no DISPLAY and no Xvfb to start one: " << display_->Error();
            FAIL() << display_->Error();
        }
        WindowOptions options;
        options.title = "window test";
        options.width = 640;
        options.height = 480;
        options.vsync = false;
        window_ = Window::Open(options);
        ASSERT_NE(window_, nullptr);
        // Both renderers come after the window, because OpenGL objects can be made only once there
        // is a context.
        world_ = Renderer3D::Create();
        ASSERT_NE(world_, nullptr);
        uiRenderer_ = UiRenderer::Create(*window_);
        ASSERT_NE(uiRenderer_, nullptr);
        // Looks along +z and about 40 degrees down (12 up, 14 back), so larger x lies further
        // right on the screen.
        camera_.position = {0, 12, -14};
        camera_.target = {0, 0, 0};
    }

    void TearDown() override {
        // The reverse of creation: the renderers must release their OpenGL objects while the
        // window's context still exists.
        uiRenderer_.reset();
        world_.reset();
        window_.reset();
    }

    // One client frame: events, interface update, world, interface drawing. Swaps unless asked not to.
    void Frame(bool swap = true) {
        // The new input frame begins before polling, so that the events polled below count for
        // this frame.
        input_.BeginFrame();
        window_->PollEvents([&](const SDL_Event& e) {
            uiRenderer_->ProcessEvent(e);
            TranslateEvent(e, input_, window_->Size());
        });
        // A fixed step instead of measured time, so results don't depend on how fast the machine
        // draws.
        ui_.Update(1.0 / 60);
        // The world is drawn in framebuffer pixels, but labels and widgets are placed in window
        // coordinates, the units of the mouse events. The interface comes after the world so that
        // it lies on top.
        world_->Begin(camera_, window_->DrawableWidth(), window_->DrawableHeight());
        if (drawWorld_) drawWorld_(*world_);
        world_->End();
        uiRenderer_->Draw(ui_, input_, overlay_.Project(camera_, window_->Size()));
        // Once swapped, the back buffer's contents are undefined. Tests that read pixels therefore
        // pass false, read, and then swap themselves.
        if (swap) window_->Swap();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // SDL copies the event, so the caller may change and push it again. SDL_PushEvent returns 1
    // when the event was queued, 0 when it was filtered out and a negative value on error. A
    // failed assertion leaves this helper, not the calling test.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void MouseTo(Vector2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_->Id();
        e.motion.x = int(p.x);
        e.motion.y = int(p.y);
        Push(e);
        Frame();
    }
    // Presses or releases where input_ last saw the mouse, so MouseTo must come first. Each call
    // runs a frame, which keeps press and release in separate frames. The name hides ui::Button
    // inside the fixture, which is why the tests write the widget's type with its namespace.
    void Button(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_->Id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(input_.MousePosition().x);
        e.button.y = int(input_.MousePosition().y);
        Push(e);
        Frame();
    }
    // Takes four frames: the pointer arrives, presses, releases, and one more frame lets the
    // result show.
    void ClickAt(Vector2 p) {
        MouseTo(p);
        Button(true);
        Button(false);
        Frame();
    }
    // Presses at `from`, moves to `to` over several frames, rests there a frame and releases.
    void DragMouse(Vector2 from, Vector2 to) {
        MouseTo(from);
        Button(true);
        // Six equal steps, the last exactly at the target: from x = 100 to x = 160 the pointer
        // visits 110, 120 and so on to 160. Dear ImGui thus sees a moving pointer with the button
        // held rather than one jump.
        for (int i = 1; i <= 6; ++i) MouseTo(from + (to - from) * (float(i) / 6));
        Frame();
        Button(false);
        Frames(2);
    }

    static VirtualDisplay* display_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer3D> world_;
    std::unique_ptr<UiRenderer> uiRenderer_;
    // Must match the window size asked for in SetUp, since both describe the same screen.
    UiContext ui_{{640, 480}};
    InputState input_;
    Camera camera_;
    TextOverlay overlay_;
    // Empty means a world with nothing in it. The tests' functions capture locals by reference,
    // which is fine because no frame is drawn after the test body ends.
    std::function<void(Renderer3D&)> drawWorld_;
};

VirtualDisplay* SdlWindowTest::display_ = nullptr;

TEST_F(SdlWindowTest, OpensAnOpenGlCoreContextOfTheAskedSize) {
    EXPECT_EQ(window_->Size(), Vector2(640, 480));
    // Compared with zero and not 640, since a high-density display may have more pixels than
    // window units.
    EXPECT_GT(window_->DrawableWidth(), 0);
    EXPECT_FALSE(window_->RendererName().empty());
    EXPECT_FALSE(window_->VsyncEnabled());
}

TEST_F(SdlWindowTest, DrawsAFrameAndWritesItAsPng) {
    const Vector3 redBox{0, 1, 0}, blueBox{5, 1, 0};
    drawWorld_ = [&](Renderer3D& r) {
        const std::vector<Vector3> ground = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
        r.Ground(ground, Color::Hex(0x5A8F3CFF));
        r.Box(redBox, {2, 2, 2}, Color::Red(), 20);
        r.Box(blueBox, {2, 2, 2}, Color::Blue());
        r.Capsule({-4, 0, 3}, 0.6f, 2, Color::Hex(0xE67E22FF));
        r.Cylinder({-2, 0, 6}, 0.8f, 1.5f, Color::Gray(0.4f));
        r.Marker({3, 0, 4}, 1, Color::Yellow());
        r.Line({-5, 0.1f, -5}, {5, 0.1f, -5}, Color::White());
    };
    overlay_.Add({0, 2.6f, 0}, "Aria", Color::White());

    auto& panel = ui_.Root().Add<Panel>("Inventory", "Inventory");
    panel.position = {20, 20};
    panel.size = {200, 140};
    auto& gold = panel.Add<Bar>("Health");
    gold.position = {10, 70};
    gold.value = 0.6f;
    gold.text = "60 / 100";
    panel.Add<ui::Button>("Use", "Use").position = {10, 10};
    auto& bar = ui_.Root().Add<SlotList>("Skillbar", "SkillbarSlot");
    bar.SetAnchor(Anchor::Bottom);
    bar.position = {0, -8};
    bar.SetCount(5);
    bar.At(0).icon = "Fireball";
    bar.At(0).cooldown = 0.4f;
    bar.At(1).amountText = "12";
    auto& icon = ui_.Root().Add<Image>("Portrait", "portrait");
    icon.position = {500, 20};
    icon.size = {64, 64};
    const std::vector<uint8_t> red(4 * 4 * 4, 0);
    std::vector<uint8_t> pixels = red;
    // Four bytes a pixel: setting bytes 0 and 3 of each makes a fully opaque red picture.
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255;
    ASSERT_TRUE(uiRenderer_->SetIcon("portrait", 4, 4, pixels.data()));

    Frames(2);  // ImGui lays its windows out in the first frame
    Frame(false);
    test::TempDir dir;
    const auto file = dir.Path() / "frame.png";
    ASSERT_TRUE(window_->Screenshot(file));
    window_->Swap();

    const Pixels shot = LoadImage(file);
    ASSERT_EQ(shot.width, window_->DrawableWidth());
    ASSERT_EQ(shot.height, window_->DrawableHeight());
    // Takes each pixel's four bytes as one number. Byte order doesn't matter here, because the
    // numbers are only counted as distinct values.
    std::set<uint32_t> colours(reinterpret_cast<const uint32_t*>(shot.rgba.data()),
                               reinterpret_cast<const uint32_t*>(shot.rgba.data() + shot.rgba.size()));
    EXPECT_GT(colours.size(), 50u) << "a drawn frame has sky, ground, shaded faces, text and widgets";

    const Vector2 viewport = window_->Size();
    const Rgb sky = At(shot, {320, 3});
    // Exact values, unlike the ranges below, because no shading or blending alters the sky here.
    EXPECT_EQ(sky.r, 0x8F);
    EXPECT_EQ(sky.g, 0xB8);
    EXPECT_EQ(sky.b, 0xDE);
    // The boxes show where the camera puts their centres, the blue one east of the red one.
    auto red2d = camera_.WorldToScreen(redBox, viewport), blue2d = camera_.WorldToScreen(blueBox, viewport);
    // A point may have no place on the screen, so both results are checked before they are read.
    ASSERT_TRUE(red2d && blue2d);
    EXPECT_GT(blue2d->position.x, red2d->position.x);
    const Rgb r = At(shot, red2d->position), b = At(shot, blue2d->position);
    // Shading changes how bright a face is, so the box's own channel gets a wide range while the
    // other two must stay near zero.
    EXPECT_GT(r.r, 100);
    EXPECT_LT(r.g, 30);
    EXPECT_LT(r.b, 30);
    EXPECT_GT(b.b, 100);
    EXPECT_LT(b.r, 30);
    EXPECT_LT(b.g, 30);
    // The panel's dark background, and the icon's picture.
    const Rgb inside = At(shot, {200, 150});
    // The panel covers x from 20 to 220 and y from 20 to 160, so (200, 150) lies in its lower
    // right corner, away from the button and the bar.
    EXPECT_LT(inside.r, 60);
    EXPECT_LT(inside.g, 60);
    EXPECT_LT(inside.b, 60);
    const Rgb portrait = At(shot, icon.ScreenRect().Center());
    EXPECT_GT(portrait.r, 240);
    EXPECT_LT(portrait.g, 15);
    EXPECT_LT(portrait.b, 15);
    // Seven shapes go out in two draw calls, so this fails if shapes stop being batched.
    EXPECT_EQ(world_->LastFrame().drawCalls, 2);
    EXPECT_GT(world_->LastFrame().triangles, 40u);
}

// Faces seen from behind are skipped and opaque shapes are drawn without blending; a translucent shape
// is blended over whatever lies behind it.
TEST_F(SdlWindowTest, TranslucentShapesShowWhatIsBehindThem) {
    const Vector3 redBox{0, 1, 0}, glassAt{4, 1, 0};
    drawWorld_ = [&](Renderer3D& r) {
        r.Box(redBox, {2, 2, 2}, Color::Red());
        // The line from the camera to the red box's centre crosses z = -3 at a height of about
        // 3.4, well within this pane centred at height 3.
        r.Box({0, 3, -3}, {4, 4, 0.2f}, Color::White().WithAlpha(0.5f));  // glass between it and the camera
        r.Box(glassAt, {2, 2, 2}, Color::White().WithAlpha(0.5f));  // glass before the sky alone
    };
    Frames(2);
    Frame(false);
    const Pixels shot = ReadFramebuffer(window_->DrawableWidth(), window_->DrawableHeight());
    window_->Swap();
    const Vector2 viewport = window_->Size();
    const Rgb behindGlass = At(shot, camera_.WorldToScreen(redBox, viewport)->position);
    EXPECT_GT(behindGlass.r, 150);  // the red box shows through, lightened by the glass
    EXPECT_GT(behindGlass.g, 50);
    // White glass lightens all channels alike, so a lead this large for red must come from the box
    // behind.
    EXPECT_GT(behindGlass.r, behindGlass.g + 40);
    const Rgb overSky = At(shot, camera_.WorldToScreen(glassAt, viewport)->position);
    // Half white over a sky of 143 red and 222 blue gives about 199 and 238 before shading. The
    // upper limit rules out opaque white, and blue above red shows that the sky's tint survives.
    EXPECT_GT(overSky.r, 0x8F);  // the sky, lightened
    EXPECT_LT(overSky.r, 250);
    EXPECT_GT(overSky.b, overSky.r);
}

// The world labels come as pictures of whole texts; they look exactly like the text drawn glyph by
// glyph, also when there are more texts than the pictures' texture holds.
TEST_F(SdlWindowTest, LabelPicturesLookLikeTheTextDrawnGlyphByGlyph) {
    drawWorld_ = [&](Renderer3D& r) {
        const std::vector<Vector3> ground = {{-40, 0, -40}, {40, 0, -40}, {40, 0, 40}, {-40, 0, 40}};
        r.Ground(ground, Color::Hex(0x5A8F3CFF));
    };
    const Color colours[] = {Color::White(), Color::Hex(0xFFB020FF), Color::Hex(0x9FD0FFFF), Color::Gray(0.8f)};
    // Rows of 40 labels: number 85 is in column 5 of row 2, at x = -7.5 and z = -6.8, in the
    // second colour. The é brings in a character beyond ASCII.
    auto label = [&](int i) {
        overlay_.Add({float(i % 40) * 0.5f - 10, 0, float(i / 40) * 0.6f - 8}, "Wolf " + std::to_string(i) + " é",
                     colours[i % 4]);
    };
    auto picture = [&] {
        Frame(false);
        Pixels shot = ReadFramebuffer(window_->DrawableWidth(), window_->DrawableHeight());
        window_->Swap();
        return shot;
    };
    // Pixels whose colour differs by more than rounding: the pictures blend a glyph's smooth edge with
    // its shadow once, the glyph-by-glyph text twice, which may differ by a level or two of a channel.
    auto differing = [](const Pixels& a, const Pixels& b) {
        int n = 0;
        // Compares red, green and blue but not alpha, and counts a pixel once however many
        // channels differ. A channel at 120 against 123 passes, against 124 it counts. Both
        // pictures must have the same size.
        for (size_t i = 0; i < a.rgba.size(); i += 4) {
            bool differs = false;
            for (size_t c = 0; c < 3; ++c) differs = differs || std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 3;
            n += differs;
        }
        return n;
    };
    overlay_.Add({0, 1, 0}, "Aria", Color::White());
    // Called on the spot: draws the reference without label pictures and switches them back on.
    // The scene stays the same, so any difference comes from how the text is drawn.
    const Pixels oneByGlyphs = [&] {
        uiRenderer_->labelPictures = false;
        Frames(2);
        Pixels p = picture();
        uiRenderer_->labelPictures = true;
        return p;
    }();
    const Pixels one = picture();
    EXPECT_EQ(differing(one, oneByGlyphs), 0);

    // 1,000 different texts: more than the texture holds, so the last ones of a frame go glyph by
    // glyph, and the next frame starts the texture over. Among them texts with ink from the top to
    // below the line and one of spaces alone, which has no picture at all.
    overlay_.Add({-4, 1, 4}, "Ågjpq|", Color::White());
    overlay_.Add({4, 1, 4}, "   ", Color::White());
    for (int i = 0; i < 1000; ++i) label(i);
    uiRenderer_->labelPictures = false;
    const Pixels crowdByGlyphs = picture();
    uiRenderer_->labelPictures = true;
    // The two are initialised in this order, so they are consecutive frames: the first overfills
    // the texture, the second starts it over.
    const Pixels crowd = picture(), crowdAgain = picture();
    EXPECT_EQ(differing(crowd, crowdByGlyphs), 0);
    EXPECT_EQ(differing(crowdAgain, crowdByGlyphs), 0);
    // Without this, the zero differences above would also hold if no label had been drawn at all.
    EXPECT_GT(differing(crowd, one), 10000);  // the crowd was drawn
}

TEST_F(SdlWindowTest, AClickThroughImGuiRunsTheButtonOnce) {
    auto& panel = ui_.Root().Add<Panel>("Menu", "Menu");
    panel.position = {100, 100};
    auto& button = panel.Add<ui::Button>("Start", "Start");
    button.position = {20, 20};
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    auto& disabled = panel.Add<ui::Button>("Off", "Off");
    disabled.position = {20, 60};
    disabled.interactable = false;
    int disabledClicks = 0;
    disabled.onClick = [&] { ++disabledClicks; };
    // Widgets need to be laid out before ScreenRect() can tell where to click.
    Frames(2);

    ClickAt(button.ScreenRect().Center());
    // Exactly one, though the click lasted several frames.
    EXPECT_EQ(clicks, 1);
    ClickAt(disabled.ScreenRect().Center());
    EXPECT_EQ(disabledClicks, 0);
    ClickAt({600, 450});  // the world
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui_.IsPointerOverUi());
    MouseTo(button.ScreenRect().Center());
    EXPECT_TRUE(ui_.IsPointerOverUi());
    EXPECT_EQ(ui_.Hovered(), &button);
}

TEST_F(SdlWindowTest, SlotDragsThroughImGuiReportDropsAndClears) {
    auto& bag = ui_.Root().Add<Panel>("Inventory", "Inventory");
    bag.position = {40, 40};
    auto& slots = bag.Add<SlotList>("Slots", "InventorySlot");
    slots.SetCount(4);
    auto& bar = ui_.Root().Add<SlotList>("Skillbar", "SkillbarSlot");
    bar.position = {100, 400};
    bar.SetCount(3);
    std::vector<SlotDrop> drops;
    std::vector<SlotClear> clears;
    ui_.onSlotDrop = [&](const SlotDrop& d) { drops.push_back(d); };
    ui_.onSlotClear = [&](const SlotClear& c) { clears.push_back(c); };
    Frames(2);

    // The slot lists' second names, not their widget names, identify both ends in the reported
    // drop.
    DragMouse(slots.At(1).ScreenRect().Center(), bar.At(2).ScreenRect().Center());
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], (SlotDrop{"InventorySlot", 1, "SkillbarSlot", 2}));
    EXPECT_FALSE(ui_.Dragged().has_value());

    // Released over the world, where no widget lies: the slot the drag came from is reported as
    // cleared, and no drop is added.
    DragMouse(bar.At(0).ScreenRect().Center(), {560, 240});
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0], (SlotClear{"SkillbarSlot", 0}));

    DragMouse(bar.At(1).ScreenRect().Center(), bag.ScreenRect().Min() + Vector2(150, 200));  // the panel's background
    // Releasing on a panel but not on a slot is neither a drop nor a clear, so both counts stay as
    // they were.
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_EQ(clears.size(), 1u);
}

TEST_F(SdlWindowTest, WindowsDragByTheirTitleAndCloseByTheirBox) {
    auto& panel = ui_.Root().Add<Panel>("Quests", "Quests");
    panel.position = {100, 100};
    panel.size = {200, 150};
    Frames(2);
    const Vector2 grab = panel.TitleBarRect().Min() + Vector2(40, 10);
    DragMouse(grab, grab + Vector2(90, 60));
    // The panel moves as far as the pointer: 100 + 90 and 100 + 60. The tolerance allows for mouse
    // positions being whole pixels.
    EXPECT_NEAR(panel.ScreenRect().x, 190, 1);
    EXPECT_NEAR(panel.ScreenRect().y, 160, 1);

    // Held 40 in and 10 down from its corner, the panel would land at (590, 460) and reach to
    // (790, 610). It must be kept within the 640 by 480 screen instead.
    DragMouse(panel.TitleBarRect().Min() + Vector2(40, 10), {630, 470});
    EXPECT_LE(panel.ScreenRect().x + panel.ScreenRect().w, 640);
    EXPECT_LE(panel.ScreenRect().y + panel.ScreenRect().h, 480);

    ClickAt(panel.CloseBoxRect().Center());
    EXPECT_FALSE(panel.visible);
}

TEST_F(SdlWindowTest, TypingGoesIntoTheFocusedFieldThroughImGui) {
    auto& login = ui_.Root().Add<Panel>("Login", "Login");
    login.position = {100, 100};
    auto& account = login.Add<InputField>("Account");
    account.position = {10, 10};
    // "aria-" fills this limit exactly, so nothing of the "long" typed after it may get in.
    account.characterLimit = 5;
    std::vector<std::string> submitted;
    account.onSubmit = [&](const std::string& t) { submitted.push_back(t); };
    Frames(2);

    ClickAt(account.ScreenRect().Center());
    EXPECT_TRUE(ui_.AnyInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window_->Id();
    std::strcpy(text.text.text, "aria-");
    Push(text);
    std::strcpy(text.text.text, "long");
    Push(text);
    // Both texts are queued before any frame runs. Dear ImGui may spread queued input over several
    // frames, so it gets three.
    Frames(3);
    EXPECT_EQ(account.text, "aria-");

    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.windowID = window_->Id();
    enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    enter.key.keysym.sym = SDLK_RETURN;
    Push(enter);
    Frame();
    // The same event becomes the release, sent a frame after the press so that the key is seen
    // held down once.
    enter.type = SDL_KEYUP;
    Push(enter);
    Frames(2);
    EXPECT_EQ(submitted, (std::vector<std::string>{"aria-"}));

    // Focused again first, so that the click on the world has a focus to take away.
    ClickAt(account.ScreenRect().Center());
    EXPECT_TRUE(ui_.AnyInputActive());
    ClickAt({600, 450});
    EXPECT_FALSE(ui_.AnyInputActive());
}

TEST_F(SdlWindowTest, QuitRequestsAndResizesAreHandled) {
    SDL_SetWindowSize(window_->Handle(), 800, 600);
    // X resizes windows asynchronously, so this waits up to 20 rounds of 10 ms plus a frame each
    // and stops as soon as the new size arrives. If it never does, the check below fails.
    for (int i = 0; i < 20 && window_->Size() != Vector2(800, 600); ++i) {
        SDL_Delay(10);
        Frame();
    }
    EXPECT_EQ(window_->Size(), Vector2(800, 600));
    // The test never sets this size itself, so it has to reach the interface through Frame().
    EXPECT_EQ(ui_.ScreenSize(), Vector2(800, 600));
    EXPECT_FALSE(window_->ShouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    // A quit request just raises this flag; the window stays open until TearDown.
    EXPECT_TRUE(window_->ShouldClose());
}

}  // namespace
}  // namespace dm
