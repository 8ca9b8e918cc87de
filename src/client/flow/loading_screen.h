#pragma once
// LoadingScreen: covers the window while a scene loads, with a bar and the percentage done. One lives
// for the whole program (Instance); a second one gives way at once and never shows.
#include <string>

#include "client/flow/scene_load.h"
#include "engine/ui/ui.h"

namespace dm {

class LoadingScreen {
public:
    // Adds its widgets under `parent` (the root: it covers everything) hidden.
    explicit LoadingScreen(ui::Widget& parent);
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    static LoadingScreen* Instance() { return instance_; }

    // Shows the screen for `operation`, which must outlive the load, at progress 0.
    void Show(SceneLoad& operation);
    void Hide();
    // Bar fill := p (0 to 1); text := p x 100 rounded to the nearest integer, halves to even, + "%".
    void SetProgress(float p);
    // Every frame while loading: advances the load by a step, shows its progress, hides once it is done.
    void Update();

    bool isLoading() const { return loading_; }
    SceneLoad* currentLoadingOperation() const { return operation_; }

    ui::Widget& panel;
    ui::Bar& progressBar;
    ui::Text& percentText;

private:
    static LoadingScreen* instance_;
    SceneLoad* operation_ = nullptr;
    bool loading_ = false;
};

}  // namespace dm
