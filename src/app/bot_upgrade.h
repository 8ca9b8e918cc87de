#pragma once
// BotUpgrade: what a bot with `--upgrade` does between its hunts: when its bag holds an item that can be
// enchanted and a rune that item takes, it sends one upgrade attempt with the first gem of each type it
// carries and waits for the answer before the next. The counts go into the bot summary.
#include <cstdint>
#include <optional>
#include <vector>

#include "client/net/client_replication.h"
#include "world/player/player.h"

namespace dm::app {

struct BotUpgradeReport {
    uint32_t attempts = 0;   // requests sent
    uint32_t successes = 0;  // answered as a success
    uint32_t failures = 0;   // answered otherwise
};

class BotUpgrade {
public:
    // One decision; true when it sent or is waiting (the bot does nothing else this time).
    bool Play(Player& me, ClientReplication& net, double now);
    const BotUpgradeReport& report() const { return report_; }

    // The six entries of an attempt the bag allows now (item, rune, gems), or none.
    static std::optional<std::vector<int32_t>> Selection(const Player& me);

private:
    static constexpr double kPatience = 10;  // seconds to wait for an answer
    bool waiting_ = false;
    uint64_t answersBefore_ = 0;
    double sentAt_ = 0;
    BotUpgradeReport report_;
};

}  // namespace dm::app
