/*
 * Keeps the widget tree and works out where its visible widgets lie. Parents own their children,
 * and the pointer back to the parent serves the upward walks for visibility, interactivity and
 * ancestry. A layout pass enters at LayoutTree, which settles a widget's size and rectangle and
 * hands over to PlaceChildren; that calls LayoutTree again for anchored children, or sets the
 * rectangles itself when the parent has a layout. Sizes are measured from the children up,
 * rectangles placed from the parent down. Destroy only marks a widget; SweepDestroyed frees it
 * later.
 */
#include "engine/ui/widget.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace dm::ui {

namespace {

uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Vector2 AnchorPoint(Anchor a) {
    switch (a) {
        case Anchor::TopLeft:
            return {0, 0};
        case Anchor::Top:
            return {0.5f, 0};
        case Anchor::TopRight:
            return {1, 0};
        case Anchor::Left:
            return {0, 0.5f};
        case Anchor::Center:
            return {0.5f, 0.5f};
        case Anchor::Right:
            return {1, 0.5f};
        case Anchor::BottomLeft:
            return {0, 1};
        case Anchor::Bottom:
            return {0.5f, 1};
        case Anchor::BottomRight:
            return {1, 1};
    }
    return {0, 0};
}

// The size a widget takes in its parent's layout: its own, or what its children need when it fits them.
Vector2 LayoutSize(const Widget& w);

// Hidden children take neither room nor a gap. LayoutSize calls back here for a child that fits
// its own content, so nested sizes resolve from the innermost widget outwards.
Vector2 MeasureChildren(const Widget& w) {
    std::vector<Vector2> sizes;
    for (const auto& c : w.Children())
        if (c->visible) sizes.push_back(LayoutSize(*c));
    Vector2 content;
    const float gap = w.spacing;
    switch (w.layout) {
        case Layout::None:
            return w.size;
        case Layout::Vertical:
            for (auto s : sizes) {
                content.x = std::max(content.x, s.x);
                content.y += s.y;
            }
            // Without this check the unsigned size() - 1 would wrap to a huge number of gaps when
            // there are no children.
            if (!sizes.empty()) content.y += gap * float(sizes.size() - 1);
            break;
        case Layout::Horizontal:
            for (auto s : sizes) {
                content.x += s.x;
                content.y = std::max(content.y, s.y);
            }
            if (!sizes.empty()) content.x += gap * float(sizes.size() - 1);
            break;
        case Layout::Grid: {
            if (sizes.empty()) break;
            // Five 40x40 children in 3 columns, spacing 4, padding 8: (5 + 3 - 1) / 3 = 2 rows, so
            // 3*40 + 2*4 + 16 = 144 wide and 2*40 + 4 + 16 = 100 high. The max keeps a column
            // count of 0 from dividing by zero.
            const size_t cols = size_t(std::max(1, w.columns));
            const size_t used = std::min(cols, sizes.size());
            const size_t rows = (sizes.size() + cols - 1) / cols;
            content.x = float(used) * sizes[0].x + gap * float(used - 1);
            content.y = float(rows) * sizes[0].y + gap * float(rows - 1);
            break;
        }
    }
    return content + Vector2(w.padding * 2, w.padding * 2);
}

Vector2 LayoutSize(const Widget& w) {
    if (!w.fitContent || w.layout == Layout::None) return w.size;
    Vector2 measured = MeasureChildren(w);
    switch (w.layout) {
        case Layout::Vertical:
            return {w.size.x, measured.y};
        case Layout::Horizontal:
            return {measured.x, w.size.y};
        default:
            return measured;
    }
}

}  // namespace

Widget::Widget(std::string name) : name_(std::move(name)), serial_(NextSerial()), alive_(std::make_shared<char>(0)) {}

// The copy gets its own serial and alive_ token, so a WidgetRef to the original never answers for
// the copy. Hover and pending destruction are not copied, and Adopt makes this widget the parent
// of each cloned child.
Widget::Widget(const Widget& other)
    : anchor(other.anchor),
      pivot(other.pivot),
      position(other.position),
      size(other.size),
      fillParent(other.fillParent),
      margin(other.margin),
      layout(other.layout),
      spacing(other.spacing),
      padding(other.padding),
      columns(other.columns),
      fitContent(other.fitContent),
      keepInScreen(other.keepInScreen),
      visible(other.visible),
      interactable(other.interactable),
      blocksPointer(other.blocksPointer),
      clipsChildren(other.clipsChildren),
      color(other.color),
      hoverColor(other.hoverColor),
      tooltip(other.tooltip),
      tag(other.tag),
      name_(other.name_),
      serial_(NextSerial()),
      rect_(other.rect_),
      alive_(std::make_shared<char>(0)) {
    children_.reserve(other.children_.size());
    for (const auto& c : other.children_) Adopt(c->Clone());
}

Widget::~Widget() = default;

