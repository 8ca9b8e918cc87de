#pragma once

namespace dm {
// Registers the quest family and its kinds ("KillQuest", "MultiKillQuest", "GatherQuest",
// "LocationQuest"); the program calls it once at start-up.
void RegisterQuestKinds();
}  // namespace dm
