/*
 * Places texts from the world on the screen. FloatingTexts holds short-lived rising texts and,
 * through AddTo, turns them into overlay labels with their current height and fade; Project then
 * turns labels into screen positions. Spawn, Update and AddTo must be given times from the same
 * clock.
 */
#include "engine/render/text_overlay.h"

#include <algorithm>

namespace dm {

std::vector<ScreenLabel> TextOverlay::Project(const Camera& camera, Vector2 viewport, float margin) const {
    std::vector<ScreenLabel> out;
    out.reserve(labels_.size());
    for (const auto& label : labels_) {
        // Label and colour alpha multiply: 0.5 with 0.8 gives 0.4.
        const float alpha = std::clamp(label.alpha, 0.0f, 1.0f) * label.color.a;
        if (alpha <= 0 || label.text.empty()) continue;
        auto at = camera.WorldToScreen(label.position, viewport);
        if (!at || at->depth < camera.nearPlane) continue;
        const Vector2 p = at->position;
        // Only the anchor point is tested, so the margin keeps texts that reach into view from
        // just outside.
        if (p.x < -margin || p.y < -margin || p.x > viewport.x + margin || p.y > viewport.y + margin) continue;
        out.push_back({p, at->depth, label.text, label.color.WithAlpha(alpha), label.scale});
    }
    // Farthest first, so nearer texts are drawn over them; equal depths keep their order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScreenLabel& a, const ScreenLabel& b) { return a.depth > b.depth; });
    return out;
}

void FloatingTexts::Spawn(Vector3 position, std::string text, Color color, double now, Options options) {
    // Keeps the division in AddTo away from zero.
    options.duration = std::max(options.duration, 1e-3f);
    texts_.push_back({position, std::move(text), color, now, options});
}

void FloatingTexts::Update(double now) {
    std::erase_if(texts_, [now](const Floating& f) { return now >= f.start + f.options.delay + f.options.duration; });
}

void FloatingTexts::AddTo(TextOverlay& overlay, double now) const {
    for (const auto& f : texts_) {
        const double age = now - f.start;
        if (age < 0) continue;
        // The text stays at full strength during the delay. With a delay of 1 and duration of 2,
        // an age of 2 gives 0.5.
        const double fading = std::clamp((age - f.options.delay) / f.options.duration, 0.0, 1.0);
        const float alpha = float(1 - fading);
        if (alpha <= 0) continue;
        // Rising uses the whole age, so it starts during the delay.
        const Vector3 at = f.position + Vector3(0, float(age) * f.options.riseSpeed, 0);
        overlay.Add({at, f.text, f.color, alpha, f.options.scale});
    }
}

}  // namespace dm
