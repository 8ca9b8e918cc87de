#pragma once

namespace dm {
// Registers the definition families of this layer (items, skills, quests) and the plain item kind
// "ScriptableItem". Higher layers register their kinds with their own functions; the program calls
// all of them once at start-up, before any content is read.
void RegisterContentFamilies();
}  // namespace dm
