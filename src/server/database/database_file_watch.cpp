// The file under the server: at start a test write, and at every periodic save the check that the path
// still names the file held open and that it can be written. An operator who deletes or replaces the
// file while the server runs, or a file system gone read-only, would otherwise see the server report
// saves into a file nobody can open again, and the next start make an empty one.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "server/database/database_internal.h"
#include "server/database/database_writer.h"

namespace dm {

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

}  // namespace

void Database::TestWrite() {
    // Setting the version the file has writes its first page: a commit that reaches the disk, with no
    // change to anything. BEGIN IMMEDIATE already fails on a read-only file.
    db::Transaction transaction(Sql());
    const std::optional<db::Value> version = Sql().ExecuteScalar("PRAGMA user_version");
    const int64_t current = version && std::holds_alternative<int64_t>(*version) ? std::get<int64_t>(*version) : 0;
    Sql().Exec("PRAGMA user_version=" + std::to_string(current));
    transaction.Commit();
}

void Database::RememberFileIdentity() {
    struct stat info {};
    if (::stat(databaseFile_.c_str(), &info) != 0)
        throw db::DatabaseError("cannot read " + databaseFile_.string() + ": " + std::strerror(errno));
    fileDevice_ = static_cast<uint64_t>(info.st_dev);
    fileInode_ = static_cast<uint64_t>(info.st_ino);
}

DbStatus Database::CheckFile() const {
    if (!connection_) return DbStatus::Failed("the database is not connected");
    const std::string name = databaseFile_.string();
    struct stat info {};
    if (::stat(databaseFile_.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT) return DbStatus::Failed("the database file " + name + " was deleted or moved away");
        return DbStatus::Failed("the database file " + name + " cannot be read: " + std::strerror(error));
    }
    if (static_cast<uint64_t>(info.st_dev) != fileDevice_ || static_cast<uint64_t>(info.st_ino) != fileInode_)
        return DbStatus::Failed("the database file " + name + " was replaced: the path names another file now");
    // The file takes the pages at a checkpoint, its folder the write-ahead log and its index.
    if (::access(databaseFile_.c_str(), W_OK) != 0)
        return DbStatus::Failed("the database file " + name + " is not writable: " + std::strerror(errno));
    if (::access(FolderOf(databaseFile_).c_str(), W_OK) != 0)
        return DbStatus::Failed("the folder of the database file " + name +
                                " is not writable: " + std::strerror(errno));
    return {};
}

void Database::CopyHeldInto(const std::filesystem::path& target) {
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string reason = copy ? sqlite3_errmsg(copy) : "out of memory";
        sqlite3_close(copy);
        throw db::DatabaseError("cannot make " + target.string() + ": " + reason);
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", Sql().handle(), "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
    if (backup) sqlite3_backup_finish(backup);
    const std::string reason = sqlite3_errmsg(copy);
    sqlite3_close(copy);
    if (rc != SQLITE_DONE) throw db::DatabaseError("cannot copy the database into " + target.string() + ": " + reason);
}

DbStatus Database::ReturnToPath() {
    if (!connection_) return DbStatus::Failed("the database is not connected");
    struct stat info {};
    const bool present = ::stat(databaseFile_.c_str(), &info) == 0;
    if (present && static_cast<uint64_t>(info.st_dev) == fileDevice_ &&
        static_cast<uint64_t>(info.st_ino) == fileInode_)
        return {};
    // What the writer still holds goes into the held file first: the copy takes it along.
    if (writer_) Flush(std::chrono::seconds(5));
    if (present) {
        log::Warning("database: {} names another file now; the characters are saved into that one",
                     databaseFile_.string());
        Close();
        return Connect();
    }
    const std::filesystem::path copying = databaseFile_.string() + ".restoring";
    DbStatus copied = Guarded("ReturnToPath", [&] {
        std::error_code ec;
        std::filesystem::create_directories(FolderOf(databaseFile_), ec);
        std::filesystem::remove(copying, ec);
        CopyHeldInto(copying);
    });
    if (!copied) return copied;
    // The held file's log is folded into it and removed before the copy takes the path.
    Close();
    std::error_code ec;
    std::filesystem::rename(copying, databaseFile_, ec);
    if (ec) {
        log::Error("database: cannot move {} to {}: {}", copying.string(), databaseFile_.string(), ec.message());
        return DbStatus::Failed("cannot move " + copying.string() + " to " + databaseFile_.string() + ": " +
                                ec.message());
    }
    log::Warning("database: wrote the held database into {}, which was missing", databaseFile_.string());
    return Connect();
}

}  // namespace dm
