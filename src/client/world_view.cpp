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
    // Unknown surfaces still differ from each other: a muted hue picked by the name.
    const size_t h = std::hash<std::string_view>()(name);
    return {0.35f + float(h % 64) / 255.0f, 0.40f + float((h >> 8) % 64) / 255.0f,
            0.30f + float((h >> 16) % 64) / 255.0f, 1};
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
        if (const Entity* mount = player->IsMounted() ? player->activeMount() : nullptr) {
            at = at + Vector3{0, mount->colliderHeight * 0.5f, 0};
            seated = true;
        }
    }
    figure.SetSeated(seated);
    figure.Draw(renderer, at, Quaternion::Euler(0, YawOf(forward), 0), entity.colliderRadius, entity.colliderHeight);
    if (entity.health() <= 0)
        if (auto* monster = entity.AsMonster(); monster && monster->HasLoot()) DrawSparkle(renderer, entity);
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
        popups_.Spawn(popup.position, popup.text, color, world_.Now(), options);
    }
    pending.clear();
}

void WorldView::Draw(Renderer3D& renderer, TextOverlay& overlay) {
    ++frame_;
    CollectObstacles();
    DrawGround(renderer);
    // Most of a scene's obstacles lie outside the view, where the renderer would still transform and clip
    // every corner of them.
    for (const ObstacleBox& o : obstacles_)
        if (renderer.InView(o.box.center, o.box.size.Magnitude() * 0.5f))
            scenery::AddModel(renderer.batch(), o.model, o.box, world_.Now());
    for (const Entity* entity : VisibleEntities()) DrawEntity(renderer, overlay, *entity);
    std::erase_if(figures_, [this](const auto& entry) { return entry.second.frame != frame_; });
    DrawTargetMarker(renderer);
    TakeDamagePopups();
    popups_.Update(world_.Now());
    popups_.AddTo(overlay, world_.Now());
}

}  // namespace dm
