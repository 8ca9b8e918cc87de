#pragma once
// The script steps that act on a game session's world, for scripted runs of the window (see
// client/window/window_script.h):
//   target NAME     the local player targets the nearest living entity whose template is NAME (a monster
//                   kind, an NPC, a character class), as a click on it would
//   walk-to NAME    the local player walks to the nearest entity whose template is NAME; follow it with a
//                   `wait` long enough for the walk
//   walk X Z        the local player walks to that ground position
#include "client/window/window_script.h"

namespace dm {
class GameSession;
}

namespace dm::app {

void AddSessionVerbs(WindowScript& script, GameSession& session);

}  // namespace dm::app
