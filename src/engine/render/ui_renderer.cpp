/*
 * Draws a widget tree through Dear ImGui and tells the tree what the player did with it. Draw runs
 * the frame in a fixed order: layout, world labels, one ImGui window for each top-level widget,
 * the tooltip and the dragged icon, then ImGui's own rendering. While the tree is walked no widget
 * is changed; actions are queued through Report as closures holding a WidgetRef, and run once
 * everything is drawn, because a click may close or reorder what the walk is still going through.
 * Hovering is settled by overwriting: the last widget drawn under the pointer wins. Pictures are
 * looked up by name in one table, whether they have their own texture or share one with an atlas
 * or a render target.
 */
#include "engine/render/ui_renderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/render_target.h"
#include "engine/render/gl_api.h"
#include "engine/core/text_markup.h"
#include "engine/render/label_atlas.h"
#include "engine/render/markup_text.h"
#include "engine/ui/utf8_text.h"

namespace dm {

using namespace ui;

namespace {

// The drag source, the drop target and the check for the end of a drag in Draw must all use this
// same type name.
constexpr const char* kSlotPayload = "dm.slot";

// The windows are only canvases: the widget tree decides their place, order and look, so ImGui may
// not move, raise, save or decorate them. The wheel is left to DrawScrollView.
constexpr ImGuiWindowFlags kWidgetWindow = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                           ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse;

ImVec2 V(Vector2 v) { return {v.x, v.y}; }
Vector2 V(ImVec2 v) { return {v.x, v.y}; }
ImU32 C(Color c) { return c.ToAbgr8(); }
ImVec4 C4(Color c) { return {c.r, c.g, c.b, c.a}; }
// Each channel stops at 1 and the alpha stays: (0.9, 0.5, 0.2) times 1.3 becomes (1, 0.65, 0.26).
Color Scaled(Color c, float f) {
    return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}

// A steady colour per icon name, for icons without a picture.
Color NameColor(const std::string& name) {
    if (name == kPlaceholderIcon) return Color::Gray(0.45f);
    // The FNV-1a hash gives a name the same colour in every run, which std::hash does not promise.
    // Three of its bytes make the channels, each between 0.35 and 0.35 + 255 / 510 = 0.85, so the
    // white initials stay readable on them.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    return {0.35f + float(h & 0xFF) / 510.0f, 0.35f + float((h >> 8) & 0xFF) / 510.0f,
            0.35f + float((h >> 16) & 0xFF) / 510.0f, 1};
}

// Makes the ImGui frame widgets (slider, input, combo, button) as tall as the widget's rectangle.
class FrameHeight {
public:
    // ImGui makes a frame as tall as the font plus twice this padding: a height of 30 with a font
    // of 16 needs 7 above and below. A rectangle lower than the font gets padding 0 and the frame
    // sticks out. The object must live until the ImGui widget has been called.
    explicit FrameHeight(float height) {
        const float pad = std::max(0.0f, (height - ImGui::GetFontSize()) * 0.5f);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, pad));
    }
    ~FrameHeight() { ImGui::PopStyleVar(); }
};

class Disabled {
public:
    // The flag is kept so that the destructor ends exactly what was begun here.
    explicit Disabled(bool disabled) : disabled_(disabled) {
        if (disabled_) ImGui::BeginDisabled();
    }
    ~Disabled() {
        if (disabled_) ImGui::EndDisabled();
    }

private:
    bool disabled_;
};

void PlaceCursor(const Rect& r) { ImGui::SetCursorScreenPos(ImVec2(r.x, r.y)); }

// Lives on the stack of DrawInputField for one ImGui call. It carries the wishes into the callback
// and brings back whether the caret was moved.
struct InputRequests {
    size_t limit = 0;         // characters; 0 for none
    bool caretToEnd = false;  // asked for and not done yet
    bool caretMoved = false;
};

// Cuts the field's text to its character limit while the player types, and puts the caret at the end
// when the game asked for it.
int InputCallback(ImGuiInputTextCallbackData* data) {
    auto* requests = static_cast<InputRequests*>(data->UserData);
    if (data->EventFlag == ImGuiInputTextFlags_CallbackAlways) {
        // ImGui calls back only for the active field, so a wish made before the focus arrives
        // waits here for a later frame.
        if (requests->caretToEnd && !requests->caretMoved) {
            // The selection is collapsed together with the caret; a text left selected would be
            // replaced by the next key typed.
            data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
            requests->caretMoved = true;
        }
        return 0;
    }
    const size_t limit = requests->limit;
    if (limit == 0 || data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
    const std::string_view text(data->Buf, size_t(data->BufTextLen));
    if (CodePointCount(text) <= limit) return 0;
    // The limit counts characters while ImGui counts bytes. With a limit of 3, "año1" has 4
    // characters in 5 bytes; the first three take 4 bytes, so one byte is deleted from position 4.
    // The cut is at the end, so typing in the middle of a full field pushes its last character
    // out.
    const size_t keep = FirstCodePoints(text, limit).size();
    data->DeleteChars(int(keep), data->BufTextLen - int(keep));
    return 0;
}

void AddTextCentered(ImDrawList* list, Vector2 center, const std::string& text, Color color, float scale) {
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize() * scale;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    // Rounded down to whole pixels, so that the glyphs are not smeared between two of them.
    const ImVec2 at(std::floor(center.x - extent.x * 0.5f), std::floor(center.y - extent.y * 0.5f));
    // The shadow goes first, one pixel right and down, and fades along with the text.
    list->AddText(font, size, ImVec2(at.x + 1, at.y + 1), C(Color::Black().WithAlpha(color.a * 0.8f)), text.c_str());
    list->AddText(font, size, at, C(color), text.c_str());
}

// A sector of a circle, clockwise from twelve o'clock, covering `fraction` of it.
void AddPie(ImDrawList* list, const Rect& r, float fraction, Color color) {
    if (fraction <= 0) return;
    fraction = std::min(fraction, 1.0f);
    const ImVec2 c(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    const float radius = std::max(r.w, r.h) * 0.75f;  // past the corners; the clip rectangle squares it
    // The screen's y grows downwards, so growing angles turn clockwise and -90 degrees is twelve
    // o'clock. A fraction of 0.25 ends at three o'clock.
    const float start = -IM_PI * 0.5f;
    list->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), true);
    // The centre must be the first point. ImGui fills the path as a fan of triangles from there,
    // which also covers a sector of more than half a circle, although that is not convex.
    list->PathLineTo(c);
    list->PathArcTo(c, radius, start, start + fraction * 2 * IM_PI, 32);
    list->PathFillConvex(C(color));
    list->PopClipRect();
}

