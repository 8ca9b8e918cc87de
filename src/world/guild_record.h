#pragma once
// Guild: the plain record every member's player holds in its synchronized `guild` field. The guild
// system fills it; this is only its shape and its equality, which decides whether a write replicates.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dm {

// Ordered: a higher rank may do what a lower one may. Travels as one byte.
enum class GuildRank : uint8_t { Member = 0, Vice = 1, Master = 2 };

struct GuildMember {
    std::string name;   // character name
    int32_t level = 1;  // the character level the guild last recorded
    bool online = false;
    GuildRank rank = GuildRank::Member;

    bool operator==(const GuildMember&) const = default;
};

struct Guild {
    // None, empty or white space means no guild. None differs from empty on the wire, so both are kept.
    std::optional<std::string> name;
    std::optional<std::string> notice;
    std::optional<std::vector<GuildMember>> members;  // in join order, the creator first

    bool operator==(const Guild&) const = default;
    // The record of a player in no guild: every field none.
    static Guild Empty() { return {}; }
};

}  // namespace dm
