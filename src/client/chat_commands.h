#pragma once
// How the client's chat sends what the player typed: the chat command of each channel through the
// client's one command path (SendCommand), to the server on a pure client, at once on a host.
#include "world/player/player_chat.h"

namespace dm {

class ClientReplication;
class LocalPlayer;
class Player;

ChatCommandPath ClientChatCommands(ClientReplication* replication, Player& player);
ChatCommandPath ClientChatCommands(LocalPlayer& local);

}  // namespace dm
