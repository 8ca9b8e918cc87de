#pragma once
// Widgets the player operates: buttons, toggles, sliders, text fields, drop-down lists and the on-screen
// joystick. Their callbacks run when the player changes them through the UiContext, never when code sets
// a value directly (so a panel that refreshes a slider every frame does not hear its own writes), except
// where a setter says otherwise. A panel replaces a callback by assigning it, every frame if it likes:
// a button never collects a second handler.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/widget.h"

namespace dm::ui {

// `color` is the background; `textColor` the label's.
class Button : public Widget {
public:
    explicit Button(std::string name = {}, std::string text = {});
    WidgetType Type() const override { return WidgetType::Button; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<Button>(*this); }

    std::string text;
    Color textColor = Color::White();
    std::function<void()> onClick;
};

// A check box with a label; a click flips `on`.
class Toggle : public Widget {
public:
    explicit Toggle(std::string name = {}, std::string text = {}, bool on = false);
    WidgetType Type() const override { return WidgetType::Toggle; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<Toggle>(*this); }

    // Sets the state; `notify` also runs onChange when the state changed.
    void SetOn(bool value, bool notify);

    std::string text;
    bool on = false;
    std::function<void(bool)> onChange;
};

class Slider : public Widget {
public:
    explicit Slider(std::string name = {}, float min = 0, float max = 1, float value = 0);
    WidgetType Type() const override { return WidgetType::Slider; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<Slider>(*this); }

    // Clamps to [min, max] (and rounds with wholeNumbers); `notify` also runs onChange when it changed.
    void SetValue(float v, bool notify);
    // Where along the slider the value sits, 0 at min and 1 at max.
    float Fraction() const;

    float min = 0, max = 1, value = 0;
    bool wholeNumbers = false;
    std::function<void(float)> onChange;
};

// A single line of text input. While it has keyboard focus, UiContext::AnyInputActive() is true and the
// game ignores its key shortcuts. `characterLimit` counts characters (code points), 0 for no limit; edits
// through the UiContext keep to it.
class InputField : public Widget {
public:
    explicit InputField(std::string name = {});
    WidgetType Type() const override { return WidgetType::InputField; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<InputField>(*this); }

    // The text as shown: one '*' per character in password mode.
    std::string DisplayText() const;

    std::string text;
    std::string placeholder;
    bool password = false;
    int characterLimit = 0;
    // A request of the game's: the next time the field has the keys its caret goes to the end of the text,
    // with nothing selected (a front end selects a field's text when code gives it the keys). The front
    // end clears it once done.
    bool caretToEnd = false;
    Color textColor = Color::White();
    std::function<void(const std::string&)> onChange;
    std::function<void(const std::string&)> onSubmit;  // Return pressed while focused
};

// A closed list shows the selected option; a click opens the options below it and a click on one selects
// it. `selected` is -1 for none.
class DropDown : public Widget {
public:
    explicit DropDown(std::string name = {});
    WidgetType Type() const override { return WidgetType::DropDown; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<DropDown>(*this); }

    // Selects an option (-1 for none; other values outside the options are ignored); `notify` also runs
    // onChange when the selection changed.
    void SetSelected(int index, bool notify);
    // The text of the selected option, empty for none.
    std::string SelectedText() const;
    // Where option `index` shows while the list is open: a row the height of the drop-down, under it.
    Rect OptionRect(int index) const;

    std::vector<std::string> options;
    int selected = -1;
    Color textColor = Color::White();
    std::function<void(int)> onChange;
};

// The on-screen movement stick: while held, Value() points from the centre to the pointer, at most
// length 1 at the edge of the circle, with x to the right and y upwards (the way the "Vertical" axis
// counts). Released, it returns to zero.
class Joystick : public Widget {
public:
    explicit Joystick(std::string name = {});
    WidgetType Type() const override { return WidgetType::Joystick; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<Joystick>(*this); }

    Vector2 Value() const { return value_; }
    // The value for a pointer at `screenPoint`.
    Vector2 ValueAt(Vector2 screenPoint) const;
    void SetValue(Vector2 v) { value_ = v.ClampedToUnit(); }

    Color knobColor = Color::Gray(0.9f, 0.8f);

private:
    Vector2 value_;
};

}  // namespace dm::ui
