#pragma once
// BotStorage: what a bot with `--storage` does before it hunts: walks to the storage keeper (when the
// scene has one), claims the day's reward, buys the first storage step when it has none, deposits some
// gold and withdraws it again, stores an item and takes it back. Each step sends one command and waits
// for the replicated state to show its effect, or gives up on it after a while; the counts go into the
// bot summary.
#include <cstdint>
#include <optional>

#include "client/net/client_replication.h"
#include "engine/core/math.h"
#include "world/player/player.h"

namespace dm::app {

struct BotStorageReport {
    uint32_t dailyClaims = 0;
    uint32_t storageBought = 0;
    uint32_t deposits = 0;
    uint32_t withdrawals = 0;
    uint32_t itemsStored = 0;
    uint32_t itemsTakenBack = 0;
};

class BotStorage {
public:
    // `keeper`: where the storage keeper stands; none: the bot stays where it is.
    explicit BotStorage(std::optional<Vector3> keeper) : keeper_(keeper) {}

    bool Done() const { return step_ == Step::Done; }
    // One decision; `now` is the network time.
    void Play(Player& me, ClientReplication& net, double now);
    const BotStorageReport& report() const { return report_; }

private:
    enum class Step { Walk, Claim, Buy, Deposit, Withdraw, Store, TakeBack, Done };
    // Sends when the step begins; true once the effect shows, false while waiting. A step that shows
    // nothing for kStepPatience seconds is given up.
    bool Waited(double now);
    void Next(Step step, double now);

    std::optional<Vector3> keeper_;
    Step step_ = Step::Walk;
    bool sent_ = false;
    double stepStarted_ = -1;
    int64_t goldBefore_ = 0, storedGoldBefore_ = 0;
    int32_t inventorySlot_ = -1, storageSlot_ = -1;
    BotStorageReport report_;
};

}  // namespace dm::app
