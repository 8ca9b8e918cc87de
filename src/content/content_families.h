#pragma once

namespace dm {
// Registers the definition families of this layer (items, skills, quests, object templates, scenes) and
// its plain kinds ("ScriptableItem", "Prop", "Scene"). Higher layers register their kinds with their own functions; the program calls
// all of them once at start-up, before any content is read.
void RegisterContentFamilies();
}  // namespace dm
