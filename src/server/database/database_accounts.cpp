// Login and the stored password.
//
// A login of a known account reads its row and queues the update of `lastlogin` (and a rehash) for the
// writer thread; only the registration of a new account writes on the game thread.
//
// The accounts table keeps a salted server-side hash of the client's password hash (password_hash.h),
// never the client's hash itself. Rows from before, which hold the client's 40 hex digits, are rehashed
// when the database connects; a row an outside tool writes in that form later is accepted once by plain
// comparison at its next login and rehashed in place.
#include <optional>

#include "server/database/database_batch.h"
#include "server/database/database_internal.h"
#include "server/database/database_values.h"
#include "server/database/password_hash.h"

namespace dm {

namespace {

struct AccountRow {
    std::string password;
    int64_t banned = 0;
};

std::optional<AccountRow> ReadAccount(db::Connection& sql, const std::string& account) {
    db::Statement s = sql.Prepare("SELECT password, banned FROM accounts WHERE name=@name");
    s.Bind("@name", account);
    if (!s.Step()) return std::nullopt;
    return AccountRow{s.Text(0), s.Int(1)};
}

}  // namespace

bool Database::TryLogin(const std::string& account, const std::string& password) {
    const DbResult<bool> checked = CheckLogin(account, password);
    return checked.ok() && checked.value();
}

DbResult<bool> Database::CheckLogin(const std::string& account, const std::string& password, bool* banned) {
    if (banned) *banned = false;
    if (IsBlank(account) || IsBlank(password)) return false;
    bool success = false;
    DbStatus status = Guarded("TryLogin", [&] {
        // A known account is only read here (in write-ahead-log mode a read never waits for a writer);
        // what the login writes goes to the writer thread. Only a registration writes at once: the
        // account must exist before its first character is made.
        std::optional<AccountRow> row = ReadAccount(Sql(), account);
        if (!row) {
            db::Transaction transaction(Sql());
            const std::string stored = HashClientPassword(password);
            if (stored.empty()) throw db::DatabaseError("no random bytes for the password salt of " + account);
            const std::string now = UtcNowText();
            Sql().ExecuteNonQuery(
                "INSERT OR IGNORE INTO accounts VALUES (@name, @password, @created, @created, 0, 0, 0)",
                {{"@name", account}, {"@password", stored}, {"@created", now}});
            row = ReadAccount(Sql(), account);
            transaction.Commit();
            if (!row) return;
        }
        const PasswordCheck check = VerifyClientPassword(row->password, password);
        if (!check.matches) return;  // nothing is written
        if (row->banned != 0) {
            if (banned) *banned = true;  // told only to whoever knows the password
            return;
        }
        auto batch = std::make_unique<SaveBatch>();
        batch->Add("UPDATE accounts SET lastlogin=@lastlogin WHERE name=@name")
            .Bind("@lastlogin", UtcNowText())
            .Bind("@name", account);
        if (check.rehash) {
            const std::string stored = HashClientPassword(password);
            if (!stored.empty())
                batch->Add("UPDATE accounts SET password=@password WHERE name=@name")
                    .Bind("@password", stored)
                    .Bind("@name", account);
        }
        if (DbStatus queued = Queue("TryLogin", std::move(batch), {}); !queued)
            throw db::DatabaseError(queued.error());
        success = true;
    });
    if (!status) return status;
    return success;
}

DbResult<bool> Database::SetAccountBanned(const std::string& account, bool banned) {
    bool found = false;
    DbStatus status = Guarded("SetAccountBanned", [&] {
        Sql().ExecuteNonQuery("UPDATE accounts SET banned=@banned WHERE name=@name",
                              {{"@banned", int64_t{banned ? 1 : 0}}, {"@name", account}});
        found = Sql().Changes() > 0;
    });
    if (!status) return status;
    return found;
}

DbResult<bool> Database::AccountExists(const std::string& account) {
    bool exists = false;
    DbStatus status = Guarded("AccountExists", [&] { exists = ReadAccount(Sql(), account).has_value(); });
    if (!status) return status;
    return exists;
}

void Database::RehashLegacyPasswords() {
    std::vector<std::pair<std::string, std::string>> legacy;  // account, client hash
    {
        db::Statement s = Sql().Prepare("SELECT name, password FROM accounts");
        while (s.Step()) {
            std::string password = s.Text(1);
            if (IsLegacyPassword(password)) legacy.emplace_back(s.Text(0), std::move(password));
        }
    }
    if (legacy.empty()) return;
    // The server-side hash is made from the client's hash, which such a row holds: every row can be
    // converted now, without waiting for its owner to log in.
    db::Transaction transaction(Sql());
    db::Statement update = Sql().Prepare("UPDATE accounts SET password=@password WHERE name=@name");
    for (const auto& [account, clientHash] : legacy) {
        const std::string stored = HashClientPassword(clientHash);
        if (stored.empty()) throw db::DatabaseError("no random bytes for the password salt of " + account);
        update.Bind("@password", stored).Bind("@name", account).Run();
        update.Reset();
    }
    transaction.Commit();
    log::Info("database: stored {} legacy password(s) as salted hashes", legacy.size());
}

}  // namespace dm