// A text widget's markup in the faces of the interface font; a text whose widget turns markup off is
// shown as written.
void AddWidgetText(ImDrawList* list, const InterfaceFaces& faces, const Text& text) {
    const Rect& r = text.ScreenRect();
    const float size = ImGui::GetFontSize() * text.scale;
    const float wrap = text.wrap ? r.w : 0;
    // Text without markup is escaped and then takes the same way as the rest, so wrapping and
    // alignment need no second version.
    const MarkupLayout layout =
        LayoutMarkup(faces, size, text.richText ? text.text : EscapeMarkup(text.text), wrap);
    float x = r.x;
    if (text.align == TextAlign::Center) x = r.x + (r.w - layout.width) * 0.5f;
    if (text.align == TextAlign::Right) x = r.x + r.w - layout.width;
    // Wrapped text starts at the top. Other text is centred in the height, and when it is taller
    // than the rectangle it starts at the top instead of sticking out above.
    const float y = text.wrap ? r.y : r.y + std::max(0.0f, (r.h - layout.height) * 0.5f);
    if (text.backing.a > 0 && layout.width > 0)
        list->AddRectFilled(ImVec2(std::floor(x - 3), std::floor(y - 1)),
                            ImVec2(std::ceil(x + layout.width + 3), std::ceil(y + layout.height + 1)),
                            C(text.backing), 3);
    AddMarkup(list, layout, size, x, y, C(text.CurrentColor()));
}

// What a world label shows: its markup's text (the labels' pictures are of the regular face).
std::string LabelText(const std::string& text) {
    return text.find_first_of("<&") == std::string::npos ? text : PlainText(text);
}

// The box around everything visible in the widget's tree: the window a plain container draws in.
Rect VisibleBox(const Widget& w) {
    // Children may lie outside their parent, so the box grows over the visible descendants. A
    // child that clips counts only with its own rectangle, since nothing beyond it shows.
    const Rect& r = w.ScreenRect();
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    bool any = r.w > 0 && r.h > 0;
    for (const auto& c : w.Children()) {
        if (!c->visible || c->PendingDestroy()) continue;
        const Rect b = w.clipsChildren ? r : VisibleBox(*c);
        if (b.w <= 0 || b.h <= 0) continue;
        // A parent without a size contributes no corner: the first child with an area replaces the
        // starting values. Otherwise an empty container at (0, 0) would stretch the box to the
        // corner of the screen.
        if (!any) x0 = b.x, y0 = b.y, x1 = b.x + b.w, y1 = b.y + b.h;
        x0 = std::min(x0, b.x);
        y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.w);
        y1 = std::max(y1, b.y + b.h);
        any = true;
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// Whether anything in the widget's tree takes the pointer.
bool StopsPointer(const Widget& w) {
    // DrawTopLevel asks this to choose whether a window takes input at all. One blocking widget
    // anywhere below is enough; without any, the pointer passes through to what lies behind.
    if (w.blocksPointer) return true;
    for (const auto& c : w.Children())
        if (c->visible && StopsPointer(*c)) return true;
    return false;
}

}  // namespace

UiRenderer::UiRenderer(Window& window) : window_(window) {}

std::unique_ptr<UiRenderer> UiRenderer::Create(Window& window) {
    // Owned from the start: when a step below fails, the destructor shuts down only the back ends
    // whose flags are set.
    std::unique_ptr<UiRenderer> r(new UiRenderer(window));
    IMGUI_CHECKVERSION();
    r->context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(r->context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is kept between runs
    io.LogFilename = nullptr;
    // The faces have to be in ImGui's font atlas before the back end turns that atlas into a
    // texture further down.
    r->faces_ = BuildInterfaceFaces(*io.Fonts);
    if (!r->faces_.bold || !r->faces_.italic) log::Warning("render: no bold or italic face; such texts show regular");
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    // ImGui's default minimum would blow up the windows of small widgets. With no padding and no
    // border either, a window matches the rectangle it is given.
    style.WindowMinSize = ImVec2(1, 1);
    style.WindowPadding = ImVec2(0, 0);
    style.WindowBorderSize = 0;
    style.WindowRounding = 0;
    style.FrameRounding = 3;
    r->sdlBackend_ = ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    r->glBackend_ = r->sdlBackend_ && ImGui_ImplOpenGL3_Init("#version 330 core");
    // ImGui would otherwise put off making its device objects until the first frame. They are made
    // now because the filter of the font texture is set a few lines below.
    if (!r->glBackend_ || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        log::Error("render: the Dear ImGui back ends do not start");
        return nullptr;
    }
    // A pixel font drawn at whole pixels shows the same with nearest sampling, which is much cheaper for
    // a software renderer (it samples the font's white texel for every filled shape too). TrueType faces
    // are drawn at other sizes as well (small captions, big headings) and need smooth sampling there.
    if (!r->faces_.scalable) log::Warning("render: no DejaVu font in the system; the pixel font stands in");
    const GLint filter = r->faces_.scalable ? GL_LINEAR : GL_NEAREST;
    gl::BindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<intptr_t>(io.Fonts->TexID)));
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    if (io.Fonts->Fonts.Size > 0) r->labelAtlas_ = LabelAtlas::Create(*io.Fonts->Fonts[0]);
    if (!r->labelAtlas_) log::Warning("render: no texture for the world labels; they are drawn glyph by glyph");
    return r;
}

