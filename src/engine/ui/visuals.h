#pragma once
// Widgets that only show something: texts, icons and bars. See widget.h for the tree they live in.
#include <string>

#include "engine/ui/widget.h"

namespace dm::ui {

enum class TextAlign : uint8_t { Left, Center, Right };

// A line (or, with `wrap`, a paragraph) of text; `color` is the text colour. Lets the pointer through.
// The text is markup (<b>, <i>, engine/core/text_markup.h) unless `richText` is off: then it shows as
// written, tags and all.
class Text : public Widget {
public:
    explicit Text(std::string name = {}, std::string text = {});
    WidgetType Type() const override { return WidgetType::Text; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<Text>(*this); }

    std::string text;
    TextAlign align = TextAlign::Left;
    bool wrap = false;
    float scale = 1;  // of the renderer's font size
    bool richText = true;
    // A plate behind the text's ink (a little wider than it), for texts that lie over icons, bars or the
    // world; fully transparent for none.
    Color backing = Color::Black().WithAlpha(0);
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial };

// The icon of something the program has no picture or name for: drawn as a grey tile with a question
// mark, wherever icons are drawn (images, slots, dragged icons).
inline constexpr const char* kPlaceholderIcon = "?";

// An icon by name, tinted with `color`. `fillAmount` below 1 shows only part of it: from the left, from the
// bottom, or clockwise from twelve o'clock (a cooldown circle).
class Image : public Widget {
public:
    explicit Image(std::string name = {}, std::string icon = {});
    WidgetType Type() const override { return WidgetType::Image; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<Image>(*this); }

    std::string icon;  // empty: a plain rectangle of `color`
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
};

// A horizontal bar filled to `value` (0 to 1) in `fillColor` over a background of `color`, with an
// optional text in the middle: health, mana, experience, cast progress.
class Bar : public Widget {
public:
    explicit Bar(std::string name = {});
    WidgetType Type() const override { return WidgetType::Bar; }
    std::unique_ptr<Widget> Clone() const override { return std::make_unique<Bar>(*this); }

    float value = 0;
    Color fillColor = Color::Hex(0xC0392BFF);
    std::string text;
    Color textColor = Color::White();
};

}  // namespace dm::ui
