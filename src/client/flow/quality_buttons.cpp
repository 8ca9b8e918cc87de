/*
 * Keeps one graphics level in step between three buttons, the stored preference and the program's
 * apply callback. Start reads the level and applies it without writing it back, a click stores and
 * applies it, and Update works out from it which button is disabled.
 */
#include "client/flow/quality_buttons.h"

#include "client/flow/graphics_quality.h"

namespace dm {

QualityButtons::QualityButtons(ui::Widget& parent, Preferences& preferences, std::function<void(int, bool)> apply)
    : row(parent.Add<ui::Widget>("Quality")),
      LowButton(row.Add<ui::Button>("Low", "Low")),
      MediumButton(row.Add<ui::Button>("Medium", "Medium")),
      HighButton(row.Add<ui::Button>("High", "High")),
      preferences_(preferences),
      apply_(std::move(apply)) {
    row.layout = ui::Layout::Horizontal;
    row.spacing = 6;
    row.fitContent = true;
    row.size = {0, 28};
    for (ui::Button* b : {&LowButton, &MediumButton, &HighButton}) b->size = {84, 28};
    // The handlers capture this, so the object must outlive any click on its buttons.
    LowButton.onClick = [this] { OnButtonClicked(kLow); };
    MediumButton.onClick = [this] { OnButtonClicked(kMedium); };
    HighButton.onClick = [this] { OnButtonClicked(kHigh); };
}

void QualityButtons::Start() {
    quality = GraphicsQuality::StoredLevel(preferences_, quality);
    if (apply_) apply_(quality, true);
}

void QualityButtons::OnButtonClicked(int level) {
    quality = level;
    preferences_.SetInt(kPreference, level);
    if (apply_) apply_(level, true);
}

void QualityButtons::Update() {
    // StoredLevel can return any int: a stored 2 is drawn as High by ForLevel, yet no button
    // stands for it.
    if (quality != kLow && quality != kMedium && quality != kHigh) return;
    LowButton.interactable = quality != kLow;
    MediumButton.interactable = quality != kMedium;
    HighButton.interactable = quality != kHigh;
}

}  // namespace dm