UiRenderer::~UiRenderer() {
    // Shared icons only borrow the texture of the atlas or of a render target. Those are freed
    // once each by the next two statements, so deleting them here as well would free them twice.
    for (auto& [name, icon] : icons_)
        if (!icon.shared) gl::DeleteTextures(1, &icon.texture);
    targets_.clear();
    if (atlasTexture_) gl::DeleteTextures(1, &atlasTexture_);
    // The back ends keep their state in the current context, so it is made current first and
    // destroyed last.
    if (context_) ImGui::SetCurrentContext(context_);
    if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
    if (context_) ImGui::DestroyContext(context_);
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool UiRenderer::SetIconAtlas(int width, int height, const uint8_t* rgba, const std::vector<AtlasIcon>& icons) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    // The texture is made on the first call; later calls replace its image under the same id.
    if (!atlasTexture_) gl::GenTextures(1, &atlasTexture_);
    gl::BindTexture(GL_TEXTURE_2D, atlasTexture_);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    for (const AtlasIcon& a : icons) {
        // A new name gets an empty entry here. An icon 32 wide at x = 64 in an atlas 256 wide ends
        // up with u from 64.5 / 256 to 95.5 / 256.
        Icon& icon = icons_[a.name];
        // A texture the name had to itself is released before the entry is overwritten, or its id
        // would be lost.
        if (icon.texture && !icon.shared) gl::DeleteTextures(1, &icon.texture);
        // Half a texel in from each edge, so smooth sampling never reads the neighbour.
        icon = {atlasTexture_, a.width, a.height, (float(a.x) + 0.5f) / float(width), (float(a.y) + 0.5f) / float(height),
                (float(a.x + a.width) - 0.5f) / float(width), (float(a.y + a.height) - 0.5f) / float(height), true};
    }
    return true;
}

bool UiRenderer::SetIcon(const std::string& name, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    Icon& icon = icons_[name];
    // A name served by the atlas or a render target so far is emptied first and gets a texture of
    // its own. Uploading into the shared id would overwrite the picture of every icon in it.
    if (icon.shared) icon = {};
    if (!icon.texture) gl::GenTextures(1, &icon.texture);
    icon.width = width;
    icon.height = height;
    gl::BindTexture(GL_TEXTURE_2D, icon.texture);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    return true;
}

RenderTarget* UiRenderer::IconTarget(const std::string& name, int width, int height) {
    // The first call for a name fixes the size; later calls return the same target whatever size
    // they ask for. A refused target is kept as null, so the driver is not asked again each frame.
    auto found = targets_.find(name);
    if (found != targets_.end()) return found->second.get();
    std::unique_ptr<RenderTarget> target = RenderTarget::Create(width, height);
    if (target) {
        auto icon = icons_.find(name);
        if (icon != icons_.end() && !icon->second.shared) gl::DeleteTextures(1, &icon->second.texture);
        // v runs from 1 to 0 because OpenGL's pictures begin with the bottom row and ImGui's with
        // the top one. The entry is marked shared since the texture belongs to the target.
        icons_[name] = Icon{target->texture(), width, height, 0, 1, 1, 0, true};
    }
    return targets_.emplace(name, std::move(target)).first->second.get();
}

void UiRenderer::Draw(UiContext& ui, const InputState& input, const std::vector<ScreenLabel>& labels) {
    ImGui::SetCurrentContext(context_);
    // The widgets live on the logical screen; ImGui draws it enlarged or shrunk to the window.
    scale_ = uiScale > 0 ? uiScale : 1;
    // A window 1920 wide at scale 1.5 gives a logical screen of 1280. This has to precede the
    // layout, which places the widgets on that screen.
    ui.SetScreenSize(window_.Size() * (1 / scale_));
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The pointer comes from the frame's own events: the back end asks the window system, which events
    // made up by tests or by touch emulation never reach. A press within the frame counts as held, so
    // that a click shorter than a frame is still seen.
    ImGuiIO& io = ImGui::GetIO();
    // These values replace what the SDL back end has just filled in, so they belong after its call
    // and before ImGui::NewFrame, which reads them.
    io.DisplaySize = V(ui.ScreenSize());
    // Logical size times this factor must again give real pixels: 1280 times 1.5 is 1920.
    io.DisplayFramebufferScale = ImVec2(io.DisplayFramebufferScale.x * scale_, io.DisplayFramebufferScale.y * scale_);
    io.MousePos = V(input.MousePosition() * (1 / scale_));
    for (int b = 0; b < kPointerButtonCount; ++b)
        io.MouseDown[b] = input.MouseButton(PointerButton(b)) || input.MouseButtonDown(PointerButton(b));
    ImGui::NewFrame();

    reports_.clear();
    hoverCandidate_.Reset();
    activeInput_.Reset();
    // Everything below draws from the widgets' rectangles, so they have to be settled first.
    ui.Layout();
    if (labelAtlas_) labelAtlas_->BeginFrame();
    DrawLabels(labels);
    for (const auto& child : ui.Root().Children()) DrawTopLevel(ui, *child);
    DrawTooltip(ui);
    DrawDragged(ui);

    // A slot drag ends when ImGui drops its payload: delivered to a slot this frame, or released elsewhere.
    const ImGuiPayload* payload = ImGui::GetDragDropPayload();
    const bool slotPayload = payload && payload->IsDataType(kSlotPayload);
    // The end is queued after the walk over the tree, so it comes behind a DropOn of the same
    // frame and the drop still finds its drag.
    if (slotDragActive_ && (!slotPayload || payload->Delivery)) {
        Report([](UiContext& c) { c.EndDrag(); });
        slotDragActive_ = false;
    }
    // Keyboard focus follows ImGui's active text field; it is given up only when ImGui let go of one, so
    // that focus asked for by game code (UiContext::Focus) survives the frame until ImGui takes it.
    if (InputField* active = activeInput_.As<InputField>()) {
        Report([ref = WidgetRef(active)](UiContext& c) { c.Focus(ref.As<InputField>()); });
    } else if (InputField* last = lastActiveInput_.As<InputField>()) {
        // Checked when the report runs, not now: an earlier report of this frame may already have
        // given the focus to another field, which must keep it.
        Report([ref = WidgetRef(last)](UiContext& c) {
            if (c.FocusedInput() == ref.Get()) c.Focus(nullptr);
        });
    }
    // Remembered for the next frame, where it shows that a field was let go and keeps
    // DrawInputField from asking for the focus again.
    lastActiveInput_ = activeInput_;

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    // Beyond the widgets themselves, only ImGui's own popups (an open drop-down list) are interface.
    const ImGuiWindow* hoveredWindow = GImGui->HoveredWindow;
    // The hovered window can be a child inside the popup, so the flags of its root are asked.
    const bool overPopup = hoveredWindow && (hoveredWindow->RootWindow->Flags & ImGuiWindowFlags_Popup);
    ui.ReportPointer(V(io.MousePos), overPopup);
    Widget* hovered = hoverCandidate_.Get();
    ui.Hover(hovered);
    // Run in the order they were queued, after the hover is known and ImGui is done with the
    // frame, so that they are free to change the tree.
    for (auto& report : reports_) report(ui);
    reports_.clear();
}

