/*
 * Builds the short-lived shapes of skill effects, cast bars and shadows out of boxes, lines and
 * rings in a MeshBatch. No state is kept between calls: the look follows from the arguments alone,
 * so the caller supplies the age, trail or time anew for each draw. EffectColor ties the parts of
 * one effect together, since projectile, sparks, ring and glow of the same name get the same
 * colour.
 */
#include "client/scenery/effect_looks.h"

#include <algorithm>
#include <cmath>

namespace dm::scenery {

namespace {

bool Has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }
constexpr float kTau = 6.2831853f;

}  // namespace

// The first match wins and case counts, so the order of the tests matters: "FireBolt" is orange
// rather than purple, and "FrostArrow" is blue rather than wooden.
Color EffectColor(std::string_view n) {
    if (Has(n, "Fire") || Has(n, "Flame") || Has(n, "Burn") || Has(n, "Cleave")) return Color::Hex(0xFF8A20FF);
    if (Has(n, "Frost") || Has(n, "Ice")) return Color::Hex(0x90D8FFFF);
    if (Has(n, "Heal") || Has(n, "Aura")) return Color::Hex(0x70F090FF);
    if (Has(n, "Arrow")) return Color::Hex(0xC8A070FF);
    if (Has(n, "Battle") || Has(n, "Rage")) return Color::Hex(0xFF4838FF);
    if (Has(n, "Focus")) return Color::Hex(0xFFE060FF);
    if (Has(n, "Magic") || Has(n, "Arcane") || Has(n, "Bolt")) return Color::Hex(0xC080FFFF);
    return Color::Hex(0xFFF0A0FF);
}

void AddProjectile(MeshBatch& batch, std::string_view name, Vector3 head, Vector3 direction,
                   const std::deque<Vector3>& trail) {
    const Color c = EffectColor(name);
    const Quaternion facing = Quaternion::LookRotation(direction.SqrMagnitude() > 0 ? direction : Vector3::Forward());
    if (Has(name, "Arrow")) {
        // The shaft is 0.7 long and centred 0.35 behind the head, so its front end meets the tip.
        batch.Box(head - direction.Normalized() * 0.35f, {0.04f, 0.04f, 0.7f}, facing, c);
        batch.Box(head, {0.07f, 0.07f, 0.1f}, facing, Color::Hex(0x9AA0A8FF));
    } else {
        batch.Box(head, {0.3f, 0.3f, 0.3f}, facing, c);
        batch.Box(head, {0.44f, 0.44f, 0.44f}, facing * Quaternion::Euler(45, 45, 0), c.WithAlpha(0.35f));
    }
    // The trail: segments fading and thinning behind the head.
    for (size_t i = 0; i + 1 < trail.size(); ++i) {
        const float fade = 1.0f - float(i) / float(trail.size());
        batch.Line(trail[i], trail[i + 1], c.WithAlpha(0.8f * fade));
        const Vector3 mid = (trail[i] + trail[i + 1]) * 0.5f;
        const float s = 0.16f * fade;
        if (!Has(name, "Arrow")) batch.Box(mid, {s, s, s}, facing, c.WithAlpha(0.4f * fade));
    }
}

void AddHitSparks(MeshBatch& batch, std::string_view name, Vector3 at, float age, uint32_t seed) {
    const Color c = EffectColor(name);
    const float t = std::clamp(age, 0.0f, 1.0f);
    for (int i = 0; i < 10; ++i) {
        // The seed turns the whole circle of sparks by up to 0.78 of the step between two of them,
        // so hits differ.
        const float a = kTau * (float(i) + float(seed % 7) * 0.13f) / 10.0f;
        // Two bits of the seed give 0 to 3, which makes the upward part 0.3 to 0.8.
        const float up = 0.3f + 0.5f * float((seed >> (i % 16)) & 3) / 3.0f;
        const Vector3 dir = Vector3{std::sin(a), up, std::cos(a)}.Normalized();
        const Vector3 p = at + dir * (0.2f + 0.9f * t);
        batch.Line(p, p + dir * 0.25f * (1 - t), c.WithAlpha(1 - t));
        const float s = 0.08f * (1 - t) + 0.02f;
        batch.Box(p, {s, s, s}, Quaternion::Euler(0, a * 57.3f, 45), c.WithAlpha(std::max(0.05f, 1 - t)));
    }
}

void AddAreaRing(MeshBatch& batch, std::string_view name, Vector3 center, float radius, float age) {
    const Color c = EffectColor(name);
    const float t = std::clamp(age, 0.0f, 1.0f);
    // The square root makes the ring spread fast and then slow: at age 0.25 it already has 0.65 of
    // its radius.
    const float r = radius * (0.3f + 0.7f * std::sqrt(t));
    const Vector3 at = center + Vector3{0, 0.05f, 0};
    batch.Ring(at, r * 0.82f, r, c.WithAlpha(0.75f * (1 - t)), 32);
    batch.Ring(at, 0.01f, r * 0.82f, c.WithAlpha(0.22f * (1 - t)), 32);
}

void AddBuffGlow(MeshBatch& batch, std::string_view name, Vector3 feet, float radius, float height, double now) {
    const Color c = EffectColor(name);
    const float spin = float(std::fmod(now, 100.0)) * 1.6f;
    batch.Ring(feet + Vector3{0, 0.06f, 0}, radius * 0.95f, radius * 1.15f, c.WithAlpha(0.5f), 24);
    for (int i = 0; i < 6; ++i) {
        const float a = spin + kTau * float(i) / 6.0f;
        // Each box starts a sixth of the climb after the one before, and begins again at the feet
        // after 2 units of `now`.
        const float rise = std::fmod(float(now) * 0.5f + float(i) / 6.0f, 1.0f);
        const Vector3 p = feet + Vector3{std::sin(a) * radius * 1.05f, rise * height, std::cos(a) * radius * 1.05f};
        const float s = 0.1f * (1 - rise) + 0.03f;
        batch.Box(p, {s, s, s}, Quaternion::Euler(0, a * 57.3f, 0), c.WithAlpha(0.8f * (1 - rise)));
    }
}

void AddCastBar(MeshBatch& batch, Vector3 at, float progress) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    constexpr float kWidth = 1.2f;
    batch.Box(at, {kWidth + 0.06f, 0.16f, 0.05f}, Quaternion::Identity(), Color::Hex(0x141414FF));
    if (p > 0)
        batch.Box(at + Vector3{-kWidth / 2 + kWidth * p / 2, 0, -0.03f}, {kWidth * p, 0.1f, 0.03f},
                  Quaternion::Identity(), Color::Hex(0xF0C040FF));
}

void AddBlobShadow(MeshBatch& batch, Vector3 feet, float radius) {
    // Two discs, the inner darker, just above the ground so they do not flicker with it.
    const Vector3 at = feet + Vector3{0, 0.02f, 0};
    // The two rings meet at 0.75 of the radius without overlapping, so the edge between them does
    // not darken twice.
    batch.Ring(at, 0.001f, radius * 0.75f, Color{0, 0, 0, 0.28f}, 16);
    batch.Ring(at, radius * 0.75f, radius * 1.05f, Color{0, 0, 0, 0.14f}, 16);
}

}  // namespace dm::scenery
