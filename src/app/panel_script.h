#pragma once
// The script steps that act on the game's windows, for scripted runs of the world screen (screenshots
// and window tests):
//   open NAME    opens a window as its key or button would: inventory, equipment, skills, character,
//                quests, crafting, party, guild, daily, settings, map
//   close NAME   closes it again
//   dismiss      closes the narrative window of a first start
#include "client/window/window_script.h"

namespace dm {
class WorldScreen;
}

namespace dm::app {

void AddPanelVerbs(WindowScript& script, WorldScreen& screen);

}  // namespace dm::app