// --- the tree ------------------------------------------------------------------------------------------

void UiRenderer::DrawTopLevel(UiContext& ui, Widget& w) {
    if (!w.visible || w.PendingDestroy()) return;
    // ImGui clips to the window. A plain container therefore gets the box around all it shows,
    // while a blocking widget gets exactly its rectangle, so that its window does not catch the
    // pointer beside it.
    Rect box = w.blocksPointer ? w.ScreenRect() : VisibleBox(w);
    if (box.w <= 0 || box.h <= 0) return;
    // The serial number names the window, so ImGui recognizes it from frame to frame even when the
    // order of the widgets changes.
    const std::string id = "##ui" + std::to_string(w.Serial());
    ImGui::SetNextWindowPos(ImVec2(box.x, box.y));
    ImGui::SetNextWindowSize(ImVec2(box.w, box.h));
    ImGui::Begin(id.c_str(), nullptr, kWidgetWindow | (StopsPointer(w) ? 0 : ImGuiWindowFlags_NoInputs));
    // The tree's order is the drawing order: each window goes in front of those before it.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    // Asks the window, not an item, so a press on a child also raises its panel. The candidate set
    // here is only a start: widgets drawn later in this window overwrite it.
    if (w.blocksPointer && ImGui::IsWindowHovered()) {
        hoverCandidate_ = &w;
        if (w.Type() == WidgetType::Panel && ImGui::IsMouseClicked(ImGuiMouseButton_Left))
            Report([ref = WidgetRef(&w)](UiContext& c) {
                if (Widget* p = ref.Get()) c.BringToFront(*p);
            });
    }
    DrawWidget(ui, w);
    ImGui::End();
}

void UiRenderer::DrawWidget(UiContext& ui, Widget& w) {
    if (!w.visible || w.PendingDestroy()) return;
    // The widget's address opens an id scope, so fixed labels such as "##slider" can occur many
    // times in one window.
    ImGui::PushID(&w);
    switch (w.Type()) {
        case WidgetType::Panel:
            DrawPanel(static_cast<Panel&>(w));
            break;
        case WidgetType::Button:
            DrawButton(static_cast<Button&>(w));
            break;
        case WidgetType::Text:
            DrawText(static_cast<const Text&>(w));
            break;
        case WidgetType::Image: {
            const auto& image = static_cast<const Image&>(w);
            DrawIcon(image.icon, image.ScreenRect(), image.CurrentColor(), image.fillAmount, int(image.fillMethod));
            HoverItem(w);
            break;
        }
        case WidgetType::Bar:
            DrawBar(static_cast<const Bar&>(w));
            HoverItem(w);
            break;
        case WidgetType::Slider:
            DrawSlider(static_cast<Slider&>(w));
            break;
        case WidgetType::Toggle:
            DrawToggle(static_cast<Toggle&>(w));
            break;
        case WidgetType::InputField:
            DrawInputField(ui, static_cast<InputField&>(w));
            break;
        case WidgetType::DropDown:
            DrawDropDown(static_cast<DropDown&>(w));
            break;
        case WidgetType::Slot:
            DrawSlot(ui, static_cast<Slot&>(w));
            break;
        case WidgetType::ScrollView:
            DrawScrollView(static_cast<ScrollView&>(w));
            break;
        case WidgetType::Joystick:
            DrawJoystick(static_cast<Joystick&>(w));
            break;
        case WidgetType::Container:
        case WidgetType::SlotList:
            // These two paint nothing themselves. They get a hover item only when they block the
            // pointer or have a tooltip, and otherwise leave the widget beneath them hovered.
            if (w.blocksPointer || !w.tooltip.empty()) HoverItem(w);
            break;
    }
    const Rect& r = w.ScreenRect();
    // The last argument cuts the rectangle with the one already in force, so a clipping widget
    // inside another never shows beyond the outer one.
    if (w.clipsChildren) ImGui::PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), true);
    // Children come after their parent, so they cover it and win the hover over it.
    for (const auto& child : w.Children()) DrawWidget(ui, *child);
    if (w.clipsChildren) ImGui::PopClipRect();
    ImGui::PopID();
}

// An item of the widget's size that only tells whether the pointer is over it.
void UiRenderer::HoverItem(Widget& w) {
    const Rect& r = w.ScreenRect();
    if (r.w <= 0 || r.h <= 0) return;
    PlaceCursor(r);
    // A dummy takes no presses, so it can lie under buttons drawn later at the same place.
    ImGui::Dummy(ImVec2(r.w, r.h));
    // The flag keeps the hover working while another item is held down.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) hoverCandidate_ = &w;
}

// --- widgets ---------------------------------------------------------------------------------------------

