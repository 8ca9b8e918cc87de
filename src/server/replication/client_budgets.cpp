#include "server/replication/client_budgets.h"

#include "engine/net/replication_messages.h"
#include "engine/net/time_sync.h"
#include "protocol/lobby_messages.h"

namespace dm {

net::ReceiveLimits ClientReceiveLimits() {
    net::ReceiveLimits limits;
    // Ten moves, a few skills, a target and a ping a second are about twenty messages; a loot of a full
    // corpse is some tens in one frame.
    limits.messages = {200, 400};
    limits.forgivenDrops = {10, 100};
    limits.warningsPerInterval = 5;
    limits.warningInterval = 10;
    return limits;
}

net::Budget CommandBudget(RemoteId command) {
    switch (command) {
        case RemoteId::CmdMoved:
            return {20, 40};  // ten a second, twice over, and four seconds of reports bunched by a stall
        case RemoteId::CmdUseSkill:
        case RemoteId::CmdSetTarget:
            return {30, 60};
        case RemoteId::CmdMsgLocal:
        case RemoteId::CmdMsgAll:
        case RemoteId::CmdMsgParty:
        case RemoteId::CmdMsgGuild:
        case RemoteId::CmdMsgWhisper:
            return {1, 8};  // a line a second, a few sent in a row
        case RemoteId::CmdTakeLootItem:
        case RemoteId::CmdIncreaseExpMultiplier:
            return {20, 80};
        default:
            return {10, 30};  // a click or a drag each
    }
}

uint32_t CommandBudgetKey(RemoteId command) {
    switch (command) {
        case RemoteId::CmdMsgAll:
        case RemoteId::CmdMsgParty:
        case RemoteId::CmdMsgGuild:
        case RemoteId::CmdMsgWhisper:
            command = RemoteId::CmdMsgLocal;
            break;
        default:
            break;
    }
    return net::kFirstUserBudgetKey + static_cast<uint32_t>(command);
}

void SetClientMessageBudgets(net::MessageRegistry& messages) {
    messages.SetBudget(net::PingMsg::kId, {2, 10});
    messages.SetBudget(LoginMsg::kId, {1, 3});
    messages.SetBudget(CharacterCreateMsg::kId, {2, 5});
    messages.SetBudget(CharacterDeleteMsg::kId, {2, 5});
    messages.SetBudget(net::AddPlayerMsg::kId, {2, 5});
    // Each command kind has its own budget besides (CommandBudget).
    messages.SetBudget(net::CommandMsg::kId, {150, 300});
}

}  // namespace dm
