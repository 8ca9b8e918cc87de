/*
 * Binds a player and a replication to one callable that turns a chat channel into the matching
 * PlayerChat command.
 */
#include "client/chat_commands.h"

#include "client/local_player.h"
#include "client/net/client_replication.h"
#include "world/player/player.h"

namespace dm {

// The returned callable keeps the raw replication pointer and a reference to the player, so it
// must not be used after either is gone.
ChatCommandPath ClientChatCommands(ClientReplication* replication, Player& player) {
    return [replication, &player](ChatCommand command, const std::string& name, const std::string& message) {
        switch (command) {
            case ChatCommand::Local:
                SendCommand<&PlayerChat::CmdMsgLocal>(replication, player, message);
                break;
            case ChatCommand::All:
                SendCommand<&PlayerChat::CmdMsgAll>(replication, player, message);
                break;
            case ChatCommand::Party:
                SendCommand<&PlayerChat::CmdMsgParty>(replication, player, message);
                break;
            case ChatCommand::Guild:
                SendCommand<&PlayerChat::CmdMsgGuild>(replication, player, message);
                break;
            // The one channel that passes on name, the receiver; the others ignore it.
            case ChatCommand::Whisper:
                SendCommand<&PlayerChat::CmdMsgWhisper>(replication, player, name, message);
                break;
        }
    };
}

// Takes the replication pointer as it is now; a later change in the input does not reach a
// callable already made.
ChatCommandPath ClientChatCommands(LocalPlayer& local) {
    return ClientChatCommands(local.input().replication, local.player());
}

}  // namespace dm
