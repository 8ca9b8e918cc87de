#pragma once
// The balance of the current content, played rather than computed: for every character class and level, a
// character of that level in its band's gear fights each monster of the world scene that can pay it, in a
// real world on a flat ground, with the real skills, damage, experience and loot code. What it measures
// (time to kill, experience and gold per hour, time to the next level) is what a player hunting the best
// paying monster alone would see.
#include <cstdint>
#include <string>
#include <vector>

namespace dm::app {

// One class at one level against the monster that pays it best.
struct BalanceRow {
    std::string className;
    int32_t level = 1;
    int32_t gearTier = 1;    // the highest minLevel among the worn items
    std::string monster;     // empty: no monster the character survives pays experience
    int32_t monsterLevel = 0;
    double secondsToKill = 0;   // from the first step towards the monster to its death
    double secondsOfRest = 0;   // getting health (and mana) back before the next fight
    double experiencePerHour = 0;
    double goldPerHour = 0;  // looted, less the potions drunk
    double secondsToNextLevel = 0;  // 0 at the last level
};

struct BalanceOptions {
    int32_t fightsPerMonster = 5;  // averaged; a character that dies in one does not hunt that monster
    uint32_t seed = 7;
};

// Plays the balance of the current content (SetCurrentContent). Throws std::runtime_error when the content
// has no world scene or no character class.
std::vector<BalanceRow> PlayBalance(const BalanceOptions& options = {});

// The band of levels a row belongs to: the equipment tiers 1, 6, 12, 18, 24 and 30.
std::string LevelBand(int32_t level);

// The table `content balance` prints (and docs/content.md shows), one line per class and level.
std::string FormatBalance(const std::vector<BalanceRow>& rows);

// What is wrong with the pace: a level without a paying monster, or a level that takes more than three
// times as long as the one before it. One text per fault; empty when the pace holds.
std::vector<std::string> BalanceFaults(const std::vector<BalanceRow>& rows);

}  // namespace dm::app
