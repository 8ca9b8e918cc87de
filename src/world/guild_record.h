#pragma once
// Guild: the plain record every member's player holds in its synchronized `guild` field. The guild
// system (guild_system.h) fills it; this is its shape, its equality, which decides whether a write
// replicates, and the permission tests that the server and the client windows share.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dm {

// Ordered: a higher rank may do what a lower one may. Travels as one byte.
enum class GuildRank : uint8_t { Member = 0, Vice = 1, Master = 2 };

// "Member", "Vice" or "Master".
const char* GuildRankName(GuildRank rank);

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

    // The name is set and not blank.
    bool InUse() const;
    size_t MemberCount() const { return members ? members->size() : 0; }
    // The member of that name (exact), or nullptr.
    const GuildMember* Find(const std::string& memberName) const;
    // The first member whose rank is Master; empty when there is none.
    std::string master() const;

    // The permission tests. Requester and target are character names; a name that is not a member fails
    // every test. The ranks they ask for are GuildSystem's constants.
    bool CanLeave(const std::string& requester) const;
    bool CanTerminate(const std::string& requester) const;
    bool CanNotify(const std::string& requester) const;
    bool CanInvite(const std::string& requester, const std::string& target) const;
    bool CanKick(const std::string& requester, const std::string& target) const;
    bool CanPromote(const std::string& requester, const std::string& target) const;
    bool CanDemote(const std::string& requester, const std::string& target) const;
};

// True when the text is none, empty or only white space.
bool IsBlankName(const std::optional<std::string>& text);

// The guilds in use, by name. The guild system keeps it; a loaded character's guild comes from here
// and, when absent, from the file into here.
using GuildRegistry = std::map<std::string, Guild>;

}  // namespace dm
