#pragma once
// QualityButtons: Low, Medium and High graphics quality (levels 0, 1 and 3), remembered under the
// preference "qualityLevel". The button of the level in use is disabled.
#include <functional>

#include "engine/prefs/preferences.h"
#include "engine/ui/ui.h"

namespace dm {

class QualityButtons {
public:
    static constexpr const char* kPreference = "qualityLevel";
    static constexpr int kLow = 0, kMedium = 1, kHigh = 3;

    // Adds the three buttons in a row under `parent`. `apply(level, expensiveChanges)` puts a level into
    // effect; the program decides what each level means for its renderer.
    QualityButtons(ui::Widget& parent, Preferences& preferences, std::function<void(int, bool)> apply);

    // At start: the stored level (or `quality` as it stands) becomes `quality` and is applied with its
    // expensive changes, before anything is drawn.
    void Start();
    // A button: the level becomes `quality`, is stored and applied.
    void OnButtonClicked(int level);
    // Every frame: the current level's button disabled, the other two enabled; any other level leaves
    // the buttons as they are.
    void Update();

    int quality = kMedium;
    ui::Widget& row;
    ui::Button& LowButton;
    ui::Button& MediumButton;
    ui::Button& HighButton;

private:
    Preferences& preferences_;
    std::function<void(int, bool)> apply_;
};

}  // namespace dm