void UiRenderer::DrawPanel(Panel& panel) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const Rect& r = panel.ScreenRect();
    const Rect bar = panel.TitleBarRect();
    // The title bar covers the top of the window, so the background starts below it.
    list->AddRectFilled(ImVec2(r.x, r.y + bar.h), ImVec2(r.x + r.w, r.y + r.h), C(panel.CurrentColor()), 4,
                        bar.h > 0 ? ImDrawFlags_RoundCornersBottom : ImDrawFlags_RoundCornersAll);
    list->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), C(Color::Gray(0.45f, 0.9f)), 4);
    // Ahead of the return below, so that panels without a title bar are hovered too.
    HoverItem(panel);
    if (panel.titleHeight <= 0) return;

    const Rect close = panel.CloseBoxRect();
    list->AddRectFilled(ImVec2(bar.x, bar.y), ImVec2(bar.x + bar.w, bar.y + bar.h), C(panel.titleColor), 4,
                        ImDrawFlags_RoundCornersTop);
    list->AddText(ImVec2(bar.x + 8, bar.y + (bar.h - ImGui::GetFontSize()) * 0.5f), C(panel.textColor),
                  panel.title.c_str());
    // The drag area leaves out the width of the close box, so a press on the box does not also
    // move the panel: a bar of 300 with a box of 20 leaves 280.
    const float dragWidth = bar.w - close.w;
    if (panel.draggable && dragWidth > 0) {
        PlaceCursor(bar);
        // Once pressed, the button stays active until the mouse is released, even when the pointer
        // runs ahead of the panel. Each frame then reports only the step since the last one.
        ImGui::InvisibleButton("##title", ImVec2(dragWidth, bar.h));
        const ImVec2 delta = ImGui::GetIO().MouseDelta;
        if (ImGui::IsItemActive() && (delta.x != 0 || delta.y != 0))
            Report([ref = WidgetRef(&panel), d = V(delta)](UiContext& c) {
                if (auto* p = ref.As<Panel>()) c.MovePanel(*p, d);
            });
    }
    if (close.w > 0) {
        PlaceCursor(close);
        ImGui::PushStyleColor(ImGuiCol_Button, C4(Color::Clear()));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, C4(Color::Hex(0xC0392BFF)));
        if (ImGui::Button("x", ImVec2(close.w, close.h)))
            Report([ref = WidgetRef(&panel)](UiContext& c) {
                if (auto* p = ref.As<Panel>()) c.ClosePanel(*p);
            });
        ImGui::PopStyleColor(2);
    }
}

void UiRenderer::DrawButton(Button& button) {
    const Rect& r = button.ScreenRect();
    const Color base = button.color;
    ImGui::PushStyleColor(ImGuiCol_Button, C4(base));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, C4(button.hoverColor.value_or(Scaled(base, 1.3f))));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, C4(Scaled(base, 0.8f)));
    ImGui::PushStyleColor(ImGuiCol_Text, C4(button.textColor));
    {
        // The inner block makes both guards end before the colours are popped. Disabled and
        // FrameHeight each undo their own change, so an early end would let the button be drawn
        // without it.
        Disabled off(!button.InteractableInHierarchy());
        FrameHeight height(r.h);
        PlaceCursor(r);
        // The suffix is not shown; it gives the button a label to be identified by even when its
        // text is empty.
        const std::string label = button.text + "##button";
        if (ImGui::Button(label.c_str(), ImVec2(r.w, r.h)))
            Report([ref = WidgetRef(&button)](UiContext& c) {
                if (Widget* b = ref.Get()) c.Activate(*b);
            });
        // A disabled button still counts as hovered.
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) hoverCandidate_ = &button;
    }
    ImGui::PopStyleColor(4);
}

void UiRenderer::DrawText(const Text& text) {
    AddWidgetText(ImGui::GetWindowDrawList(), faces_, text);
    // Text without a tooltip stays out of the hover, so it does not take it from the widget it
    // lies on.
    if (!text.tooltip.empty()) HoverItem(const_cast<Text&>(text));
}

void UiRenderer::DrawIcon(const std::string& icon, const Rect& r, Color tint, float fill, int fillMethod) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0 || r.w <= 0 || r.h <= 0) return;
    // A radial fill shows no picture, only a sector in the tint, whatever the icon's name.
    if (FillMethod(fillMethod) == FillMethod::Radial) {
        AddPie(list, r, fill, tint);
        return;
    }
    // The fill cuts the rectangle and the texture coordinates by the same share, so the icon is
    // uncovered and not squeezed. A horizontal fill of 0.25 on a width of 40 shows the left 10
    // pixels with u up to 0.25.
    Rect part = r;
    ImVec2 uv0(0, 0), uv1(1, 1);
    if (FillMethod(fillMethod) == FillMethod::Horizontal) {
        part.w = r.w * fill;
        uv1.x = fill;
    } else {
        // Grows from the bottom: 0.25 of a height of 40 starts 30 pixels down, with v from 0.75.
        part.y = r.y + r.h * (1 - fill);
        part.h = r.h * fill;
        uv0.y = 1 - fill;
    }
    const ImVec2 a(part.x, part.y), b(part.x + part.w, part.y + part.h);
    auto it = icons_.find(icon);
    if (it != icons_.end()) {
        // The fill's part of the icon's own part of its texture.
        const Icon& i = it->second;
        // This also holds for the upside-down pictures of render targets: with v0 = 1, v1 = 0 and
        // a start of 0.75 the top edge reads v = 0.25.
        const ImVec2 t0(i.u0 + (i.u1 - i.u0) * uv0.x, i.v0 + (i.v1 - i.v0) * uv0.y);
        const ImVec2 t1(i.u0 + (i.u1 - i.u0) * uv1.x, i.v0 + (i.v1 - i.v0) * uv1.y);
        list->AddImage(reinterpret_cast<ImTextureID>(intptr_t(i.texture)), a, b, t0, t1, C(tint));
        return;
    }
    // An empty name means a plain coloured rectangle. A name without a picture goes on to get its
    // own colour and initials.
    if (icon.empty()) {
        list->AddRectFilled(a, b, C(tint));
        return;
    }
    const Color face = NameColor(icon);
    list->AddRectFilled(a, b, C(Color(face.r * tint.r, face.g * tint.g, face.b * tint.b, tint.a)), 3);
    // Counted in characters and not in bytes, so a letter of several bytes is not split.
    const std::string initials = FirstCodePoints(icon, 2);
    // The initials grow with the icon: normal size at a height of 32, double at 64, and never
    // below 0.6.
    AddTextCentered(list, r.Center(), initials, Color::White().WithAlpha(tint.a), std::max(0.6f, r.h / 32.0f));
}

