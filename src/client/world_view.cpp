#include "client/world_view.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_set>

#include "world/character_classes.h"
#include "world/entity.h"
#include "world/monster/monster.h"
#include "world/object_tags.h"
#include "world/pet/mount.h"
#include "world/pet/pet.h"
#include "world/player/player.h"
#include "world/scene_loader.h"
#include "world/skills/projectile_skill_effect.h"
#include "world/skills/skill_effect.h"
#include "client/scenery/effect_looks.h"

namespace dm {

namespace {

constexpr float kPi = 3.14159265f;

// Every kind of entity the world makes carries one of these tags; players made directly (in tests) may
// carry none and are found among the online players.
constexpr const char* kEntityTags[] = {tags::kPlayer, tags::kMonster, tags::kNpc, tags::kPet, tags::kMount};

Color Darker(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// The yaw that Quaternion::Euler(0, yaw, 0) needs to turn the forward axis onto `forward`.
float YawOf(Vector3 forward) {
    static const float handedness = (Quaternion::Euler(0, 90, 0) * Vector3::Forward()).x > 0 ? 1.0f : -1.0f;
    return handedness * std::atan2(forward.x, forward.z) * 180.0f / kPi;
}

}  // namespace

// ---- palette ----

Color WorldPalette::Surface(std::string_view name) {
    if (name == "RiverPlainsTerrain") return Color::Hex(0x6A9A48FF);     // meadow green
    if (name == "ForsakenCanyonTerrain") return Color::Hex(0xA8744AFF);  // red-brown rock
    if (name == "BurningFieldsTerrain") return Color::Hex(0x4A3428FF);   // scorched earth
    if (name == "CanyonCryptFloor") return Color::Hex(0x6A6460FF);       // worn flagstones
    // Unknown surfaces: plain earth, so that new ground never looks broken.
    return Color::Hex(0x8C7A58FF);
}

Color WorldPalette::GroundDetail(std::string_view surfaceName, float pick) {
    if (surfaceName == "RiverPlainsTerrain")  // tufts of darker and lighter grass, now and then a flower bed
        return pick < 0.45f ? Color::Hex(0x5A8A3CFF) : pick < 0.9f ? Color::Hex(0x78A854FF) : Color::Hex(0xB8A850FF);
    if (surfaceName == "ForsakenCanyonTerrain")  // slabs of rock and sand drifts
        return pick < 0.6f ? Color::Hex(0x8E6A50FF) : Color::Hex(0xC09A68FF);
    if (surfaceName == "BurningFieldsTerrain")  // ash and glowing embers
        return pick < 0.7f ? Color::Hex(0x2A201CFF) : Color::Hex(0xE05A18FF);
    if (surfaceName == "CanyonCryptFloor") return Color::Hex(0x5A5450FF);
    return pick < 0.5f ? Color::Hex(0x7A6A4CFF) : Color::Hex(0x9A8A66FF);
}

Color WorldPalette::Obstacle(std::string_view surfaceUnder) { return Darker(Surface(surfaceUnder), 0.45f); }

Color WorldPalette::PlayerClass(std::string_view className) {
    // Steel blue, forest green (brighter than the meadow) and violet.
    if (className == character_classes::kWarrior) return Color::Hex(0x2F6FE0FF);
    if (className == character_classes::kArcher) return Color::Hex(0x2FC06AFF);
    if (className == character_classes::kMage) return Color::Hex(0xA050E0FF);
    return Color::Hex(0x7090B0FF);
}

Color WorldPalette::Monster(int level) {
    const float t = std::clamp(float(level - 1) / float(kStrongestMonsterLevel - 1), 0.0f, 1.0f);
    // Pale rose (weak) to deep crimson (strong): red stays high while green and blue drain away.
    return {1.0f - 0.45f * t, 0.62f * (1 - t) + 0.05f, 0.60f * (1 - t) + 0.08f, 1};
}

Color WorldPalette::Sky() { return Color::Hex(0x8FB8DEFF); }
Color WorldPalette::Calm() { return Color::Hex(0xE8D9A0FF); }
Color WorldPalette::TargetMarker() { return Color::Hex(0xFFD030FF); }
Color WorldPalette::Sparkle() { return Color::Hex(0xFFF6A0FF); }

// ---- view ----

WorldView::WorldView(GameWorld& world, const SceneDefinition* scene) : world_(world), scene_(scene) {}

Color WorldView::EntityColor(const Entity& entity) {
    if (auto* player = dynamic_cast<const Player*>(&entity)) return WorldPalette::PlayerClass(player->className);
    if (dynamic_cast<const dm::Monster*>(&entity)) return WorldPalette::Monster(entity.level.get());
    return WorldPalette::Calm();
}

std::vector<const Entity*> WorldView::VisibleEntities() const {
    std::vector<const Entity*> found;
    std::unordered_set<ObjectId> seen;
    auto consider = [&](const WorldObject* object) {
        const auto* entity = dynamic_cast<const Entity*>(object);
        if (!entity || entity->IsDestroyed() || !entity->activeInHierarchy() || entity->IsHidden()) return;
        if (isVisible_ && !isVisible_(*entity)) return;
        if (seen.insert(entity->id()).second) found.push_back(entity);
    };
    World& objects = world_.objects();
    for (const char* tag : kEntityTags)
        for (WorldObject* o : objects.FindAllWithTag(tag)) consider(o);
    for (const auto& [name, player] : world_.onlinePlayers()) consider(player);
    if (localPlayer_) consider(objects.Find(localPlayer_->id()));
    std::sort(found.begin(), found.end(), [](const Entity* a, const Entity* b) { return a->id() < b->id(); });
    return found;
}

void WorldView::CollectObstacles() {
    // Obstacles never move; they are read again only when their number changes (another scene).
    const std::vector<WorldObject*> objects = world_.objects().FindAllWithTag(kObstacleTag);
    if (objects.size() == obstacleObjects_) return;
    obstacleObjects_ = objects.size();
    obstacles_.clear();
    std::unordered_map<std::string, const SceneObstacle*> authored;
    if (scene_)
        for (const SceneObstacle& o : scene_->obstacles) authored.emplace(o.name, &o);
    physics::PhysicsWorld& physics = world_.physics();
    std::vector<scenery::PlacedBox> water;
    for (const WorldObject* o : objects) {
        const Vector3 at = o->transform().position();
        // The box collider the scene loader gave the object, found by its owner at the object's centre.
        for (physics::ColliderId id : physics.OverlapSphere(at, 0.01f)) {
            const physics::ColliderDesc* desc = physics.Find(id);
            if (!desc || desc->owner != o->id() || desc->kind != physics::ShapeKind::Box) continue;
            const SceneSurface* under = scene_ ? scene_->SurfaceAt(at) : nullptr;
            const auto found = authored.find(o->name());
            const std::string model =
                scenery::ModelFor(o->name(), found == authored.end() ? std::string_view() : found->second->model);
            scenery::PlacedBox box{at + o->transform().rotation() * desc->center, desc->halfExtents * 2.0f,
                                   YawOf(o->transform().forward()),
                                   WorldPalette::Obstacle(under ? std::string_view(under->name) : ""),
                                   uint32_t(std::hash<std::string>()(o->name()))};
            if (model == "Water") water.push_back(box);
            obstacles_.push_back({model, box});
            break;
        }
    }
    // The fords between pieces of the river get water under a bridge.
    for (const scenery::PlacedBox& bridge : scenery::BridgesBetween(water)) {
        scenery::PlacedBox under = bridge;
        under.size.x -= 4;
        under.center.y = bridge.center.y - bridge.size.y / 2 + 0.05f;
        under.size.y = 0.1f;
        obstacles_.push_back({"Water", under});
        obstacles_.push_back({"Bridge", bridge});
    }
}

void WorldView::DrawGround(Renderer3D& renderer) const {
    if (!scene_) return;
    for (const SceneSurface& surface : scene_->surfaces)
        renderer.Ground(surface.outline, WorldPalette::Surface(surface.name));
    if (localPlayer_) DrawGroundDetail(renderer, localPlayer_->position());
}

void WorldView::DrawGroundDetail(Renderer3D& renderer, Vector3 around) const {
    // Patches of each surface's own material on a grid round the player, the same every frame: each
    // cell keeps its patch by a hash of where it lies. Only near the player, where one sees them.
    constexpr float kCell = 5, kReach = 45;
    const int cx = int(std::floor(around.x / kCell)), cz = int(std::floor(around.z / kCell));
    const int n = int(kReach / kCell);
    for (int i = -n; i <= n; ++i)
        for (int j = -n; j <= n; ++j) {
            uint32_t h = uint32_t(cx + i) * 73856093u ^ uint32_t(cz + j) * 19349663u;
            h = (h ^ (h >> 13)) * 1274126177u;
            if (h % 100 >= 35) continue;
            const float fx = float((h >> 8) % 100) / 100.0f, fz = float((h >> 16) % 100) / 100.0f;
            const Vector3 at{(float(cx + i) + fx) * kCell, 0, (float(cz + j) + fz) * kCell};
            if (!renderer.InView(at, 2)) continue;
            const SceneSurface* surface = scene_->SurfaceAt(at);
            if (!surface) continue;
            const float ground = surface->outline.empty() ? 0 : surface->outline.front().y;
            const float pick = float((h >> 4) % 100) / 100.0f;
            Color c = WorldPalette::GroundDetail(surface->name, pick);
            if (surface->name == "BurningFieldsTerrain" && pick >= 0.7f)  // embers glow and fade
                c = c.WithAlpha(0.55f + 0.45f * std::sin(float(world_.Now()) * 3 + float(h % 17)));
            const float size = 0.8f + 1.4f * float((h >> 20) % 100) / 100.0f;
            renderer.Box({at.x, ground + 0.01f, at.z}, {size, 0.02f, size * (0.5f + fx)}, c, float(h % 360));
        }
}

void WorldView::DrawEntity(Renderer3D& renderer, TextOverlay& overlay, const Entity& entity) {
    const Vector3 at = entity.position();
    const float height = entity.colliderHeight;
    // The figure and its sparkle lie within this sphere; the name is left to the overlay, which keeps a
    // label whose entity is just out of view.
    if (renderer.InView(at + Vector3{0, height * 0.5f, 0}, std::max(entity.colliderRadius * 1.6f, height) + 1))
        DrawShape(renderer, entity);
    const Vector3 above = at + Vector3{0, height + 0.5f, 0};
    if (nameOverlay_)
        nameOverlay_(overlay, entity, above);
    else if (!entity.name().empty())
        overlay.Add(above, entity.name(), entity.health() <= 0 ? Color::Gray(0.8f) : Color::White());
}

figures::CharacterFigure& WorldView::FigureOf(const Entity& entity) {
    auto it = figures_.find(entity.id());
    if (it == figures_.end()) it = figures_.emplace(entity.id(), Drawn{figures::CharacterFigure::For(entity), 0}).first;
    it->second.frame = frame_;
    return it->second.figure;
}

const figures::CharacterFigure* WorldView::FigureFor(ObjectId entity) const {
    const auto it = figures_.find(entity);
    return it == figures_.end() || it->second.frame != frame_ ? nullptr : &it->second.figure;
}

void WorldView::DrawShape(Renderer3D& renderer, const Entity& entity) {
    Vector3 at = entity.position();
    Vector3 forward = entity.transform().forward();
    forward = Vector3{forward.x, 0, forward.z}.Normalized();
    if (forward.SqrMagnitude() == 0) forward = Vector3::Forward();

    figures::CharacterFigure& figure = FigureOf(entity);
    figure.Follow(std::vector<ItemSlot>(entity.equipment.begin(), entity.equipment.end()));
    figure.Update(entity, world_.Now());
    bool seated = false;
    if (const auto* player = entity.AsPlayer(); player && entity.health() > 0) {
        // A rider sits on its mount's back.
        if (const auto* mount = player->IsMounted() ? dynamic_cast<const Mount*>(player->activeMount()) : nullptr) {
            at = mount->SeatPosition() + Vector3{0, player->seatOffsetY, 0};
            seated = true;
        }
    }
    figure.SetSeated(seated);
    // Beyond a stone's throw of the player the smallest pieces are too small to see.
    const bool near = !localPlayer_ || (localPlayer_->position() - at).SqrMagnitude() < kDetailDistance * kDetailDistance;
    figure.Draw(renderer, at, Quaternion::Euler(0, YawOf(forward), 0), entity.colliderRadius, entity.colliderHeight,
                near);
    if (!seated) scenery::AddBlobShadow(renderer.batch(), entity.position(), entity.colliderRadius);
    ShowHeal(entity, entity.health());
    DrawCastBar(renderer, entity);
    if (entity.health() <= 0)
        if (auto* monster = entity.AsMonster(); monster && monster->HasLoot()) DrawSparkle(renderer, entity);
}

void WorldView::ShowHeal(const Entity& entity, int32_t health) {
    Drawn& drawn = figures_.at(entity.id());
    const int32_t before = drawn.health;
    drawn.health = health;
    // The slow recovery of every second is no heal worth a number; a potion or a spell is.
    const int32_t gained = health - before;
    if (before <= 0 || gained < std::max(5, entity.healthMax() / 30)) return;
    const Bounds b = entity.ColliderBounds();
    FloatingTexts::Options options;
    options.duration = 1.2f;
    popups_.Spawn({b.center.x, b.Max().y, b.center.z}, "+" + std::to_string(gained), Color::Hex(0x60F070FF),
                  world_.Now(), options);
}

void WorldView::DrawCastBar(Renderer3D& renderer, const Entity& entity) const {
    const int32_t current = entity.currentSkill.get();
    if (entity.state() != states::kCasting || current < 0 || size_t(current) >= entity.skills.size()) return;
    const Skill& skill = entity.skills[size_t(current)];
    const ScriptableSkill* data = skill.FindData();
    const float castTime = data ? data->castTime.Get(skill.level) : 0;
    // Quick blows need no bar; a spell that takes its time shows how far it has come.
    if (castTime < 0.4f) return;
    const float progress = 1.0f - float(skill.castTimeEnd - world_.Now()) / castTime;
    scenery::AddCastBar(renderer.batch(), entity.position() + Vector3{0, entity.colliderHeight + 0.2f, 0}, progress);
}

void WorldView::DrawEffects(Renderer3D& renderer) {
    const double now = world_.Now();
    std::unordered_set<ObjectId> live;
    for (WorldObject* object : world_.objects().FindAllWithTag(SkillEffect::kTag)) {
        auto* effect = dynamic_cast<SkillEffect*>(object);
        if (!effect || effect->IsDestroyed() || !effect->activeInHierarchy()) continue;
        const Vector3 at = effect->transform().position();
        if (!renderer.InView(at, 4)) continue;
        const std::string& name = effect->prototypeName();
        const float lifetime = effect->particleLifetime.value_or(1.0f);
        const float age = lifetime > 0 ? float(now - effect->spawnTime) / lifetime : 1.0f;
        if (dynamic_cast<ProjectileSkillEffect*>(effect)) {
            live.insert(effect->id());
            std::deque<Vector3>& trail = trails_[effect->id()];
            if (trail.empty() || (trail.front() - at).SqrMagnitude() > 0.04f) trail.push_front(at);
            if (trail.size() > 8) trail.pop_back();
            const Entity* target = effect->target();
            const Vector3 towards =
                target ? target->ColliderBounds().center - at : effect->transform().forward();
            scenery::AddProjectile(renderer.batch(), name, at, towards, trail);
        } else if (dynamic_cast<OneTimeTargetSkillEffect*>(effect)) {
            scenery::AddHitSparks(renderer.batch(), name, at, age, uint32_t(effect->id()));
        } else if (dynamic_cast<OneTimeAreaSkillEffect*>(effect)) {
            scenery::AddAreaRing(renderer.batch(), name, at, 3.5f, age);
        } else if (dynamic_cast<BuffSkillEffect*>(effect)) {
            if (const Entity* target = effect->target(); target && !target->IsHidden())
                scenery::AddBuffGlow(renderer.batch(), name, target->position(), target->colliderRadius,
                                     target->colliderHeight, now);
        }
    }
    std::erase_if(trails_, [&live](const auto& entry) { return !live.count(entry.first); });
}

void WorldView::DrawSparkle(Renderer3D& renderer, const Entity& corpse) const {
    // Four glints circling above the corpse, each flashing on its own beat.
    const double now = world_.Now();
    const Vector3 centre = corpse.position() + Vector3{0, corpse.colliderRadius + 0.6f, 0};
    for (int i = 0; i < 4; ++i) {
        const float angle = float(now) * 2.0f + float(i) * kPi / 2;
        const float pulse = 0.5f + 0.5f * std::sin(float(now) * 7.0f + float(i) * 1.7f);
        const Vector3 p = centre + Vector3{std::cos(angle) * 0.5f, 0.25f * std::sin(angle * 2), std::sin(angle) * 0.5f};
        const float s = 0.06f + 0.10f * pulse;
        renderer.Box(p, {s, s, s}, WorldPalette::Sparkle(), angle * 57.0f);
        renderer.Line(p - Vector3{0, 2 * s, 0}, p + Vector3{0, 2 * s, 0}, WorldPalette::Sparkle());
        renderer.Line(p - Vector3{2 * s, 0, 0}, p + Vector3{2 * s, 0, 0}, WorldPalette::Sparkle());
    }
}

void WorldView::DrawTargetMarker(Renderer3D& renderer) const {
    if (const auto* marked = dynamic_cast<const Entity*>(world_.objects().Find(marked_)))
        renderer.Marker(marked->position() + Vector3{0, 0.02f, 0}, marked->colliderRadius + 0.35f,
                        WorldPalette::TargetMarker());
    if (!localPlayer_) return;
    const Entity* target = localPlayer_->target();
    if (!target || target->IsHidden() || (isVisible_ && !isVisible_(*target))) return;
    renderer.Marker(target->position() + Vector3{0, 0.02f, 0}, target->colliderRadius + 0.35f,
                    WorldPalette::TargetMarker());
}

void WorldView::TakeDamagePopups() {
    auto& pending = world_.damagePopups();
    for (const auto& popup : pending) {
        // Crits and blocks stand out; plain hits are white.
        Color color = Color::White();
        if (popup.text.find("Crit") != std::string::npos)
            color = Color::Hex(0xFFB020FF);
        else if (popup.text.find("Block") != std::string::npos)
            color = Color::Hex(0x9FD0FFFF);
        FloatingTexts::Options options;
        options.duration = 1.2f;
        if (popup.text.find("Crit") != std::string::npos) options.scale = 1.6f;  // a crit stands out by size too
        popups_.Spawn(popup.position, popup.text, color, world_.Now(), options);
    }
    pending.clear();
}

void WorldView::Draw(Renderer3D& renderer, TextOverlay& overlay) {
    ++frame_;
    // Far ground and shapes fade into the sky.
    renderer.fogStart = kFogStart;
    renderer.fogEnd = kFogEnd;
    renderer.fogColor = WorldPalette::Sky();
    CollectObstacles();
    DrawGround(renderer);
    // Most of a scene's obstacles lie outside the view, where the renderer would still transform and clip
    // every corner of them.
    for (const ObstacleBox& o : obstacles_)
        if (renderer.InView(o.box.center, o.box.size.Magnitude() * 0.5f))
            scenery::AddModel(renderer.batch(), o.model, o.box, world_.Now());
    for (const Entity* entity : VisibleEntities()) DrawEntity(renderer, overlay, *entity);
    std::erase_if(figures_, [this](const auto& entry) { return entry.second.frame != frame_; });
    DrawEffects(renderer);
    DrawTargetMarker(renderer);
    TakeDamagePopups();
    popups_.Update(world_.Now());
    popups_.AddTo(overlay, world_.Now());
}

}  // namespace dm
