#pragma once
// How much an honest client sends, with room for its bursts: the budgets the server holds every remote
// client to (net::ConnectionGuard). A client over one loses what is over it; one that keeps being over
// is closed. The figures come from what the game's own client does:
//   - CmdMoved: one report per movement send interval (0.1 s), ten a second;
//   - CmdUseSkill: the client may ask again every frame until its copy shows the cast, about a round trip;
//   - looting sends a CmdTakeLootItem for every item of a corpse in one frame, and a character entering
//     the world one CmdIncreaseExpMultiplier per multiplier item;
//   - a line of chat takes a person a few seconds to type; the five chat commands share one budget, so
//     that a flood costs the same whichever channel it picks;
//   - a ping every 2 seconds; a login, then a few lobby requests a minute.
// docs/operations.md lists them.
#include "engine/net/message_registry.h"
#include "engine/net/receive_limits.h"
#include "protocol/remote_ids.h"

namespace dm {

// Every message of one client, and the drops it is forgiven.
net::ReceiveLimits ClientReceiveLimits();
// The budget of one command kind; the same for every client.
net::Budget CommandBudget(RemoteId command);
// The budget key of a command: after the message ids (net::kFirstUserBudgetKey). Commands that share a
// budget share the key of the first of them.
uint32_t CommandBudgetKey(RemoteId command);
// The budgets of the messages a client sends: ping, login, lobby requests, commands, add-player.
void SetClientMessageBudgets(net::MessageRegistry& messages);

}  // namespace dm
