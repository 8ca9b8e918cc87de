/*
 * Carries out guild changes against the registry of guilds in use. A typical edit looks up the
 * registered guild, asks its permission tests, changes a copy and passes that to BroadcastChanges,
 * which writes it to the online members' players and back to the registry. The store is optional:
 * it is asked about taken names and told of ended guilds and deleted characters, while ordinary
 * edits do not write to it here.
 */
#include "world/guild_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

// The length is counted in bytes and only ASCII letters, digits and underscore pass, whatever the
// locale. A valid name is therefore never blank, which Guild::InUse relies on.
bool GuildSystem::IsValidGuildName(const std::string& name) {
    if (name.empty() || name.size() > NameMaxLength) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The pointer leads into the map: it stays good while other guilds come and go, but not once this
// one is erased.
Guild* GuildSystem::Registered(const std::string& name) {
    auto it = guilds.find(name);
    return it == guilds.end() ? nullptr : &it->second;
}

bool GuildSystem::CreateGuild(const std::string& creator, int32_t creatorLevel, const std::string& name) {
    if (!IsValidGuildName(name)) return false;
    // A guild nobody saved yet is only here: the file alone would let a second one take its name.
    if (guilds.count(name) > 0) return false;
    if (store_ && store_->GuildNameTaken(name)) return false;
    Guild guild;
    guild.name = name;
    guild.notice = "";
    // The creator starts as the only member and as Master, so CanTerminate holds until someone
    // joins.
    guild.members = std::vector<GuildMember>{{creator, creatorLevel, true, GuildRank::Master}};
    BroadcastChanges(guild);
    log::Info("{} created guild: {}", creator, name);
    return true;
}

// The name is taken by value, here and in the other edits: a caller may pass the string inside a
// player's guild record, which BroadcastTo overwrites before the name is used for the last time.
bool GuildSystem::AddToGuild(std::string name, const std::string& requester, const std::string& member,
                             int32_t memberLevel) {
    Guild* registered = Registered(name);
    if (!registered || !registered->CanInvite(requester, member) || registered->Find(member)) return false;
    Guild guild = *registered;
    // CanInvite found the requester in the list, so `members` is known to be set.
    guild.members->push_back({member, memberLevel, true, GuildRank::Member});
    BroadcastChanges(guild);
    log::Info("{} added {} to guild: {}", requester, member, name);
    return true;
}

void GuildSystem::LeaveGuild(std::string name, const std::string& member) {
    Guild* registered = Registered(name);
    if (!registered || !registered->CanLeave(member)) return;
    Guild guild = *registered;
    std::erase_if(*guild.members, [&](const GuildMember& m) { return m.name == member; });
    // The leaver is no longer in the copy, so BroadcastChanges would not reach them. Their
    // player's record has to be emptied separately.
    BroadcastTo(member, Guild::Empty());
    BroadcastChanges(guild);
}

void GuildSystem::KickFromGuild(std::string name, const std::string& requester, const std::string& member) {
    Guild* registered = Registered(name);
    if (!registered || !registered->CanKick(requester, member)) return;
    // CanKick has ruled out a Master as target, so the CanLeave test in there passes.
    LeaveGuild(name, member);
    log::Info("{} kicked {} from guild: {}", requester, member, name);
}

// Does not check the resulting rank: callers must have passed CanPromote or CanDemote first, which
// keep it within the enum. A Vice (1) with step -1 becomes a Member (0).
void GuildSystem::ChangeRank(Guild& registered, const std::string& member, int step) {
    Guild guild = registered;
    for (GuildMember& m : *guild.members)
        if (m.name == member) m.rank = static_cast<GuildRank>(static_cast<int>(m.rank) + step);
    BroadcastChanges(guild);
}

void GuildSystem::PromoteMember(std::string name, const std::string& requester, const std::string& member) {
    Guild* registered = Registered(name);
    if (!registered || !registered->CanPromote(requester, member)) return;
    ChangeRank(*registered, member, +1);
    log::Info("{} promoted {} in guild: {}", requester, member, name);
}

void GuildSystem::DemoteMember(std::string name, const std::string& requester, const std::string& member) {
    Guild* registered = Registered(name);
    if (!registered || !registered->CanDemote(requester, member)) return;
    ChangeRank(*registered, member, -1);
    log::Info("{} demoted {} in guild: {}", requester, member, name);
}

bool GuildSystem::SetGuildNotice(std::string name, const std::string& requester, const std::string& notice) {
    Guild* registered = Registered(name);
    if (!registered || !registered->CanNotify(requester) || notice.size() > NoticeMaxLength) return false;
    Guild guild = *registered;
    guild.notice = notice;
    BroadcastChanges(guild);
    log::Info("{} changed guild notice to: {}", requester, notice);
    return true;
}

// Asks for no rank, only that the name is still a member; for anyone else nothing changes.
void GuildSystem::SetGuildOnline(std::string name, const std::string& member, bool online) {
    Guild* registered = Registered(name);
    if (!registered || !registered->Find(member)) return;
    Guild guild = *registered;
    for (GuildMember& m : *guild.members)
        if (m.name == member) m.online = online;
    BroadcastChanges(guild);
}

bool GuildSystem::TerminateGuild(std::string name, const std::string& requester) {
    Guild* registered = Registered(name);
    if (!registered || !registered->CanTerminate(requester)) return false;
    // Out of the registry too: a guild terminated stays terminated, and its name is free again.
    guilds.erase(name);
    if (store_) store_->DeleteGuildRows(name);
    // `registered` dangles since the erase, so only the name and requester are used from there on.
    // One player is enough to tell, as CanTerminate proved the requester to be the sole member.
    BroadcastTo(requester, Guild::Empty());
    log::Info("{} terminated guild: {}", requester, name);
    return true;
}

void GuildSystem::RemoveDeletedCharacter(const std::string& character) {
    if (!store_) return;
    const std::string name = store_->StoredGuildOf(character);
    if (name.empty()) return;
    Guild* registered = Registered(name);
    // The registry goes before the file, as it may hold changes that are not saved yet.
    std::optional<Guild> found = registered ? *registered : store_->ReadStoredGuild(name);
    if (!found) return;  // unreadable: left as it is rather than guessed at
    Guild guild = std::move(*found);
    // A list that is none becomes an empty one, so the guild ends below like one whose last member
    // is gone.
    if (!guild.members) guild.members.emplace();
    std::erase_if(*guild.members, [&](const GuildMember& m) { return m.name == character; });
    if (guild.members->empty()) {
        guilds.erase(name);
        store_->DeleteGuildRows(name);
        log::Info("guild {} ended with the deletion of {}", name, character);
        return;
    }
    if (guild.master().empty()) {
        // The first Vice in join order inherits, or failing that the longest-standing member. With
        // Member A, Vice B and Vice C left, B becomes Master.
        auto heir = std::find_if(guild.members->begin(), guild.members->end(),
                                 [](const GuildMember& m) { return m.rank == GuildRank::Vice; });
        if (heir == guild.members->end()) heir = guild.members->begin();
        heir->rank = GuildRank::Master;
        log::Info("{} is the master of guild {} after the deletion of {}", heir->name, name, character);
    }
    // This also enters a guild that was read from the file into the registry.
    BroadcastChanges(guild);
    store_->StoreGuildRows(guild);
}

// Reaches only those still in the list, so whoever was removed must be told by the caller. The
// registry entry is keyed by the record's own name and made if absent, which is how CreateGuild
// registers a new guild.
void GuildSystem::BroadcastChanges(const Guild& guild) {
    if (guild.members)
        for (const GuildMember& m : *guild.members) BroadcastTo(m.name, guild);
    guilds[guild.name.value_or("")] = guild;
}

// A member without a player in this world is skipped. An online player gets a copy of the whole
// record, not a link to the registry's, so each later edit must be broadcast again.
void GuildSystem::BroadcastTo(const std::string& memberName, const Guild& guild) {
    auto& online = world_.onlinePlayers();
    if (auto it = online.find(memberName); it != online.end() && it->second) it->second->guild = guild;
}

}  // namespace dm
