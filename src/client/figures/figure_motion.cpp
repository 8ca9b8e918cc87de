/*
 * Poses a skeleton for one moment of a motion, working only from the clock's values and keeping
 * nothing between calls. Animate puts every bone back to rest, then hands over to the routine for
 * the body's kind, which turns bones by name. Cycles such as walking run on sines of the time,
 * attacks and casts on the progress, and death on how far the body has fallen. RootTurn and
 * RootLift give the matching movement of the whole figure, which the bones know nothing about.
 */
#include "client/figures/figure_motion.h"

#include <algorithm>
#include <cmath>

namespace dm::figures {

namespace {

// Starts from the rest turn, not the current one, so a second call for the same bone in a frame
// replaces the first instead of adding to it. A skeleton without the bone is left alone, which
// lets bodies with different bones share one routine.
void Turn(Skeleton& s, const char* bone, Quaternion turn) {
    const int i = s.Find(bone);
    if (i >= 0) s.bones()[size_t(i)].turn = s.bones()[size_t(i)].rest * turn;
}

// Eases from 0 to 1 with no speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5. Outside 0
// to 1 the curve turns back, so callers limit their input first.
float Smooth(float t) { return t * t * (3 - 2 * t); }

void TwoLegged(Skeleton& s, Body body, const MotionClock& c) {
    const float t = c.time;
    if (c.motion == Motion::Walk) {
        const float swing = std::sin(t * 9.0f) * 32.0f;
        // Each arm swings against the leg on its own side, at 0.8 of the angle: 25.6 degrees at
        // most against the leg's 32.
        Turn(s, "LeftLeg", Pitch(swing));
        Turn(s, "RightLeg", Pitch(-swing));
        Turn(s, "LeftArm", Pitch(-swing * 0.8f));
        Turn(s, "RightArm", Pitch(swing * 0.8f));
    } else if (c.motion == Motion::Idle) {
        const float breathe = std::sin(t * 1.7f);
        Turn(s, "Chest", Pitch(breathe * 1.5f));
        Turn(s, "LeftArm", Roll(-4 - breathe * 2));
        Turn(s, "RightArm", Roll(4 + breathe * 2));
    } else if (c.motion == Motion::Attack) {
        // Wind up over the head, then strike down and forward.
        const float p = c.progress;
        // Both halves meet at 160 degrees when p is 0.45, so the arm does not jump: it rises from
        // 0, then comes down to 20 at p = 1.
        const float raise = p < 0.45f ? 160.0f * Smooth(p / 0.45f) : 160.0f - 140.0f * Smooth((p - 0.45f) / 0.55f);
        Turn(s, "RightArm", Pitch(raise));
        Turn(s, "LeftArm", Pitch(35));
        // The chest winds up to -15 degrees by the same 0.45 and swings through to +15 by the end,
        // in step with the arm.
        Turn(s, "Chest", Yaw(p < 0.45f ? -15.0f * p / 0.45f : -15.0f + 30.0f * (p - 0.45f) / 0.55f));
        Turn(s, "LeftLeg", Pitch(18));
        Turn(s, "RightLeg", Pitch(-12));
    } else if (c.motion == Motion::Cast) {
        // Both hands raised before the chest, trembling with the gathered power.
        const float wobble = std::sin(t * 14.0f) * 6.0f;
        // The hands rise from 70 to 115 degrees in the first half of the cast and stay there;
        // without the min, Smooth would bring them down again.
        const float lift = 70.0f + 45.0f * Smooth(std::min(c.progress * 2.0f, 1.0f));
        Turn(s, "LeftArm", Pitch(lift + wobble) * Roll(12));
        Turn(s, "RightArm", Pitch(lift - wobble) * Roll(-12));
        Turn(s, "Head", Pitch(10));
    } else if (c.motion == Motion::Death) {
        Turn(s, "LeftArm", Roll(-70 * c.fallen));
        Turn(s, "RightArm", Roll(70 * c.fallen));
    }
    // Runs after the motion above whatever it was, so the wings beat even during an attack or a
    // cast.
    if (body == Body::Floating) {
        const float flap = std::sin(t * 5.0f) * 18.0f;
        Turn(s, "LeftWing", Roll(-flap));
        Turn(s, "RightWing", Roll(flap));
    }
    if (c.hit > 0) {
        // Thrown back by the blow; laid over the chest's own motion.
        const int chest = s.Find("Chest");
        // Multiplies onto the present turn instead of calling Turn, which would start again from
        // rest and lose the breathing or the strike set above.
        if (chest >= 0) s.bones()[size_t(chest)].turn = s.bones()[size_t(chest)].turn * Pitch(22 * c.hit);
        const int head = s.Find("Head");
        if (head >= 0) s.bones()[size_t(head)].turn = s.bones()[size_t(head)].turn * Pitch(15 * c.hit);
    }
}

void FourLegged(Skeleton& s, const MotionClock& c) {
    const float t = c.time;
    if (c.motion == Motion::Walk) {
        const float swing = std::sin(t * 11.0f) * 30.0f;
        // Diagonal legs swing together, as in a trot, and the head nods twice for each full swing
        // of the legs.
        Turn(s, "FrontLeftLeg", Pitch(swing));
        Turn(s, "BackRightLeg", Pitch(swing));
        Turn(s, "FrontRightLeg", Pitch(-swing));
        Turn(s, "BackLeftLeg", Pitch(-swing));
        Turn(s, "Head", Pitch(std::sin(t * 22.0f) * 4));
        Turn(s, "Tail", Yaw(std::sin(t * 11.0f) * 15));
    } else if (c.motion == Motion::Idle) {
        Turn(s, "Tail", Yaw(std::sin(t * 3.0f) * 20));
        Turn(s, "Head", Yaw(std::sin(t * 0.7f) * 12));
    } else if (c.motion == Motion::Attack) {
        // A lunge: the head snaps down and forward, the forelegs reach.
        const float bite = std::sin(c.progress * 3.14159f);
        // `bite` goes from 0 up to 1 at half progress and back to about 0, so the lunge ends where
        // it began.
        Turn(s, "Body", Pitch(-10 * bite));
        Turn(s, "Head", Pitch(-30 * bite));
        Turn(s, "FrontLeftLeg", Pitch(35 * bite));
        Turn(s, "FrontRightLeg", Pitch(30 * bite));
    } else if (c.motion == Motion::Cast) {
        // A howl, the head thrown up.
        Turn(s, "Head", Pitch(40 * Smooth(std::min(c.progress * 3.0f, 1.0f))));
        Turn(s, "Tail", Pitch(-20));
    } else if (c.motion == Motion::Death) {
        for (const char* leg : {"FrontLeftLeg", "FrontRightLeg", "BackLeftLeg", "BackRightLeg"})
            Turn(s, leg, Pitch(40 * c.fallen));
    }
    if (c.hit > 0) Turn(s, "Head", Pitch(25 * c.hit));
}

void EightLegged(Skeleton& s, const MotionClock& c) {
    const char* legs[] = {"Leg0", "Leg1", "Leg2", "Leg3", "Leg4", "Leg5", "Leg6", "Leg7"};
    for (int i = 0; i < 8; ++i) {
        float yaw = 0, roll = 0;
        const float side = i < 4 ? -1.0f : 1.0f;
        // Neighbouring legs step in opposite directions, and adding i / 4 shifts the pattern for
        // the second four: legs 0, 2, 5 and 7 swing one way while 1, 3, 4 and 6 swing the other.
        const float beat = (i + i / 4) % 2 == 0 ? 1.0f : -1.0f;
        if (c.motion == Motion::Walk) yaw = std::sin(c.time * 14.0f) * 18 * beat;
        if (c.motion == Motion::Idle) roll = side * std::sin(c.time * 2.0f + float(i)) * 3;
        // Only legs 0 and 4, the first of each side, strike; they reach 45 degrees at half
        // progress.
        if (c.motion == Motion::Attack && i % 4 == 0) roll = -side * 45 * std::sin(c.progress * 3.14159f);
        if (c.motion == Motion::Death) roll = -side * 60 * c.fallen;  // the legs curl in
        Turn(s, legs[i], Yaw(yaw) * Roll(roll));
    }
    if (c.motion == Motion::Cast) Turn(s, "Head", Pitch(25));
    if (c.hit > 0) Turn(s, "Body", Pitch(12 * c.hit));
}

}  // namespace

// The reset has to come first, because a motion turns only some of the bones and the others would
// keep the pose of an earlier one.
void Animate(Skeleton& skeleton, Body body, const MotionClock& clock) {
    skeleton.ResetPose();
    switch (body) {
        case Body::Beast: FourLegged(skeleton, clock); break;
        case Body::Spider: EightLegged(skeleton, clock); break;
        default: TwoLegged(skeleton, body, clock); break;
    }
}

Quaternion RootTurn(Body body, const MotionClock& clock) {
    if (clock.fallen <= 0) return Quaternion::Identity();
    // Limited to 0 to 1 before easing, since Smooth needs that range. At fallen = 0.5 a two-legged
    // body is tipped by 43 degrees and a beast by 40.
    const float f = Smooth(std::clamp(clock.fallen, 0.0f, 1.0f));
    // Two-legged bodies fall on their backs; the others roll onto their sides, a spider onto its back.
    if (body == Body::Beast) return Roll(80 * f);
    if (body == Body::Spider) return Roll(0);
    return Pitch(86 * f);
}

float RootLift(Body body, const MotionClock& clock) {
    const float f = std::clamp(clock.fallen, 0.0f, 1.0f);
    // Upright, the body bobs between 0.06 and 0.18; as it falls the bob fades out and the sinking
    // grows, until at fallen = 1 it rests at -0.5.
    if (body == Body::Floating) return (0.12f + 0.06f * std::sin(clock.time * 2.2f)) * (1 - f) - 0.5f * f;
    if (body == Body::Spider) return -0.2f * f;
    return 0;
}

}  // namespace dm::figures
