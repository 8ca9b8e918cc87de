#pragma once
// The script steps that act on the game's windows, for scripted runs of the world screen (screenshots
// and window tests):
//   open NAME    opens a window as its key or button would: inventory, equipment, skills, character,
//                quests, crafting, party, guild, daily, upgrade, mall, storage, settings, map
//   close NAME   closes it again
//   dismiss      closes the narrative window of a first start
//   check-layout fails when an open window leaves the screen or covers a control of the HUD (joystick,
//                attack and menu buttons, skillbar, portrait, bars, minimap, map button)
#include "client/window/window_script.h"

namespace dm {
class WorldScreen;
}

namespace dm::app {

void AddPanelVerbs(WindowScript& script, WorldScreen& screen);

}  // namespace dm::app
