/*
 * Turns one frame of input into movement and commands for the local player. Update first looks for
 * a cast that has ended and applies what was kept during it, then Dispatch runs the handlers
 * allowed in the player's state. The handlers share a few fields: the pending values written
 * during a cast, useSkillWhenCloser for a skill whose target is still out of range, and the
 * marker. TryUseSkill either sends a skill or starts a walk, and FinishWalkToSkill completes that
 * walk on a later frame. Update has to run every frame, or ended casts and finished walks go
 * unnoticed.
 */
#include "client/player_input.h"

#include "client/client_targeting.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "world/character_classes.h"
#include "world/entity_states.h"
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/object_tags.h"
#include "world/player/player.h"

namespace dm {

using states::kCasting;
using states::kCrafting;
using states::kDead;
using states::kIdle;
using states::kMoving;
using states::kStunned;
using states::kTrading;

Vector3 AxisDirection(float horizontal, float vertical, Vector3 cameraForward) {
    Vector3 local{horizontal, 0, vertical};
    if (local.Magnitude() > 1) local = local.Normalized();
    // The camera's yaw alone: its pitch must not tilt the walk into the ground.
    Vector3 forward = Vector3{cameraForward.x, 0, cameraForward.z}.Normalized();
    // A camera looking straight down or up has no horizontal part left, so world forward stands in
    // and the keys still steer.
    if (forward.SqrMagnitude() == 0) forward = Vector3::Forward();
    // Forward turned a quarter about the y axis: forward (0, 0, 1) gives right (1, 0, 0).
    const Vector3 right{forward.z, 0, -forward.x};
    return right * local.x + forward * local.z;
}

void FaceTargetWhileCasting(Player& player) {
    if (player.state() != kCasting) return;
    if (Entity* target = player.target()) player.LookAtY(target->position());
}

PlayerInput::PlayerInput(Player& player) : player_(player) {}

void PlayerInput::Update(const FrameInput& frame) {
    // Runs before Dispatch, so that input kept during the cast is applied first and a fresh click
    // or key of this frame can still override it.
    WatchCast();
    Dispatch(frame);
    if (indicator.exists && indicator.parent != kNoObject) {
        if (Entity* parent = player_.world().FindEntity(indicator.parent))
            indicator.position = parent->position();
        else
            indicator = {};  // the entity is gone, and its marker with it
    }
}

void PlayerInput::Dispatch(const FrameInput& frame) {
    const std::string& state = player_.state();
    const bool cancel = frame.input.KeyDown(cancelActionKey);
    if (state == kIdle || state == kMoving) {
        SelectionHandling(frame);
        WASDHandling(frame);
        TargetNearest(frame);
        if (cancel) {
            player_.agent.ResetPath();
            Command<&Player::CmdCancelAction>();
        }
        // Runs last, after a click or steering in this frame has had its chance to drop or replace
        // the waiting skill.
        FinishWalkToSkill();
    } else if (state == kCasting) {
        FaceTargetWhileCasting(player_);
        SelectionHandling(frame);
        WASDHandling(frame);
        TargetNearest(frame);
        // Has to follow the handlers: a second click on the current target may just have started a
        // walk, and the cast must hold the player in place. Ground clicks and steering survive,
        // because during a cast they are stored as pending values.
        StopNavigation();
        if (cancel) Command<&Player::CmdCancelAction>();
    } else if (state == kStunned) {
        SelectionHandling(frame);
        TargetNearest(frame);
        // Here a ground click is not stored, so the walk it started in SelectionHandling is
        // cancelled again at once.
        StopNavigation();
        if (cancel) Command<&Player::CmdCancelAction>();
    } else if (state == kTrading || state == kCrafting || state == kDead) {
        // No input while trading, crafting or dead.
    } else {
        log::Error("invalid state:{}", state);
    }
}

// Polled each idle or moving frame while a skill waits for range. The walk is aimed anew at the
// target's nearest point every time, so it follows a target that moves. Losing the target, or the
// right to attack it, forgets the skill.
void PlayerInput::FinishWalkToSkill() {
    if (useSkillWhenCloser == -1) return;
    Entity* target = player_.target();
    if (!target || !player_.CanAttack(*target) || !player_.skills.ValidIndex(useSkillWhenCloser)) {
        useSkillWhenCloser = -1;
        return;
    }
    // The same product TryUseSkill gives as its stopping distance, so the walk ends where this
    // test passes. With a cast range of 10 and a ratio of 0.8 the skill is sent at 8.
    const float range = player_.skills[useSkillWhenCloser].castRange() * player_.attackToMoveRangeRatio;
    if (player_.ClosestDistance(*target) <= range) {
        Command<&Player::CmdUseSkill>(useSkillWhenCloser);
        useSkillWhenCloser = -1;
    } else {
        player_.Navigate(target->ClosestPointOnCollider(player_.position()), range);
    }
}

// Clears both ways of moving: the path that clicks set and the velocity that steering sets.
void PlayerInput::StopNavigation() {
    player_.agent.ResetPath();
    player_.agent.SetVelocity({});
}

void PlayerInput::SelectionHandling(const FrameInput& frame) {
    const ui::InputState& in = frame.input;
    const bool tap =
        in.ActiveTouchCount() == 1 && !in.Touches().empty() && in.Touches().front().phase == ui::TouchPhase::Began;
    if (!(in.MouseButtonDown(ui::PointerButton::Left) || tap)) return;
    // Presses on the interface do not reach the world, and a second finger rules out a selection
    // even when a mouse press is reported too.
    if (frame.pointerOverUi || in.ActiveTouchCount() > 1) return;
    const Vector2 at = tap ? in.Touches().front().position : in.MousePosition();
    const CameraRay ray = frame.camera.ScreenPointToRay(at, frame.viewport);
    const std::optional<ClickHit> hit =
        CastClick(player_.world(), ray, localPlayerClickThrough ? player_.id() : kNoObject);
    if (!hit) return;
    // Cleared before the selection is handled, because SelectEntity can set it again through
    // TryUseSkill. A click that hits nothing leaves the waiting skill alone.
    useSkillWhenCloser = -1;
    if (hit->entity)
        SelectEntity(*hit->entity);
    else
        SelectGround(hit->point);
}

void PlayerInput::SelectEntity(Entity& entity) {
    SetIndicatorViaParent(entity);
    // The player itself and its active pet only ever become the target; repeated clicks on them
    // never reach the actions below.
    if (&entity != player_.target() || &entity == &player_ || &entity == player_.activePet()) {
        Command<&Player::CmdSetTarget>(entity.id());
        return;
    }
    // A second click on the current target acts on it.
    const auto* monster = dynamic_cast<const Monster*>(&entity);
    const bool inReach = player_.ClosestDistance(entity) <= player_.interactionRange;
    // The first fitting case wins: attack with skill 0, talk to a living NPC in reach, loot a dead
    // monster in reach. Otherwise the player walks closer, and talking or looting then takes
    // another click on arrival.
    if (player_.CanAttack(entity) && player_.skills.Count() > 0) {
        TryUseSkill(0, false);
    } else if (entity.tag() == tags::kNpc && entity.health() > 0 && inReach) {
        if (onNpcDialogue) onNpcDialogue(entity);
    } else if (monster && entity.health() <= 0 && inReach && monster->HasLoot()) {
        if (onLoot) onLoot(entity);
    } else {
        player_.Navigate(entity.ClosestPointOnCollider(player_.position()), player_.interactionRange);
    }
    Hooks().InvokeMany<Player, Entity&>(Player::kClassName, player_, "OnSelect_", entity);
}

void PlayerInput::SelectGround(Vector3 point) {
    const auto& mesh = player_.world().navMesh();
    // With a mesh the click is moved to a destination the mesh accepts; without one the raw point
    // is used.
    const Vector3 destination =
        mesh ? mesh->NearestValidDestination(player_.position(), player_.speed(), point) : point;
    SetIndicatorViaPosition(destination);
    if (player_.state() == kCasting) {
        pendingDestination = destination;
        pendingDestinationValid = true;
    } else {
        player_.Navigate(destination, kGroundStoppingDistance);
    }
}

void PlayerInput::WASDHandling(const FrameInput& frame) {
    if (frame.textInputFocused) return;
    const float horizontal = frame.input.Axis("Horizontal");
    const float vertical = frame.input.Axis("Vertical");
    // Leaving here with no key held keeps a walk started by a click running.
    if (horizontal == 0 && vertical == 0) return;
    const Vector3 direction = AxisDirection(horizontal, vertical, frame.camera.Forward());
    // Steering replaces a walk to the ground, so its marker goes; a marker on an entity stays.
    if (direction.SqrMagnitude() > 0 && indicator.exists && indicator.parent == kNoObject) indicator = {};
    // Must come before SetVelocity below, since it zeroes the velocity as well as the path.
    StopNavigation();
    const Vector3 velocity = direction * player_.speed();
    if (player_.state() == kCasting) {
        pendingVelocity = velocity;
        pendingVelocityValid = true;
    } else {
        player_.agent.SetVelocity(velocity);
        player_.LookAtY(player_.position() + direction);
    }
    useSkillWhenCloser = -1;
}

void PlayerInput::TargetNearest(const FrameInput& frame) {
    if (!frame.input.KeyDown(targetNearestKey)) return;
    if (Monster* nearest = NearestLivingMonster(player_.world(), player_.position())) {
        SetIndicatorViaParent(*nearest);
        Command<&Player::CmdSetTarget>(nearest->id());
    }
}

bool PlayerInput::TryUseSkill(int32_t skillIndex, bool ignoreState) {
    if (player_.state() == kCasting && !ignoreState) {
        // One skill is kept, and a later press replaces it. The result is false because nothing
        // has been sent yet.
        pendingSkill = skillIndex;
        return false;
    }
    if (!player_.skills.ValidIndex(skillIndex)) return false;
    const Skill skill = player_.skills[skillIndex];
    if (!player_.CastCheckSelf(skill, true) || !player_.CastCheckTarget(skill)) return false;
    Vector3 destination;
    if (player_.CastCheckDistance(skill, destination)) {
        Command<&Player::CmdUseSkill>(skillIndex);
    } else {
        player_.Navigate(destination, skill.castRange() * player_.attackToMoveRangeRatio);
        useSkillWhenCloser = skillIndex;
    }
    return true;
}

void PlayerInput::OnSkillCastFinished(const Skill& skill) {
    if (pendingDestinationValid) {
        player_.Navigate(pendingDestination, kGroundStoppingDistance);
    } else if (pendingVelocityValid) {
        player_.agent.SetVelocity(pendingVelocity);
    } else if (pendingSkill != -1) {
        // Passes ignoreState because a call that only buffered would write pendingSkill just
        // before it is cleared below.
        TryUseSkill(pendingSkill, true);
    } else if (const ScriptableSkill* data = skill.FindData(); data && data->followupDefaultAttack) {
        TryUseSkill(0, true);
    }
    // All three are dropped, not just the one applied: with a destination and a skill both kept,
    // the player walks and the skill is forgotten.
    pendingDestinationValid = false;
    pendingVelocityValid = false;
    pendingSkill = -1;
}

void PlayerInput::WatchCast() {
    // The finished cast is noticed the first frame the player no longer casts while the cast's time has
    // run out; a cast cancelled early has time left and applies nothing.
    if (player_.state() == kCasting && player_.skills.ValidIndex(player_.currentSkill.get())) {
        castWatched_ = player_.currentSkill.get();
        // Read again on every casting frame, so the last known end counts. With an end of 12.5,
        // leaving the cast at 12.6 applies the kept input and leaving it at 11 does not.
        castWatchedEnd_ = player_.skills[castWatched_].castTimeEnd;
        return;
    }
    if (castWatched_ == -1) return;
    const int32_t index = castWatched_;
    // Cleared before the checks, so one cast is reported at most once, whatever they decide.
    castWatched_ = -1;
    if (player_.health() > 0 && player_.skills.ValidIndex(index) && player_.Now() >= castWatchedEnd_)
        OnSkillCastFinished(player_.skills[index]);
}

// A class other than the three falls back to skill 0, while a negative index from the name lookup
// uses no skill. The target is chosen before TryUseSkill, which checks the skill against it.
void PlayerInput::NormalAttackButtonPressed() {
    const std::string* skillName = player_.className == character_classes::kWarrior  ? &skillAssetWarrior
                                   : player_.className == character_classes::kArcher ? &skillAssetArcher
                                   : player_.className == character_classes::kMage   ? &skillAssetMage
                                                                                     : nullptr;
    const int32_t index = skillName ? player_.GetSkillIndexByName(*skillName) : 0;
    Entity* target = player_.target();
    if (!target || target->health() <= 0) {
        if (Monster* nearest = NearestLivingMonster(player_.world(), player_.position())) {
            SetIndicatorViaParent(*nearest);
            Command<&Player::CmdSetTarget>(nearest->id());
        }
    }
    if (index >= 0) TryUseSkill(index, false);
}

void PlayerInput::TovAutoMoveTo(Vector3 destination) { player_.Navigate(destination, kAutoMoveStoppingDistance); }

// Keeps the entity's id rather than a pointer, so Update can look it up each frame and notice when
// it is gone.
void PlayerInput::SetIndicatorViaParent(const Entity& parent) { indicator = {true, parent.id(), parent.position()}; }

void PlayerInput::SetIndicatorViaPosition(Vector3 position) { indicator = {true, kNoObject, position}; }

}  // namespace dm
