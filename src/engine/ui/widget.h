#pragma once
// The retained widget tree of the client's interface. Panels build their widgets once, set their contents
// every frame from the game's state and learn about the player's actions through callbacks; a front end
// (the Dear ImGui renderer in engine/render, or the pointer calls of UiContext in tests) reports clicks,
// drags and typing to the UiContext, which applies them to the widgets. The widgets are the only truth:
// nothing here knows about windows, SDL or OpenGL, so a test can run any panel without a window.
//
// Geometry is in screen pixels with y downwards. A widget's rectangle is placed inside its parent's
// content rectangle: the point `anchor` (fractions of the parent's size) plus `position` is where the
// point `pivot` (fractions of the widget's own size) goes. A parent with a layout places its visible
// children itself, one after the other, and ignores their anchors. Rectangles are computed by a layout
// pass (UiContext runs it before every input and every update) and read with ScreenRect().
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace dm::ui {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    constexpr bool operator==(const Rect&) const = default;
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + w, y + h}; }
    constexpr Vector2 Size() const { return {w, h}; }
    constexpr Vector2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Half-open: the left and top edges are inside, the right and bottom edges are not.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

enum class WidgetType : uint8_t {
    Container,
    Panel,
    Button,
    Text,
    Image,
    Bar,
    Slider,
    Toggle,
    InputField,
    DropDown,
    Slot,
    SlotList,
    ScrollView,
    Joystick
};

enum class Anchor : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// How a parent places its visible children: one under the other, side by side, or in rows of `columns`
// cells the size of the first visible child.
enum class Layout : uint8_t { None, Vertical, Horizontal, Grid };

class Widget {
public:
    explicit Widget(std::string name = {});
    virtual ~Widget();
    Widget& operator=(const Widget&) = delete;

    virtual WidgetType Type() const { return WidgetType::Container; }
    // A deep copy, children included, that belongs to no parent: how prototypes are instantiated.
    virtual std::unique_ptr<Widget> Clone() const { return std::unique_ptr<Widget>(new Widget(*this)); }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The name read as a decimal int32 (slots are named by their index); 0 when it is not one.
    int32_t NameAsIndex() const;
    // Unique per widget for the life of the process; front ends use it as a stable id.
    uint64_t Serial() const { return serial_; }

    // --- geometry -------------------------------------------------------------------------------------
    Vector2 anchor;    // point of the parent's content rectangle, as fractions of its size
    Vector2 pivot;     // point of this widget placed there, as fractions of its own size
    Vector2 position;  // offset from the anchor point, pixels
    Vector2 size;
    // Fill the parent's content rectangle less `margin` on every side; anchor, pivot and size are ignored.
    bool fillParent = false;
    float margin = 0;
    Layout layout = Layout::None;
    float spacing = 0;  // between children placed by the layout
    float padding = 0;  // inside this widget's content rectangle, on every side, for the layout
    int columns = 1;    // for Layout::Grid
    // With a layout: grow or shrink `size` to the children along the layout's direction (both for a grid).
    bool fitContent = false;
    // Every update, move the widget back inside the screen if any part of it left it.
    bool keepInScreen = false;

    // Sets anchor and pivot to the same corner, edge middle or centre.
    void SetAnchor(Anchor a);
    // The rectangle of the last layout pass.
    const Rect& ScreenRect() const { return rect_; }
    // Where children are placed: the screen rectangle, or less for widgets with a frame of their own.
    virtual Rect ContentRect() const { return rect_; }
    // Computes the rectangles of this widget and all below it inside `parentContent`.
    void LayoutTree(const Rect& parentContent);

    // --- state ----------------------------------------------------------------------------------------
    bool visible = true;
    // A widget that is not interactable ignores clicks and edits, and so does everything below it.
    bool interactable = true;
    // Whether the widget stops the pointer: hit tests find it and the pointer counts as over the UI there.
    // Plain containers and texts let it through, so the world behind them stays clickable.
    bool blocksPointer = false;
    // Children are cut to this widget's rectangle, for drawing and for hit tests.
    bool clipsChildren = false;
    Color color = Color::White();
    // Shown instead of `color` while the pointer is over the widget or anything below it.
    std::optional<Color> hoverColor;
    // Shown 0.5 s after the pointer comes to rest over the widget; empty for none.
    std::string tooltip;
    // Free text for the game, such as the kind of a slot.
    std::string tag;

    bool VisibleInHierarchy() const;
    bool InteractableInHierarchy() const;
    bool IsHovered() const { return hovered_; }
    Color CurrentColor() const { return hovered_ && hoverColor ? *hoverColor : color; }

    // --- tree -----------------------------------------------------------------------------------------
    Widget* Parent() const { return parent_; }
    Widget* Root();
    size_t ChildCount() const { return children_.size(); }
    Widget& Child(size_t index) const { return *children_.at(index); }
    const std::vector<std::unique_ptr<Widget>>& Children() const { return children_; }
    size_t IndexInParent() const;
    bool IsDescendantOf(const Widget& ancestor) const;

    template <typename T, typename... Args>
    T& Add(Args&&... args) {
        return static_cast<T&>(Adopt(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Widget& Adopt(std::unique_ptr<Widget> child);
    // Destroys the child at once. Never call it from inside a callback of that child or of anything below
    // it: use Destroy() there.
    void RemoveChild(Widget& child);
    // Destroys the children from `index` on, the last one first.
    void RemoveChildrenFrom(size_t index);
    // Makes this the last of its siblings: drawn on top of them and hit first.
    void MoveToFront();
    // Hides the widget now and removes it at the UiContext's next update; safe from its own callbacks.
    void Destroy();
    bool PendingDestroy() const { return pendingDestroy_; }

    // The first descendant (depth first, in child order) with that name. A path "Inventory/3" looks for
    // "3" below the first "Inventory". Null when there is none.
    Widget* Find(std::string_view path);
    template <typename T>
    T* FindAs(std::string_view path) {
        return dynamic_cast<T*>(Find(path));
    }

protected:
    // Deep copy for Clone(): same settings and callbacks, copies of the children, no parent.
    Widget(const Widget& other);

private:
    friend class UiContext;
    friend class WidgetRef;
    Widget* FindOne(std::string_view name);
    void PlaceChildren();
    void SweepDestroyed();

    std::string name_;
    uint64_t serial_;
    Widget* parent_ = nullptr;
    std::vector<std::unique_ptr<Widget>> children_;
    Rect rect_;
    bool hovered_ = false;
    bool pendingDestroy_ = false;
    std::shared_ptr<char> alive_;  // expires with the widget; WidgetRef watches it
};

// A reference to a widget that turns null when the widget is destroyed.
class WidgetRef {
public:
    WidgetRef() = default;
    WidgetRef(Widget* w) : widget_(w), alive_(w ? std::weak_ptr<char>(w->alive_) : std::weak_ptr<char>()) {}
    Widget* Get() const { return alive_.expired() ? nullptr : widget_; }
    template <typename T>
    T* As() const {
        return dynamic_cast<T*>(Get());
    }
    bool operator==(const Widget* w) const { return Get() == w; }
    void Reset() { *this = WidgetRef(); }

private:
    Widget* widget_ = nullptr;
    std::weak_ptr<char> alive_;
};

// Makes `parent` have exactly `count` children: copies of `prototype` are added while it has fewer, then
// the children from index `count` on are destroyed, the last one first. Lists of slots, buffs and party
// members follow their data this way every frame.
void BalanceChildren(Widget& parent, size_t count, const Widget& prototype);

}  // namespace dm::ui
