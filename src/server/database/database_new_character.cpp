// A character made in the lobby starts with the account's storage and daily rewards: its first save
// rewrites those account-wide rows from the player, so they must be in it.
#include "server/database/database.h"
#include "server/database/database_internal.h"
#include "world/player/player.h"

namespace dm {

DbStatus Database::LoadAccountRows(Player& newCharacter) {
    return Guarded("LoadAccountRows", [&] {
        CharacterLoad_StorageItems(newCharacter);
        CharacterLoad_DailyRewards(newCharacter);
    });
}

}  // namespace dm
