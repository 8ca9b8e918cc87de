#pragma once
// Texts that belong to places in the world: names above heads, guild tags, damage numbers. Game code
// adds them each frame by world position; Project() turns them into screen positions for the camera,
// dropping those behind it or off screen, and UiRenderer draws them under the interface. FloatingTexts
// keeps the short-lived ones that rise and fade (damage popups).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/ui/color.h"

namespace dm {

struct WorldLabel {
    Vector3 position;
    std::string text;
    Color color = Color::White();
    float alpha = 1;  // multiplies the colour's own alpha
    float scale = 1;  // of the interface font
};

struct ScreenLabel {
    Vector2 position;  // centre of the text, pixels
    float depth = 0;   // farther labels are drawn first
    std::string text;
    Color color;  // alpha already applied
    float scale = 1;
};

class TextOverlay {
public:
    void Clear() { labels_.clear(); }
    void Add(WorldLabel label) { labels_.push_back(std::move(label)); }
    void Add(Vector3 position, std::string text, Color color, float alpha = 1) {
        labels_.push_back({position, std::move(text), color, alpha, 1});
    }
    const std::vector<WorldLabel>& Labels() const { return labels_; }

    // The labels as the camera sees them on a viewport of that size, farthest first. Labels behind the
    // camera, beyond `margin` pixels outside the viewport or fully transparent are left out.
    std::vector<ScreenLabel> Project(const Camera& camera, Vector2 viewport, float margin = 64) const;

private:
    std::vector<WorldLabel> labels_;
};

// Texts that rise from where they appeared and fade out: after `delay` seconds the alpha falls from
// its start to 0 over `duration` seconds, and then the text is gone.
class FloatingTexts {
public:
    struct Options {
        float delay = 0;
        float duration = 1;
        float riseSpeed = 1.5f;  // world units a second, upwards
        float scale = 1.2f;
    };

    void Spawn(Vector3 position, std::string text, Color color, double now, Options options);
    void Spawn(Vector3 position, std::string text, Color color, double now) {
        Spawn(position, std::move(text), color, now, Options());
    }
    // Forgets the texts that have faded out by `now`.
    void Update(double now);
    // Adds every live text, at its current height and alpha, to the overlay.
    void AddTo(TextOverlay& overlay, double now) const;
    size_t Count() const { return texts_.size(); }

private:
    struct Floating {
        Vector3 position;
        std::string text;
        Color color;
        double start;
        Options options;
    };
    std::vector<Floating> texts_;
};

}  // namespace dm
