#pragma once
// Draws the widget tree of a UiContext (engine/ui) with Dear ImGui every frame, texts and tooltips with
// their markup in the interface font's bold and italic faces (font_faces.h), and reports what the
// player did to it back to the context: clicks, drags between slots, window drags and close boxes,
// slider, toggle, text and list edits, keyboard focus, the widget under the pointer. The widgets stay the
// only truth: ImGui is handed their state each frame and never keeps any of its own that the game reads.
// Reports are applied after the frame is built, so callbacks that change the tree are safe.
//
// How the tree maps onto ImGui: every child of the root becomes one ImGui window, in the tree's order:
// a widget that stops the pointer (a panel) gets a window of its rectangle, a plain container (the HUD)
// one around everything visible below it. Everything below is drawn inside that window. The world
// labels are drawn first, each as one quad from a texture of whole texts (label_atlas.h). Whether the
// pointer is over the interface stays the widgets' answer (UiContext::IsPointerOverUi), so the gaps of a
// container's window still belong to the world; keep such containers before the panels in the tree, as
// a window in front takes ImGui's pointer over its whole box.
//
// One per process (ImGui and its SDL back end keep global state); needs the window's context current.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font_faces.h"
#include "engine/render/text_overlay.h"
#include "engine/render/window.h"
#include "engine/ui/input_state.h"
#include "engine/ui/ui_context.h"

struct ImGuiContext;

namespace dm {

class LabelAtlas;
class RenderTarget;

class UiRenderer {
public:
    // Null, logged, when the ImGui back ends do not start.
    static std::unique_ptr<UiRenderer> Create(Window& window);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Every SDL event of the frame goes here too (keys, text and wheel for ImGui).
    void ProcessEvent(const SDL_Event& event);
    // Builds and renders one frame of the interface over whatever was drawn before (the world), with the
    // world labels under the widgets; then applies the player's actions to `ui`. Sets the context's screen
    // size to the window's divided by `uiScale`. The pointer comes from `input`, which the SDL translation filled.
    void Draw(ui::UiContext& ui, const ui::InputState& input, const std::vector<ScreenLabel>& labels = {});

    // The picture an icon name shows (Image and Slot widgets); RGBA rows from the top. Icons without a
    // picture show as a tinted square with the name's first letters.
    bool SetIcon(const std::string& name, int width, int height, const uint8_t* rgba);
    bool HasIcon(const std::string& name) const { return icons_.count(name) != 0; }
    // The offscreen picture (render_target.h) that the icon `name` shows, made at the first call with
    // that size and kept while the renderer lives; null when the driver refuses one (asked once).
    RenderTarget* IconTarget(const std::string& name, int width, int height);
    // Many icons in one picture (an atlas), each a rectangle of it in pixels: one texture for all, so
    // the interface never changes texture between them. Replaces the atlas set before, and every icon of
    // these names; false when the picture is empty.
    struct AtlasIcon {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;
    };
    bool SetIconAtlas(int width, int height, const uint8_t* rgba, const std::vector<AtlasIcon>& icons);

    // False: the world labels are drawn glyph by glyph, text and shadow, as Dear ImGui draws any text.
    // The picture is the same; the pictures of whole texts need a triangle pair per label instead.
    bool labelPictures = true;
    // Window pixels per logical pixel of the interface: the widgets are laid out on the window's size
    // divided by it (the game picks it from the window's size, engine/ui/ui_scale.h).
    float uiScale = 1;

private:
    explicit UiRenderer(Window& window);
    void Report(std::function<void(ui::UiContext&)> action) { reports_.push_back(std::move(action)); }

    void DrawTopLevel(ui::UiContext& ui, ui::Widget& w);
    void DrawWidget(ui::UiContext& ui, ui::Widget& w);
    void DrawPanel(ui::Panel& panel);
    void DrawButton(ui::Button& button);
    void DrawText(const ui::Text& text);
    void DrawIcon(const std::string& icon, const ui::Rect& r, Color tint, float fill, int fillMethod);
    void DrawBar(const ui::Bar& bar);
    void DrawSlider(ui::Slider& slider);
    void DrawToggle(ui::Toggle& toggle);
    void DrawInputField(ui::UiContext& ui, ui::InputField& field);
    void DrawDropDown(ui::DropDown& dropDown);
    void DrawSlot(ui::UiContext& ui, ui::Slot& slot);
    void DrawScrollView(ui::ScrollView& view);
    void DrawJoystick(ui::Joystick& stick);
    void HoverItem(ui::Widget& w);
    void DrawLabels(const std::vector<ScreenLabel>& labels);
    void DrawTooltip(const ui::UiContext& ui);
    void DrawDragged(const ui::UiContext& ui);

    struct Icon {
        unsigned texture = 0;
        int width = 0, height = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the part of the texture that is this icon
        // The texture is the atlas's or an offscreen picture's (targets_ has it, rows from the bottom, so
        // its v runs from 1 to 0), not the icon's own.
        bool shared = false;
    };
    unsigned atlasTexture_ = 0;

    Window& window_;
    ImGuiContext* context_ = nullptr;
    bool sdlBackend_ = false, glBackend_ = false;
    InterfaceFaces faces_;  // the interface font's regular, bold and italic faces
    std::unique_ptr<LabelAtlas> labelAtlas_;  // none: the world labels are drawn glyph by glyph
    std::map<std::string, Icon, std::less<>> icons_;
    std::map<std::string, std::unique_ptr<RenderTarget>, std::less<>> targets_;
    std::vector<std::function<void(ui::UiContext&)>> reports_;
    ui::WidgetRef hoverCandidate_;
    ui::WidgetRef activeInput_, lastActiveInput_;
    bool slotDragActive_ = false;
    float scale_ = 1;
};

}  // namespace dm