void UiRenderer::DrawBar(const Bar& bar) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const Rect& r = bar.ScreenRect();
    list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), C(bar.CurrentColor()), 2);
    // Values out of range show as an empty or a full bar; the widget's own value is left as it is.
    const float v = std::clamp(bar.value, 0.0f, 1.0f);
    if (v > 0) list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w * v, r.y + r.h), C(bar.fillColor), 2);
    if (!bar.text.empty()) AddTextCentered(list, r.Center(), bar.text, bar.textColor, 1);
}

void UiRenderer::DrawSlider(Slider& slider) {
    const Rect& r = slider.ScreenRect();
    ImGui::PushStyleColor(ImGuiCol_FrameBg, C4(slider.CurrentColor()));
    {
        Disabled off(!slider.InteractableInHierarchy());
        FrameHeight height(r.h);
        PlaceCursor(r);
        ImGui::SetNextItemWidth(r.w);
        // ImGui changes this copy. The widget keeps its old value until the report runs, so the
        // rest of the frame sees one consistent state.
        float value = slider.value;
        // ImGui rounds the value to the digits the format shows, so "%.0f" also makes the slider
        // stop at whole numbers.
        if (ImGui::SliderFloat("##slider", &value, slider.min, slider.max, slider.wholeNumbers ? "%.0f" : "%.2f"))
            Report([ref = WidgetRef(&slider), value](UiContext& c) {
                if (auto* s = ref.As<Slider>()) c.SetSliderValue(*s, value);
            });
        if (ImGui::IsItemHovered()) hoverCandidate_ = &slider;
    }
    ImGui::PopStyleColor();
}

void UiRenderer::DrawToggle(Toggle& toggle) {
    const Rect& r = toggle.ScreenRect();
    Disabled off(!toggle.InteractableInHierarchy());
    // ImGui's check box is a square as high as the frame. The cap keeps a tall toggle from getting
    // a huge box: with a font of 16 it is 24 at most.
    FrameHeight height(std::min(r.h, ImGui::GetFontSize() + 8));
    PlaceCursor(r);
    bool on = toggle.on;
    const std::string label = toggle.text + "##toggle";
    if (ImGui::Checkbox(label.c_str(), &on))
        Report([ref = WidgetRef(&toggle), on](UiContext& c) {
            if (auto* t = ref.As<Toggle>()) c.SetToggle(*t, on);
        });
    if (ImGui::IsItemHovered()) hoverCandidate_ = &toggle;
}

void UiRenderer::DrawInputField(UiContext& ui, InputField& field) {
    const Rect& r = field.ScreenRect();
    ImGui::PushStyleColor(ImGuiCol_FrameBg, C4(field.CurrentColor()));
    ImGui::PushStyleColor(ImGuiCol_Text, C4(field.textColor));
    {
        Disabled off(!field.InteractableInHierarchy());
        FrameHeight height(r.h);
        PlaceCursor(r);
        ImGui::SetNextItemWidth(r.w);
        // Focus given by game code reaches ImGui here, until ImGui reports the field active.
        if (ui.FocusedInput() == &field && lastActiveInput_.Get() != &field) ImGui::SetKeyboardFocusHere();
        // A copy again; comparing it with the field's text after the call tells whether the player
        // edited it.
        std::string text = field.text;
        ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackEdit |
                                    ImGuiInputTextFlags_CallbackAlways;
        if (field.password) flags |= ImGuiInputTextFlags_Password;
        // A negative limit becomes 0, which the callback takes as no limit.
        InputRequests requests{size_t(std::max(0, field.characterLimit)), field.caretToEnd};
        const bool entered =
            ImGui::InputTextWithHint("##input", field.placeholder.c_str(), &text, flags, InputCallback, &requests);
        // The wish is cleared only after the callback has carried it out, so one made for a field
        // that is not active yet stays alive.
        if (requests.caretMoved)
            Report([ref = WidgetRef(&field)](UiContext&) {
                if (auto* f = ref.As<InputField>()) f->caretToEnd = false;
            });
        if (text != field.text)
            Report([ref = WidgetRef(&field), text](UiContext& c) {
                if (auto* f = ref.As<InputField>()) c.EditText(*f, text);
            });
        // Queued after the edit, so an Enter in the same frame as the last keystroke submits the
        // new text.
        if (entered)
            Report([ref = WidgetRef(&field)](UiContext& c) {
                if (auto* f = ref.As<InputField>()) c.Submit(*f);
            });
        if (ImGui::IsItemActive()) activeInput_ = &field;
        if (ImGui::IsItemHovered()) hoverCandidate_ = &field;
    }
    ImGui::PopStyleColor(2);
}

