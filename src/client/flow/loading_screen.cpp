/*
 * Drives a SceneLoad from the frame loop and mirrors its progress in a bar and a percentage. Show
 * keeps a pointer to the load, each Update advances it and Hide drops the pointer at the end. The
 * first screen built claims the static instance, and Show does nothing on any other.
 */
#include "client/flow/loading_screen.h"

#include <algorithm>

#include "engine/core/rounding.h"

namespace dm {

LoadingScreen* LoadingScreen::instance_ = nullptr;

LoadingScreen::LoadingScreen(ui::Widget& parent)
    : panel(parent.Add<ui::Widget>("LoadingScreen")),
      progressBar(panel.Add<ui::Bar>("Progress")),
      percentText(panel.Add<ui::Text>("Percent")) {
    panel.fillParent = true;
    panel.blocksPointer = true;  // nothing behind it takes clicks while it loads
    panel.color = Color::Hex(0x10141AFF);
    progressBar.SetAnchor(ui::Anchor::Center);
    progressBar.size = {320, 18};
    progressBar.fillColor = Color::Hex(0x3498DBFF);
    percentText.SetAnchor(ui::Anchor::Center);
    percentText.position = {0, 28};
    percentText.size = {320, 20};
    percentText.align = ui::TextAlign::Center;
    panel.visible = false;
    if (!instance_) {
        instance_ = this;
    } else {
        panel.Destroy();  // the screen that already lives goes on serving
    }
}

LoadingScreen::~LoadingScreen() {
    // A surplus screen going away must not unregister the one in service.
    if (instance_ == this) instance_ = nullptr;
}

void LoadingScreen::Show(SceneLoad& operation) {
    // A surplus screen destroyed its panel in the constructor, so it must not be shown.
    if (instance_ != this) return;
    operation_ = &operation;
    loading_ = true;
    SetProgress(0);
    panel.visible = true;
    panel.MoveToFront();
}

void LoadingScreen::Hide() {
    operation_ = nullptr;
    loading_ = false;
    panel.visible = false;
}

void LoadingScreen::SetProgress(float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    progressBar.value = p;
    percentText.text = std::to_string(RoundToInt(p * 100.0f)) + "%";
}

void LoadingScreen::Update() {
    if (!loading_ || !operation_) return;
    operation_->Advance();
    SetProgress(operation_->progress());
    // The final step sets 100% and hides the panel within the same call.
    if (operation_->isDone()) Hide();
}

}  // namespace dm
