#pragma once
// The smallest entity kind, for tests that need something other than a player or a monster in the world:
// it keeps whatever state it is given and stays where it is put.
#include <string>

#include "world/entity.h"

namespace dm::test {

class StillEntity : public Entity {
public:
    std::string UpdateServer() override { return state(); }
    void UpdateClient() override {}
    void Warp(Vector3 destination) override { agent.Warp(destination); }
    void ResetMovement() override { agent.ResetPath(); }
};

}  // namespace dm::test