void UiRenderer::DrawDropDown(DropDown& dropDown) {
    const Rect& r = dropDown.ScreenRect();
    ImGui::PushStyleColor(ImGuiCol_FrameBg, C4(dropDown.CurrentColor()));
    ImGui::PushStyleColor(ImGuiCol_Text, C4(dropDown.textColor));
    {
        Disabled off(!dropDown.InteractableInHierarchy());
        FrameHeight height(r.h);
        PlaceCursor(r);
        ImGui::SetNextItemWidth(r.w);
        const std::string preview = dropDown.SelectedText();
        if (ImGui::BeginCombo("##dropdown", preview.c_str())) {
            for (int i = 0; i < int(dropDown.options.size()); ++i) {
                // The index serves as id, so two options with the same text remain separate
                // entries.
                ImGui::PushID(i);
                if (ImGui::Selectable(dropDown.options[size_t(i)].c_str(), i == dropDown.selected))
                    Report([ref = WidgetRef(&dropDown), i](UiContext& c) {
                        if (auto* d = ref.As<DropDown>()) c.SelectOption(*d, i);
                    });
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        if (ImGui::IsItemHovered()) hoverCandidate_ = &dropDown;
    }
    ImGui::PopStyleColor(2);
}

void UiRenderer::DrawSlot(UiContext& ui, Slot& slot) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const Rect& r = slot.ScreenRect();
    if (r.w <= 0 || r.h <= 0) return;
    const auto dragged = ui.Dragged();
    // The slot a drag started from stays in place but its icon fades to 0.35 of its alpha.
    const bool beingDragged = dragged && dragged->source == &slot;
    // Leaves 3 pixels on each side for the frame: a slot of 40 holds an icon of 34.
    const Rect inner{r.x + 3, r.y + 3, r.w - 6, r.h - 6};
    // Under an icon only the frame around it shows: no need to fill what the icon covers.
    if (slot.icon.empty() || slot.iconTint.a < 1) {
        list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), C(slot.CurrentColor()), 3);
    } else {
        list->AddRect(ImVec2(r.x + 1.5f, r.y + 1.5f), ImVec2(r.x + r.w - 1.5f, r.y + r.h - 1.5f),
                      C(slot.CurrentColor()), 3, 0, 3);
    }
    if (!slot.icon.empty()) {
        const Color tint = beingDragged ? slot.iconTint.WithAlpha(slot.iconTint.a * 0.35f) : slot.iconTint;
        // A slot that cannot be used shows its icon at half brightness with the same alpha.
        DrawIcon(slot.icon, inner, slot.InteractableInHierarchy() ? tint : Scaled(tint, 0.5f), 1,
                 int(FillMethod::Horizontal));
    }
    // Painted over the icon and under the texts; a cooldown of 0 draws nothing.
    AddPie(list, inner, slot.cooldown, Color::Black().WithAlpha(0.6f));
    if (!slot.cooldownText.empty()) {
        // On a plate of its own: the icon under it may be busy.
        const ImVec2 size = ImGui::CalcTextSize(slot.cooldownText.c_str());
        const Vector2 c = r.Center();
        list->AddRectFilled(ImVec2(std::floor(c.x - size.x * 0.5f - 3), std::floor(c.y - size.y * 0.5f - 1)),
                            ImVec2(std::ceil(c.x + size.x * 0.5f + 3), std::ceil(c.y + size.y * 0.5f + 1)),
                            C(Color::Black().WithAlpha(0.75f)), 3);
        AddTextCentered(list, c, slot.cooldownText, Color::White(), 1);
    }
    if (!slot.labelText.empty()) list->AddText(ImVec2(r.x + 3, r.y + 2), C(Color::White()), slot.labelText.c_str());
    if (!slot.amountText.empty()) {
        const ImVec2 size = ImGui::CalcTextSize(slot.amountText.c_str());
        list->AddText(ImVec2(r.x + r.w - size.x - 3, r.y + r.h - size.y - 2), C(Color::White()),
                      slot.amountText.c_str());
    }

    PlaceCursor(r);
    // The button is invisible and comes after the painting. The hover, drag source and drop target
    // calls below all refer to the last item, so no other item may be placed between them and this
    // one.
    const bool clicked = ImGui::InvisibleButton("##slot", ImVec2(r.w, r.h));
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) hoverCandidate_ = &slot;
    if (clicked)
        Report([ref = WidgetRef(&slot)](UiContext& c) {
            if (Widget* s = ref.Get()) c.Activate(*s);
        });
    // ImGui drags only with the left button; slots dragged with another button need the pointer calls.
    if (slot.draggable && slot.dragButton == PointerButton::Left &&
        ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceNoPreviewTooltip)) {
        // The payload mainly tells ImGui that a slot is on its way: the drop target does not read
        // the number, and DropOn is told only where the drag ended. ImGui's own preview is off
        // because DrawDragged paints the icon.
        const uint64_t serial = slot.Serial();
        ImGui::SetDragDropPayload(kSlotPayload, &serial, sizeof serial, ImGuiCond_Once);
        // The source call is true in every frame of the drag, so this flag lets BeginDrag be
        // reported once. Draw resets it when the drag ends.
        if (!slotDragActive_) {
            slotDragActive_ = true;
            Report([ref = WidgetRef(&slot)](UiContext& c) {
                if (auto* s = ref.As<Slot>()) c.BeginDrag(*s, PointerButton::Left);
            });
        }
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        // Without further flags this gives the payload only in the frame the button is released
        // over the slot, so a drop is reported once.
        if (ImGui::AcceptDragDropPayload(kSlotPayload))
            Report([ref = WidgetRef(&slot)](UiContext& c) {
                if (auto* s = ref.As<Slot>()) c.DropOn(*s, PointerButton::Left);
            });
        ImGui::EndDragDropTarget();
    }
}

void UiRenderer::DrawScrollView(ScrollView& view) {
    const Rect& r = view.ScreenRect();
    if (view.color.a > 0)
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h),
                                                  C(view.CurrentColor()));
    HoverItem(view);
    const float wheel = ImGui::GetIO().MouseWheel;
    // The window test keeps a view from scrolling when another window covers it; the rectangle
    // test keeps the wheel to the view's own part of its window.
    if (wheel != 0 && ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) && r.Contains(V(ImGui::GetIO().MousePos)))
        Report([ref = WidgetRef(&view), wheel](UiContext& c) {
            if (auto* v = ref.As<ScrollView>()) c.Scroll(*v, wheel);
        });
}

void UiRenderer::DrawJoystick(Joystick& stick) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const Rect& r = stick.ScreenRect();
    const float radius = std::min(r.w, r.h) * 0.5f;
    const Vector2 c = r.Center();
    list->AddCircleFilled(V(c), radius, C(stick.CurrentColor()), 32);
    // The stick's y points up and the screen's down, hence the minus. At full tilt the knob's
    // centre is 0.6 of the radius out and the knob itself 0.4 wide, so it just touches the rim.
    const Vector2 knob = c + Vector2(stick.Value().x, -stick.Value().y) * (radius * 0.6f);
    list->AddCircleFilled(V(knob), radius * 0.4f, C(stick.knobColor), 24);
    PlaceCursor(r);
    ImGui::InvisibleButton("##stick", ImVec2(r.w, r.h));
    if (ImGui::IsItemHovered()) hoverCandidate_ = &stick;
    // Holds as long as the button is down, even with the pointer outside the circle.
    if (ImGui::IsItemActive()) {
        const Vector2 value = stick.ValueAt(V(ImGui::GetIO().MousePos));
        Report([ref = WidgetRef(&stick), value](UiContext& ctx) {
            if (auto* j = ref.As<Joystick>()) ctx.MoveJoystick(*j, value);
        });
    } else if (stick.Value() != Vector2()) {
        // Nobody holds the stick, so it is sent back to the middle; once its value is zero nothing
        // more is reported.
        Report([ref = WidgetRef(&stick)](UiContext& ctx) {
            if (auto* j = ref.As<Joystick>()) ctx.MoveJoystick(*j, {});
        });
    }
}

