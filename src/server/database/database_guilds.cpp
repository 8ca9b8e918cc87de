// Guild rows and coin orders.
//
// A guild's rows are rewritten whenever one of its online members is saved, so a character that left a
// guild keeps its old row until that guild is saved again. A character's guild row is keyed by the
// character: joining a new guild before the old one was saved again replaces the character's row (INSERT OR
// REPLACE), so the member moves to the new guild and the old guild's next save no longer lists it.
#include "server/database/database_batch.h"
#include "server/database/database_internal.h"
#include "server/database/database_values.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

namespace {

// Loads, saves and removes guild rows in guild_info and character_guild, and hands out a
// character's pending coin orders. Reads run at once on this Database's connection. SaveGuild runs
// its batch directly, while StoreGuildRows and DeleteGuildRows queue theirs when a writer exists;
// both save paths record rows through WriteGuild inside BuildSave. Stored ranks pass through the
// switch below: 1 is Vice, 2 is Master, and any other number, such as 7, becomes Member.
GuildRank RankFromStored(int64_t value) {
    switch (value) {
        case 1:
            return GuildRank::Vice;
        case 2:
            return GuildRank::Master;
        default:
            return GuildRank::Member;
    }
}

}  // namespace

// A failed query comes back as an error and not as false, so the caller can tell "no such guild"
// from "could not ask".
DbResult<bool> Database::GuildExists(const std::string& guild) {
    bool exists = false;
    DbStatus status = Guarded("GuildExists", [&] {
        auto count = Sql().ExecuteScalar("SELECT Count(*) FROM guild_info WHERE name=@name", {{"@name", guild}});
        exists = count && std::holds_alternative<int64_t>(*count) && std::get<int64_t>(*count) == 1;
    });
    if (!status) return status;
    return exists;
}

// An unknown name is no failure: the result is then a Guild with that name and an empty member
// list.
DbResult<Guild> Database::LoadGuild(const std::string& guildName) {
    Guild guild;
    DbStatus status = Guarded("LoadGuild", [&] { guild = ReadGuild(guildName); });
    if (!status) return status;
    return guild;
}

// Lets database errors escape as exceptions, so it has to be called inside Guarded, as LoadGuild
// does.
Guild Database::ReadGuild(const std::string& guildName) {
    Guild guild;
    guild.name = guildName;
    {
        db::Statement s = Sql().Prepare("SELECT notice FROM guild_info WHERE name=@guild");
        s.Bind("@guild", guildName);
        if (s.Step()) {
            std::string notice = s.Text(0);
            // The notice counts only if exactly one row matched. Its text was copied out first
            // because SQLite's column data ends with the next step.
            if (!s.Step()) guild.notice = std::move(notice);
        }
    }
    std::vector<GuildMember> members;
    db::Statement s = Sql().Prepare("SELECT character, rank FROM character_guild WHERE guild=@guild");
    s.Bind("@guild", guildName);
    const auto& online = world_.onlinePlayers();
    while (s.Step()) {
        GuildMember member;
        member.name = s.Text(0);
        member.rank = RankFromStored(s.Int(1));
        // A member in the world supplies the live level, which may be ahead of the saved one. A
        // null entry counts as offline.
        if (auto it = online.find(member.name); it != online.end() && it->second) {
            member.online = true;
            member.level = it->second->level;
        } else {
            // Runs once per offline member while the outer SELECT is still open. A member without
            // a characters row gets level 1.
            auto level = Sql().ExecuteScalar("SELECT level FROM characters WHERE name=@character",
                                             {{"@character", member.name}});
            member.level =
                level && std::holds_alternative<int64_t>(*level) ? NarrowToInt32(std::get<int64_t>(*level)) : 1;
        }
        members.push_back(std::move(member));
    }
    // Set even when no row was found, so WriteGuild can tell an empty list from a missing one.
    guild.members = std::move(members);
    return guild;
}

// The batch is recorded completely before Run, so an exception while recording leaves the database
// untouched.
DbStatus Database::SaveGuild(const Guild& guild, bool useTransaction) {
    return Guarded("SaveGuild", [&] {
        SaveBatch batch;
        BuildSave(batch, [&] { WriteGuild(guild); });
        batch.Run(Sql(), useTransaction);
    });
}

