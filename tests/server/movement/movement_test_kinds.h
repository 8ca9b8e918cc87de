#pragma once
// A plain entity for the movement and interest tests: it idles, and its movement calls go through the
// components under test the way a monster's and a player's do.
#include <string>

#include "world/entity.h"

namespace dm::test {

class PlainEntity : public Entity {
public:
    std::string UpdateServer() override { return state(); }
    void UpdateClient() override {}
    void Warp(Vector3 destination) override {
        agent.Warp(destination);
        transform().SetPosition(agent.position());
    }
    void ResetMovement() override {
        agent.ResetPath();
        agent.SetVelocity({});
    }
};

}  // namespace dm::test
