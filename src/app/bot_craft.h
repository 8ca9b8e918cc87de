#pragma once
// What a bot does with the crafting option: when idle and its bag holds the ingredients of a recipe, it
// places them and crafts, and counts the runs the server answered.
#include <cstdint>

#include "client/net/client_replication.h"
#include "world/player/player.h"

namespace dm::app {

class BotCrafter {
public:
    // One decision; true when crafting took it.
    bool Decide(Player& me, ClientReplication& net, double now);
    uint32_t crafts() const { return crafts_; }  // runs the server answered, successful or not

    // Six bag indices that make a recipe exactly, -1 for empty crafting slots; all -1 when none does.
    static std::vector<int32_t> FindIngredients(const Player& me);

private:
    uint32_t crafts_ = 0;
    double nextTry_ = 0;
};

}  // namespace dm::app