void Database::WriteGuild(const Guild& guild) {
    SaveBatch& batch = Batch();
    const std::string name = guild.name.value_or("");
    batch.Add("INSERT OR REPLACE INTO guild_info VALUES (@guild, @notice)")
        .Bind("@guild", name)
        .Bind("@notice", guild.notice.value_or(""));
    // Must come before the inserts. With A, B and C stored and only A and C in the list, this
    // removes all three and the loop puts back A and C, which is how B's row disappears.
    batch.Add("DELETE FROM character_guild WHERE guild=@guild").Bind("@guild", name);
    if (!guild.members) return;
    for (const GuildMember& member : *guild.members)
        batch.Add("INSERT OR REPLACE INTO character_guild VALUES (@character, @guild, @rank)")
            .Bind("@character", member.name)
            .Bind("@guild", name)
            .Bind("@rank", static_cast<int64_t>(member.rank));
}

DbStatus Database::RemoveGuild(const std::string& guild) {
    return Guarded("RemoveGuild", [&] {
        db::Transaction transaction(Sql());
        Sql().ExecuteNonQuery("DELETE FROM guild_info WHERE name=@name", {{"@name", guild}});
        Sql().ExecuteNonQuery("DELETE FROM character_guild WHERE guild=@guild", {{"@guild", guild}});
        transaction.Commit();
    });
}

// A failed lookup counts as taken, so no name is given out while the database cannot answer.
bool Database::GuildNameTaken(const std::string& name) {
    DbResult<bool> exists = GuildExists(name);
    return !exists.ok() || exists.value();
}

void Database::DeleteGuildRows(const std::string& name) {
    if (!writer_) {
        RemoveGuild(name);
        return;
    }
    auto batch = std::make_unique<SaveBatch>();
    batch->Add("DELETE FROM guild_info WHERE name=@name").Bind("@name", name);
    batch->Add("DELETE FROM character_guild WHERE guild=@guild").Bind("@guild", name);
    Queue("RemoveGuild", std::move(batch), {});
}

void Database::StoreGuildRows(const Guild& guild) {
    if (!writer_) {
        SaveGuild(guild);
        return;
    }
    auto batch = std::make_unique<SaveBatch>();
    // Only a completely recorded batch is queued; if WriteGuild throws, Guarded logs it and
    // nothing is submitted.
    if (Guarded("SaveGuild", [&] { BuildSave(*batch, [&] { WriteGuild(guild); }); }))
        Queue("SaveGuild", std::move(batch), {});
}

// Empty both when the character has no guild row and when the read failed.
std::string Database::StoredGuildOf(const std::string& character) {
    std::string guild;
    Guarded("StoredGuildOf", [&] {
        auto stored = Sql().ExecuteScalar("SELECT guild FROM character_guild WHERE character=@character",
                                          {{"@character", character}});
        if (stored && std::holds_alternative<std::string>(*stored)) guild = std::get<std::string>(*stored);
    });
    return guild;
}

std::optional<Guild> Database::ReadStoredGuild(const std::string& name) {
    DbResult<Guild> guild = LoadGuild(name);
    if (!guild.ok()) return std::nullopt;
    return guild.value();
}

// Reads and marks in one transaction, so an order is handed out once: pending orders of 100 and
// 500 coins give {100, 500}, and the next call gives an empty list.
DbResult<std::vector<int64_t>> Database::GrabCharacterOrders(const std::string& characterName) {
    std::vector<int64_t> coins;
    DbStatus status = Guarded("GrabCharacterOrders", [&] {
        db::Transaction transaction(Sql());
        std::vector<int64_t> orderIds;
        {
            db::Statement s =
                Sql().Prepare("SELECT orderid, coins FROM character_orders WHERE character=@character AND processed=0");
            s.Bind("@character", characterName);
            while (s.Step()) {
                orderIds.push_back(s.Int(0));
                coins.push_back(s.Int(1));
            }
        }
        // Marking starts after the SELECT has finished, since changing rows that a query is still
        // stepping through can alter what it returns.
        db::Statement mark = Sql().Prepare("UPDATE character_orders SET processed=1 WHERE orderid=@orderid");
        for (int64_t id : orderIds) {
            mark.Bind("@orderid", id).Run();
            // SQLite refuses new bindings on a statement that has run and was not reset.
            mark.Reset();
        }
        transaction.Commit();
    });
    if (!status) return status;
    return coins;
}

}  // namespace dm
