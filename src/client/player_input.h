#pragma once
// PlayerInput: turns the local player's input into commands on its Player, frame by frame and by the
// player's state: clicks and taps select and act (target, attack, talk, loot, walk), WASD and the
// on-screen joystick steer, Tab targets the nearest monster, the cancel key stops what the player does,
// and skills are used through TryUseSkill, which walks into range first when it has to. During a cast
// the input is kept (a skill, a destination, a direction) and applied when the cast finishes.
//
// Commands are calls on the Player: a host runs them directly; on a pure client the networking layer
// carries them. Nothing here needs a window: the frame's input, the camera and whether the pointer is
// over the interface come in as a FrameInput.
#include <functional>
#include <utility>
#include <optional>
#include <string>

#include "client/net/client_replication.h"
#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/render/camera.h"
#include "engine/ui/input_state.h"

namespace dm {

class Entity;
class Player;
struct Skill;

// What the interface and the camera tell the input logic about this frame.
struct FrameInput {
    const ui::InputState& input;
    Camera camera;
    Vector2 viewport{1280, 720};
    bool pointerOverUi = false;
    bool textInputFocused = false;
};

// The marker under what the player selected: on an entity it follows the entity, on the ground it stays.
struct SelectionIndicator {
    bool exists = false;
    ObjectId parent = kNoObject;  // none: placed on the ground at `position`
    Vector3 position;
};

// The walking direction of the two axes: (horizontal, 0, vertical), normalised only when longer than 1
// (a diagonal at full deflection walks at speed, not 1.41 times it), turned by the camera's yaw so that
// "up" walks where the camera looks.
Vector3 AxisDirection(float horizontal, float vertical, Vector3 cameraForward);

class PlayerInput {
public:
    static constexpr float kGroundStoppingDistance = 2;
    static constexpr float kAutoMoveStoppingDistance = 1.3f;

    explicit PlayerInput(Player& player);

    // ---- settings ----
    ui::KeyCode cancelActionKey = ui::KeyCode::Escape;
    ui::KeyCode targetNearestKey = ui::KeyCode::Tab;
    // Clicks pass through the local player to what stands behind it.
    bool localPlayerClickThrough = true;
    // The attack button's skill of each class, by skill name.
    std::string skillAssetWarrior = "WarriorAttack";
    std::string skillAssetArcher = "ArcherAttack";
    std::string skillAssetMage = "MageAttack";

    // The networking layer that carries this player's commands to the server on a pure client. None on a
    // host, where the player is the server's own object and its commands run here.
    ClientReplication* replication = nullptr;

    // Command `Method` on the local player with `args` (see SendCommand). Calling the player's command
    // directly on a pure client would do nothing there.
    template <auto Method, typename... Args>
    void Command(Args&&... args) {
        SendCommand<Method>(replication, player_, std::forward<Args>(args)...);
    }

    // ---- requests to the panels ----
    std::function<void(Entity& npc)> onNpcDialogue;
    std::function<void(Entity& corpse)> onLoot;

    // ---- state ----
    int32_t useSkillWhenCloser = -1;  // the skill to use once the walk brings the target into range
    int32_t pendingSkill = -1;
    Vector3 pendingDestination;
    bool pendingDestinationValid = false;
    Vector3 pendingVelocity;
    bool pendingVelocityValid = false;
    SelectionIndicator indicator;

    // One frame of input, by the player's state. Also notices a cast that finished since the last frame
    // and applies the buffered input (see OnSkillCastFinished).
    void Update(const FrameInput& frame);

    void SelectionHandling(const FrameInput& frame);
    void WASDHandling(const FrameInput& frame);
    void TargetNearest(const FrameInput& frame);
    // Client checks of skill `skillIndex` against the player and its target, then CmdUseSkill, or a walk
    // into range that the frame dispatch finishes. While casting (unless `ignoreState`) it is kept for
    // when the cast ends. False when nothing was sent or started.
    bool TryUseSkill(int32_t skillIndex, bool ignoreState);
    // The buffered input after the player's own cast ended: a destination, else a direction, else a
    // skill, else the default attack when the finished skill asks for it.
    void OnSkillCastFinished(const Skill& skill);
    // The on-screen attack button: the class's attack skill on the target, targeting the nearest living
    // monster first when there is no living target.
    void NormalAttackButtonPressed();
    // Walks to a point chosen in the interface (a map, a quest).
    void TovAutoMoveTo(Vector3 destination);

    void SetIndicatorViaParent(const Entity& parent);
    void SetIndicatorViaPosition(Vector3 position);

    Player& player() const { return player_; }

private:
    void Dispatch(const FrameInput& frame);
    void FinishWalkToSkill();
    void SelectEntity(Entity& entity);
    void SelectGround(Vector3 point);
    void StopNavigation();
    // The cast the player was in at the last frame and whether it has now finished.
    void WatchCast();

    Player& player_;
    int32_t castWatched_ = -1;
    double castWatchedEnd_ = 0;
};

// Every Player turns to its target while it casts; the client does it for all the players it shows.
void FaceTargetWhileCasting(Player& player);

}  // namespace dm
