#pragma once
// BotGuilds: what a bot does for a guild (drossmoor bots --guilds). The founder hunts like every bot
// until it looted the creation price, then walks to the nearest guild manager it sees, founds the guild
// there and waits by it, inviting every bot of the plan that comes within reach. The others hunt, and
// once the guild exists they walk to the manager, accept the founder's invitation and hunt again. The
// plan is shared by the bots of one process, as players would agree on a meeting place in the chat.
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace dm {
class ClientReplication;
class Entity;
class GameWorld;
class Player;
}  // namespace dm

namespace dm::app {

struct GuildPlan {
    std::string guildName;
    std::string founder;  // character name
    bool founded = false;
    Vector3 meetingPoint;  // the guild manager's place, once founded
    Vector3 town;          // where characters start, from where a guild manager is in sight
};

class BotGuilds {
public:
    BotGuilds(std::shared_ptr<GuildPlan> plan, bool founder) : plan_(std::move(plan)), founder_(founder) {}

    // One decision. True when the guild's business took it and the hunt waits this time.
    bool Play(Player& me, GameWorld& world, ClientReplication& net);
    // The bot's player is in the plan's guild.
    static bool InPlanGuild(const Player& me, const GuildPlan& plan);

private:
    bool Found(Player& me, GameWorld& world, ClientReplication& net);
    bool Invite(Player& me, GameWorld& world, ClientReplication& net);
    bool Join(Player& me, ClientReplication& net);

    std::shared_ptr<GuildPlan> plan_;
    bool founder_;
    static constexpr int kCreateTries = 8;  // two seconds of decisions: the answer arrives well within
    int createsSent_ = 0;
    bool managerSeen_ = false;
};

}  // namespace dm::app
