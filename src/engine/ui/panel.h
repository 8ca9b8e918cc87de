#pragma once
// Windows and scrolling areas. A Panel is a window with a title bar that the player drags it by and a
// close box; it stays inside the screen. A ScrollView shows a part of its children and scrolls with the
// wheel. See widget.h for the tree they live in.
#include <functional>
#include <string>

#include "engine/ui/widget.h"

namespace dm::ui {

enum class CloseAction : uint8_t {
    DoNothing,  // onClose runs, the window stays
    Hide,       // it is hidden and can be shown again
    Destroy,    // it is removed from the tree at the next update
};

class Panel : public Widget {
public:
    explicit Panel(std::string name = {}, std::string title = {});
    WidgetType Type() const override { return WidgetType::Panel; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<Panel>(*this); }

    // Children sit below the title bar.
    Rect ContentRect() const override;
    Rect TitleBarRect() const;
    // The square at the right end of the title bar; empty when the panel is not closable.
    Rect CloseBoxRect() const;
    // What the close box does: onClose first, then closeAction.
    void Close();
    void Show() { visible = true; }
    void Hide() { visible = false; }
    void ToggleVisible() { visible = !visible; }

    std::string title;
    float titleHeight = 24;  // 0: no title bar (and no dragging or close box)
    bool draggable = true;
    bool closable = true;
    CloseAction closeAction = CloseAction::Hide;
    Color titleColor = Color::Hex(0x2C3E50FF);
    Color textColor = Color::White();
    std::function<void()> onClose;
};

// Children are placed as usual (a layout is the common case) and then moved up by `scroll`; what falls
// outside the view is cut away.
class ScrollView : public Widget {
public:
    explicit ScrollView(std::string name = {});
    WidgetType Type() const override { return WidgetType::ScrollView; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<ScrollView>(*this); }

    Rect ContentRect() const override;
    // How far the children reach below the top of the content, as of the last layout pass.
    float ContentHeight() const;
    float MaxScroll() const;
    // Scrolls by `pixels` (positive: towards the end), kept within [0, MaxScroll()].
    void ScrollBy(float pixels);

    float scroll = 0;
    float wheelStep = 40;  // pixels per wheel step
};

}  // namespace dm::ui
