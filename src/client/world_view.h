#pragma once
// WorldView: draws a GameWorld each frame as the player sees it from the follow camera. Walkable surfaces
// are flat ground polygons, each surface its own colour; the scene's obstacles are drawn as the models
// they name (client/scenery: houses, trees, rocks, the river with bridges over its fords, ...), skill
// effects as projectiles with trails, sparks, rings and glows, and casters get a bar over the head; every
// entity is a figure built from parts (client/figures: players by class with their equipment on them,
// creatures by body), animated from its state, with its name above it. Damage and heal numbers rise and
// fade (crits larger), a ring marks the local player's target, a blob of shadow lies under every body,
// and corpses that still hold loot sparkle.
//
// The view only reads the world. It consumes GameWorld::damagePopups(): each popup becomes a floating
// text the moment it is first seen.
#include <deque>
#include <functional>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "client/figures/character_figure.h"
#include "client/scenery/scenery_models.h"
#include "content/scene_definition.h"
#include "engine/render/renderer3d.h"
#include "engine/render/text_overlay.h"
#include "engine/ui/color.h"
#include "world/game_world.h"

namespace dm {

class Entity;
class Player;

// The look of the world, one place for every colour.
struct WorldPalette {
    // By surface name; a surface the palette does not know is plain earth.
    static Color Surface(std::string_view surfaceName);
    // The patches of a surface's material drawn over it (grass tufts, rock slabs, embers), by a number
    // from 0 to 1 that picks one of its kinds.
    static Color GroundDetail(std::string_view surfaceName, float pick);
    // The sky, which far shapes fade into.
    static Color Sky();
    // Surfaces darkened for what stands on them.
    static Color Obstacle(std::string_view surfaceUnder);
    // Warrior, Archer and Mage apart at a glance; other classes a neutral blue.
    static Color PlayerClass(std::string_view className);
    // From a pale rose at level 1 to a deep crimson at kStrongestMonsterLevel and above.
    static Color Monster(int level);
    // NPCs, pets and every other entity.
    static Color Calm();
    static Color TargetMarker();
    static Color Sparkle();

    static constexpr int kStrongestMonsterLevel = 20;
};

class WorldView {
public:
    // `scene` gives the ground polygons; without one only objects are drawn.
    WorldView(GameWorld& world, const SceneDefinition* scene);

    // The player this client plays: its target gets the marker. None: no marker.
    void SetLocalPlayer(const Player* player) { localPlayer_ = player; }
    // Which entities this client sees (on a host, those its player observes). Unset: every entity that is
    // not hidden.
    void SetVisibility(std::function<bool(const Entity&)> isVisible) { isVisible_ = std::move(isVisible); }
    // Draws the texts over each entity at `above` instead of its plain white name (the player overlays).
    using NameOverlay = std::function<void(TextOverlay&, const Entity&, Vector3 above)>;
    void SetNameOverlay(NameOverlay draw) { nameOverlay_ = std::move(draw); }
    // An entity that carries the selection marker besides the target (a character preview in the lobby).
    // By id, so a preview that went away takes its marker with it.
    void SetMarked(ObjectId entity) { marked_ = entity; }

    // Adds the frame's shapes to `renderer` (between its Begin and End) and the frame's texts to
    // `overlay` (names and popups), as seen at the world's current time.
    void Draw(Renderer3D& renderer, TextOverlay& overlay);
    // Only the shape of `entity`, as Draw draws it (the portrait's picture).
    void DrawFigure(Renderer3D& renderer, const Entity& entity) { DrawShape(renderer, entity); }

    // The entities the view draws this frame, in a stable order (oldest object first).
    std::vector<const Entity*> VisibleEntities() const;
    // The colour an entity is drawn in.
    static Color EntityColor(const Entity& entity);
    const FloatingTexts& popups() const { return popups_; }
    // The figure drawn for an entity in the last frame; nullptr for one not drawn.
    const figures::CharacterFigure* FigureFor(ObjectId entity) const;

private:
    struct ObstacleBox {
        std::string model;  // one of scenery::ModelNames()
        scenery::PlacedBox box;
    };
    void CollectObstacles();
    void DrawGround(Renderer3D& renderer) const;
    void DrawGroundDetail(Renderer3D& renderer, Vector3 around) const;
    static constexpr float kFogStart = 90, kFogEnd = 230;
    static constexpr float kDetailDistance = 12;
    void DrawEntity(Renderer3D& renderer, TextOverlay& overlay, const Entity& entity);
    void DrawShape(Renderer3D& renderer, const Entity& entity);
    figures::CharacterFigure& FigureOf(const Entity& entity);
    void DrawTargetMarker(Renderer3D& renderer) const;
    void DrawSparkle(Renderer3D& renderer, const Entity& corpse) const;
    void TakeDamagePopups();
    void ShowHeal(const Entity& entity, int32_t health);
    void DrawEffects(Renderer3D& renderer);
    void DrawCastBar(Renderer3D& renderer, const Entity& entity) const;

    GameWorld& world_;
    const SceneDefinition* scene_;
    const Player* localPlayer_ = nullptr;
    std::function<bool(const Entity&)> isVisible_;
    NameOverlay nameOverlay_;
    ObjectId marked_ = kNoObject;
    std::vector<ObstacleBox> obstacles_;
    size_t obstacleObjects_ = size_t(-1);
    FloatingTexts popups_;
    // One figure per entity drawn; those not drawn in a frame are let go after it.
    struct Drawn {
        figures::CharacterFigure figure;
        uint64_t frame = 0;
        int32_t health = -1;  // as last drawn, for the heal numbers
    };
    std::unordered_map<ObjectId, Drawn> figures_;
    uint64_t frame_ = 0;
    // The last positions of each projectile's head, newest first.
    std::unordered_map<ObjectId, std::deque<Vector3>> trails_;
};

}  // namespace dm
