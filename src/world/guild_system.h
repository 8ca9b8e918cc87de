#pragma once
// GuildSystem: the server's guilds in use. It checks every change with the record's permission tests,
// applies it to the registry's copy, and pushes the new record into the `guild` field of every member
// who is online here (BroadcastChanges); members who are offline find the stored rows at their next
// login. One per world (GameWorld::guilds()); on a client it holds nothing.
//
// The stored side is a GuildStore, which the database is: a guild's rows are written with each save of an
// online member, so a guild that was created and not saved yet exists only in the registry. A new name
// is therefore tested against both.
#include <string>

#include "world/guild_record.h"

namespace dm {

class GameWorld;

// What the guild system needs of the file. Failures are the store's to log.
class GuildStore {
public:
    virtual ~GuildStore() = default;
    // True when the file holds a guild of that name, and when it cannot tell (a failed read refuses
    // the name rather than risk overwriting a guild).
    virtual bool GuildNameTaken(const std::string& name) = 0;
    // Removes the guild's notice and member rows, after every save handed over before.
    virtual void DeleteGuildRows(const std::string& name) = 0;
    // Rewrites the guild's rows, after every save handed over before.
    virtual void StoreGuildRows(const Guild& guild) = 0;
    // The name of the guild the character's stored row names; empty for none.
    virtual std::string StoredGuildOf(const std::string& character) = 0;
    // The stored guild of that name, as a load of a member would find it; none when reading failed.
    virtual std::optional<Guild> ReadStoredGuild(const std::string& name) = 0;
};

class GuildSystem {
public:
    static constexpr size_t Capacity = 50;
    static constexpr size_t NoticeMaxLength = 30;
    static constexpr double NoticeWaitSeconds = 5;
    static constexpr int64_t CreationPrice = 100;
    static constexpr size_t NameMaxLength = 16;
    static constexpr GuildRank InviteMinRank = GuildRank::Vice;
    static constexpr GuildRank KickMinRank = GuildRank::Vice;
    static constexpr GuildRank PromoteMinRank = GuildRank::Master;
    static constexpr GuildRank NotifyMinRank = GuildRank::Vice;

    explicit GuildSystem(GameWorld& world) : world_(world) {}
    GuildSystem(const GuildSystem&) = delete;
    GuildSystem& operator=(const GuildSystem&) = delete;

    // At most NameMaxLength characters, all of them ASCII letters, digits or underscores, at least one.
    static bool IsValidGuildName(const std::string& name);

    // The file behind the registry; none (tests, clients): only the registry counts.
    void UseStore(GuildStore* store) { store_ = store; }
    GuildStore* store() const { return store_; }

    // The guild's name is taken by value everywhere: callers pass their own record's name, which the
    // broadcast of the change replaces.
    // A valid name that neither the registry nor the file holds: a guild with the creator as its
    // master, online. False, and nothing changes, otherwise.
    bool CreateGuild(const std::string& creator, int32_t creatorLevel, const std::string& name);
    // Appends the member when the requester may invite it now (rights and room are tested here).
    bool AddToGuild(std::string name, const std::string& requester, const std::string& member,
                    int32_t memberLevel);
    void LeaveGuild(std::string name, const std::string& member);
    void KickFromGuild(std::string name, const std::string& requester, const std::string& member);
    void PromoteMember(std::string name, const std::string& requester, const std::string& member);
    void DemoteMember(std::string name, const std::string& requester, const std::string& member);
    bool SetGuildNotice(std::string name, const std::string& requester, const std::string& notice);
    void SetGuildOnline(std::string name, const std::string& member, bool online);
    // The master alone: the guild leaves the registry and the file, the master's record is emptied.
    bool TerminateGuild(std::string name, const std::string& requester);
    // A character deleted in the lobby leaves the guild its stored row names. A master hands the rank to
    // the first Vice, else to the first member; a guild left with nobody is removed. Written to the file
    // at once, since no save of the deleted character will ever write it.
    void RemoveDeletedCharacter(const std::string& character);

    // Every member online here gets the record; then the registry holds it.
    void BroadcastChanges(const Guild& guild);
    void BroadcastTo(const std::string& memberName, const Guild& guild);

    GuildRegistry guilds;

private:
    // The registered guild of that name, or nullptr.
    Guild* Registered(const std::string& name);
    // The member's rank moved by `step` on a copy of the record, then broadcast.
    void ChangeRank(Guild& guild, const std::string& member, int step);

    GameWorld& world_;
    GuildStore* store_ = nullptr;
};

}  // namespace dm