// --- overlays --------------------------------------------------------------------------------------------

void UiRenderer::DrawLabels(const std::vector<ScreenLabel>& labels) {
    // The background list lies behind all windows, so the interface covers the labels.
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // Labels come in window pixels and keep their size there, whatever the interface's scale.
    for (ScreenLabel label : labels) {
        // Cancels the enlargement ImGui applies later: window pixel 300 at scale 1.5 becomes 200
        // here and is drawn at 300 again.
        label.position = label.position * (1 / scale_);
        label.scale /= scale_;
        const std::string text = LabelText(label.text);
        // Null when there is no atlas, when pictures are switched off or when the atlas has none
        // for this text. The label is then drawn glyph by glyph.
        const LabelAtlas::Sprite* sprite = labelAtlas_ && labelPictures ? labelAtlas_->Find(text) : nullptr;
        if (!sprite) {
            AddTextCentered(list, label.position, text, label.color, label.scale);
            continue;
        }
        if (sprite->w <= 0) continue;
        // The box placed as AddTextCentered places the text (the shadow's pixel sticks out right and
        // down); the quad covers only the picture of its ink.
        const float s = label.scale;
        // The picture is one pixel wider and higher than the text because of the shadow. Taking it
        // off keeps the text itself centred: a width of 41 at scale 1 starts 20 pixels left of the
        // middle.
        const ImVec2 box(std::floor(label.position.x - (sprite->width - 1) * s * 0.5f),
                         std::floor(label.position.y - (sprite->height - 1) * s * 0.5f));
        const ImVec2 at(box.x + sprite->x * s, box.y + sprite->y * s);
        list->AddImage(reinterpret_cast<ImTextureID>(intptr_t(labelAtlas_->Texture())), at,
                       ImVec2(at.x + sprite->w * s, at.y + sprite->h * s), ImVec2(sprite->u0, sprite->v0),
                       ImVec2(sprite->u1, sprite->v1), C(label.color));
    }
    // The quads above only note which texture they use. It is read when Draw renders the frame, so
    // one upload after the loop is in time for all of them.
    if (labelAtlas_) labelAtlas_->Upload();
}

void UiRenderer::DrawTooltip(const UiContext& ui) {
    const TooltipView tip = ui.Tooltip();
    if (!tip.visible) return;
    constexpr float kPad = 6, kWrap = 280;
    // Laid out before it is placed, because its size decides on which side of the widget it fits.
    const MarkupLayout layout = LayoutMarkup(faces_, ImGui::GetFontSize(), tip.text, kWrap);
    const ImVec2 text(layout.width, layout.height);
    const Vector2 screen = ui.ScreenSize();
    const float w = text.x + 2 * kPad, h = text.y + 2 * kPad;
    // Beside the widget it explains, to the right and else to the left, kept on the screen.
    float x = tip.ownerRect.x + tip.ownerRect.w + 4;
    // On a screen 800 wide, a widget at 700 with a width of 60 and a tip 120 wide: 764 + 120 is
    // too far right, so the tip moves to 700 - 120 - 4 = 576.
    if (x + w > screen.x) x = tip.ownerRect.x - w - 4;
    // The inner maximum keeps the upper bound from falling below 0 when the tip is larger than the
    // screen, since std::clamp needs its bounds in order. Such a tip starts at the edge.
    x = std::clamp(x, 0.0f, std::max(0.0f, screen.x - w));
    const float y = std::clamp(tip.ownerRect.y, 0.0f, std::max(0.0f, screen.y - h));
    ImDrawList* list = ImGui::GetForegroundDrawList();
    list->AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), C(Color::Gray(0.08f, 0.95f)), 4);
    list->AddRect(ImVec2(x, y), ImVec2(x + w, y + h), C(Color::Gray(0.5f)), 4);
    AddMarkup(list, layout, ImGui::GetFontSize(), x + kPad, y + kPad, C(Color::White()));
}

void UiRenderer::DrawDragged(const UiContext& ui) {
    const auto dragged = ui.Dragged();
    if (!dragged || dragged->icon.empty()) return;
    // A square of 40 with the pointer in its middle, whatever the size of the slot it came from.
    const Rect at{dragged->pointer.x - 20, dragged->pointer.y - 20, 40, 40};
    // On top of everything, windows included.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    auto it = icons_.find(dragged->icon);
    const Color tint = dragged->tint.WithAlpha(dragged->tint.a * 0.85f);
    // The same choice between picture and initials as in DrawIcon, which cannot be used here
    // because it paints into the current window's list and not into the foreground.
    if (it != icons_.end()) {
        const Icon& i = it->second;
        list->AddImage(reinterpret_cast<ImTextureID>(intptr_t(i.texture)), ImVec2(at.x, at.y),
                       ImVec2(at.x + at.w, at.y + at.h), ImVec2(i.u0, i.v0), ImVec2(i.u1, i.v1), C(tint));
    } else {
        const Color face = NameColor(dragged->icon);
        list->AddRectFilled(ImVec2(at.x, at.y), ImVec2(at.x + at.w, at.y + at.h),
                            C(Color(face.r * tint.r, face.g * tint.g, face.b * tint.b, tint.a)), 3);
        AddTextCentered(list, at.Center(), FirstCodePoints(dragged->icon, 2), Color::White(), 1.2f);
    }
}

}  // namespace dm
