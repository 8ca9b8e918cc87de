#pragma once
// What players read instead of an identifier: "SmallHealthPotion" is shown as "Small Health Potion".
// Identifiers stay what files, hashes and the wire use; only the interface shows the readable form.
#include <string>
#include <string_view>

namespace dm {

// The identifier split into words where a capital letter or a number begins one: "PlainsWolf" ->
// "Plains Wolf", "Level10Sword" -> "Level 10 Sword". Runs of capitals stay together ("HPPotion" -> "HP
// Potion"), and a class prefix in brackets is dropped: "(Warrior)Attack" -> "Attack". Text that already
// has spaces is returned as it is.
std::string ReadableName(std::string_view identifier);

}  // namespace dm
