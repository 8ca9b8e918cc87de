#pragma once
// What a light bot (light_bot.h) reads of the objects the server sends it, straight from the wire bytes
// (docs/protocol.md, "Objects, spawn and deltas"): of a monster and of its own player, the state, the
// health and where the movement component puts it. Every other field and list is read past, not kept:
// the light bot has no client world, no copies and no content templates beyond the names of the
// monsters. Other players' objects are not read at all (their owner-only fields are left out of what
// this client is sent, which depends on their template).
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/math.h"

namespace dm::app {

// The two kinds of object a light bot reads.
enum class LightObjectKind : uint8_t {
    Monster,    // levels Entity and Monster, the server-driven agent
    OwnPlayer,  // levels Entity and Player with every owner-only field, the rubber band
};

struct LightObjectState {
    std::string state;  // "IDLE", "MOVING", "CASTING", "DEAD", ...
    int32_t health = 0;
    Vector3 position;  // a monster walking a path: where the path ends
    bool Dead() const { return state == "DEAD" || health <= 0; }
};

// The initial state of a spawn into `out` (position: the spawn's own, unless the component says
// otherwise). False when the bytes do not read as that kind's state; `out` is then unchanged.
bool ReadLightSpawnState(LightObjectKind kind, std::span<const uint8_t> state, LightObjectState& out);
// One delta applied to `out`: only what it carries changes. False as above.
bool ReadLightDelta(LightObjectKind kind, std::span<const uint8_t> delta, LightObjectState& out);

}  // namespace dm::app
