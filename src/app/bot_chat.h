#pragma once
// What a bot says and hears with `drossmoor bots --chat`: every few seconds a line on the next channel in
// turn (local, all, party, guild, a whisper to a player it sees), typed as a player types it, so that it
// goes through the chat's own parsing; and a count of the lines its client received, by channel. Lines
// on channels the bot cannot use (no party, no guild, no one in sight, no all-chat item) are skipped,
// except all chat, whose refusal is an info line like any other.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/random.h"

namespace dm {
class ClientReplication;
class Player;
}  // namespace dm

namespace dm::app {

struct BotChatReport {
    uint32_t linesSent = 0;
    std::map<std::string, uint32_t> received;  // by channel (the line's style: local, whisper, info, ...)
    uint32_t Received() const;
};

class BotChat {
public:
    static constexpr double kInterval = 4;  // seconds between two lines of one bot

    void Frame(Player& me, ClientReplication& replication, double now, Random& random);
    const BotChatReport& report() const { return report_; }

private:
    // The text to type on channel `turn`, or "" when the bot cannot use that channel now.
    std::string LineFor(int turn, Player& me, Random& random) const;

    BotChatReport report_;
    double next_ = -1;
    int turn_ = 0;
};

}  // namespace dm::app
