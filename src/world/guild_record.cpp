/*
 * Answers questions about one guild record from its own member list, without changing it. The
 * permission tests find members by exact name and compare ranks by their order, Member 0, Vice 1,
 * Master 2. GuildSystem asks them before it edits a guild.
 */
#include "world/guild_record.h"

#include <algorithm>
#include <cctype>

#include "world/guild_system.h"

namespace dm {

// The default also catches a byte outside the enum, which then reads as "Member".
const char* GuildRankName(GuildRank rank) {
    switch (rank) {
        case GuildRank::Vice:
            return "Vice";
        case GuildRank::Master:
            return "Master";
        default:
            return "Member";
    }
}

// all_of is true for an empty range, so empty text counts as blank. The unsigned char parameter
// matters: isspace is undefined for negative values.
bool IsBlankName(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c); });
}

bool Guild::InUse() const { return !IsBlankName(name); }

// The pointer leads into the members vector and is good only until that vector changes.
const GuildMember* Guild::Find(const std::string& memberName) const {
    if (!members) return nullptr;
    for (const GuildMember& m : *members)
        if (m.name == memberName) return &m;
    return nullptr;
}

std::string Guild::master() const {
    if (members)
        for (const GuildMember& m : *members)
            if (m.rank == GuildRank::Master) return m.name;
    return {};
}

bool Guild::CanLeave(const std::string& requester) const {
    const GuildMember* r = Find(requester);
    return r && r->rank != GuildRank::Master;
}

// The count is tested first, so that [0] is read only when there is a member.
bool Guild::CanTerminate(const std::string& requester) const {
    return MemberCount() == 1 && (*members)[0].name == requester && (*members)[0].rank == GuildRank::Master;
}

bool Guild::CanNotify(const std::string& requester) const {
    const GuildMember* r = Find(requester);
    return r && r->rank >= GuildSystem::NotifyMinRank;
}

// Does not test whether the target is a member already; AddToGuild does that itself.
bool Guild::CanInvite(const std::string& requester, const std::string& target) const {
    const GuildMember* r = Find(requester);
    return MemberCount() < GuildSystem::Capacity && requester != target && r && r->rank >= GuildSystem::InviteMinRank;
}

// The target must rank strictly lower: a Vice cannot kick another Vice, as 1 < 1 fails.
bool Guild::CanKick(const std::string& requester, const std::string& target) const {
    const GuildMember* r = Find(requester);
    const GuildMember* t = Find(target);
    return r && t && requester != target && r->rank >= GuildSystem::KickMinRank && t->rank < r->rank &&
           t->rank != GuildRank::Master;
}

// The target's new rank must stay below the requester's. A Master raises a Member (0 + 1 < 2) but
// not a Vice (1 + 1 < 2 fails), so no promotion makes a second Master.
bool Guild::CanPromote(const std::string& requester, const std::string& target) const {
    const GuildMember* r = Find(requester);
    const GuildMember* t = Find(target);
    return r && t && requester != target && r->rank >= GuildSystem::PromoteMinRank &&
           static_cast<int>(t->rank) + 1 < static_cast<int>(r->rank);
}

// A Member is refused because one step down from 0 would leave the enum.
bool Guild::CanDemote(const std::string& requester, const std::string& target) const {
    const GuildMember* r = Find(requester);
    const GuildMember* t = Find(target);
    return r && t && requester != target && r->rank >= GuildSystem::PromoteMinRank && t->rank != GuildRank::Member;
}

}  // namespace dm
