#pragma once
// The animations every body plays: idle, walk, attack, cast, hit and death. A motion is chosen from the
// entity's synchronized state and skill (see CharacterFigure) and turns the bones of the skeleton; the
// hit and the fall are laid over whatever else plays.
#include "client/figures/body_plans.h"

namespace dm::figures {

enum class Motion { Idle, Walk, Attack, Cast, Death };

struct MotionClock {
    Motion motion = Motion::Idle;
    float time = 0;         // seconds of world time, for the cycles
    float progress = 0;     // 0 to 1 through an attack or a cast
    float hit = 0;          // 1 when just hit, falling to 0
    float fallen = 0;       // 0 standing to 1 lying, through a death
};

// Sets every bone's turn for this moment; the figure's own lean (a fall) comes from RootTurn.
void Animate(Skeleton& skeleton, Body body, const MotionClock& clock);
// The whole figure's turn about its feet and how far it sinks (a floating body drifts, the dead lie).
Quaternion RootTurn(Body body, const MotionClock& clock);
float RootLift(Body body, const MotionClock& clock);

}  // namespace dm::figures
