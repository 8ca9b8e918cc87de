#pragma once
// The tags (WorldObject::tag) that the code looks objects up by. Entities carry the tag of their kind,
// given by their templates in the content (a monster sets its own); a safe zone and a quest location are
// trigger volumes of the scene. The content writes the same texts.
namespace dm::tags {

inline constexpr char kPlayer[] = "Player";
inline constexpr char kMonster[] = "Monster";
inline constexpr char kNpc[] = "Npc";
inline constexpr char kPet[] = "Pet";
inline constexpr char kMount[] = "Mount";
inline constexpr char kSafeZone[] = "SafeZone";
// A volume a location quest of the same name waits for.
inline constexpr char kQuestLocation[] = "QuestLocation";

}  // namespace dm::tags
