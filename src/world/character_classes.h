#pragma once
// The character classes. Each is the name of the "Player" template its characters are made from; the
// lobby offers them in the order of kAll unless configured otherwise (a class index is a position in the
// server's list).
#include <array>

namespace dm::character_classes {

inline constexpr char kWarrior[] = "Warrior";
inline constexpr char kArcher[] = "Archer";
inline constexpr char kMage[] = "Mage";
inline constexpr std::array<const char*, 3> kAll{kWarrior, kArcher, kMage};

}  // namespace dm::character_classes