int32_t Widget::NameAsIndex() const {
    int32_t value = 0;
    const char* end = name_.data() + name_.size();
    auto [ptr, ec] = std::from_chars(name_.data(), end, value);
    // The whole name has to be a number in range: "12" gives 12 and "-3" gives -3, but "12a", an
    // empty name and an overflowing one give 0, the same as a name of "0".
    return ec == std::errc() && ptr == end ? value : 0;
}

void Widget::SetAnchor(Anchor a) { anchor = pivot = AnchorPoint(a); }

void Widget::LayoutTree(const Rect& parentContent) {
    size = LayoutSize(*this);
    if (fillParent) {
        rect_ = {parentContent.x + margin, parentContent.y + margin, std::max(0.0f, parentContent.w - 2 * margin),
                 std::max(0.0f, parentContent.h - 2 * margin)};
    } else {
        // Anchored top right in a parent 1280 wide at x 0, a widget 100 wide with position.x -10
        // lands at 0 + 1280 - 10 - 100 = 1170.
        rect_ = {parentContent.x + anchor.x * parentContent.w + position.x - pivot.x * size.x,
                 parentContent.y + anchor.y * parentContent.h + position.y - pivot.y * size.y, size.x, size.y};
    }
    PlaceChildren();
}

void Widget::PlaceChildren() {
    const Rect content = ContentRect();
    if (layout == Layout::None) {
        for (auto& c : children_)
            if (c->visible) c->LayoutTree(content);
        return;
    }
    Vector2 cursor{content.x + padding, content.y + padding};
    Vector2 cell;
    size_t placed = 0;
    const size_t cols = size_t(std::max(1, columns));
    for (auto& c : children_) {
        if (!c->visible) continue;
        // The size must be settled before the rectangle and the cursor step below use it.
        c->size = LayoutSize(*c);
        // The first visible child fixes the grid's step; later ones keep their own size but do not
        // shift the cells. With 3 columns, the child with placed 4 goes to column 1, row 1,
        // counted from 0.
        if (placed == 0) cell = c->size;
        Vector2 at = cursor;
        if (layout == Layout::Grid)
            at = {content.x + padding + float(placed % cols) * (cell.x + spacing),
                  content.y + padding + float(placed / cols) * (cell.y + spacing)};
        // A placed child lays out its own children from the rectangle it was given.
        c->rect_ = {at.x, at.y, c->size.x, c->size.y};
        // LayoutTree would work the rectangle out again from the child's anchor and overwrite the
        // one just assigned.
        c->PlaceChildren();
        if (layout == Layout::Vertical) cursor.y += c->size.y + spacing;
        if (layout == Layout::Horizontal) cursor.x += c->size.x + spacing;
        ++placed;
    }
}

bool Widget::VisibleInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->visible || w->pendingDestroy_) return false;
    return true;
}

bool Widget::InteractableInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->interactable) return false;
    return true;
}

Widget* Widget::Root() {
    Widget* w = this;
    while (w->parent_) w = w->parent_;
    return w;
}

// A widget without a parent also gives 0, so the result alone does not tell it from a first child.
size_t Widget::IndexInParent() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

bool Widget::IsDescendantOf(const Widget& ancestor) const {
    for (const Widget* w = parent_; w; w = w->parent_)
        if (w == &ancestor) return true;
    return false;
}

Widget& Widget::Adopt(std::unique_ptr<Widget> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

void Widget::RemoveChild(Widget& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it != children_.end()) children_.erase(it);
}

void Widget::RemoveChildrenFrom(size_t index) {
    while (children_.size() > index) children_.pop_back();
}

void Widget::MoveToFront() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    // Moves this widget to the end and keeps the others in order: A B C D becomes A C D B when B
    // is raised. Only the owning pointers move, so widget addresses stay valid.
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

// Clearing visible takes the widget out of layout at once, while the object stays alive for a
// callback still running in it.
void Widget::Destroy() {
    visible = false;
    pendingDestroy_ = true;
}

void Widget::SweepDestroyed() {
    // Marked children go first, with everything below them, so the recursion visits only
    // survivors. The widget this is called on is never removed itself.
    std::erase_if(children_, [](const auto& c) { return c->pendingDestroy_; });
    for (auto& c : children_) c->SweepDestroyed();
}

Widget* Widget::FindOne(std::string_view name) {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Widget* found = c->FindOne(name)) return found;
    }
    return nullptr;
}

Widget* Widget::Find(std::string_view path) {
    Widget* at = this;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        // Each step commits to the first match and does not backtrack: if the first "Inventory"
        // has no "3", later ones are not tried.
        at = at->FindOne(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never enters the loop and gives null, not this widget.
    return at == this ? nullptr : at;
}

// Children already there are kept as they are, not reset to the prototype, so the caller has to
// refresh their contents.
void BalanceChildren(Widget& parent, size_t count, const Widget& prototype) {
    while (parent.ChildCount() < count) parent.Adopt(prototype.Clone());
    parent.RemoveChildrenFrom(count);
}

}  // namespace dm::ui
