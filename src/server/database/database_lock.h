#pragma once
// The lock that makes one server the only one on a database file: an exclusive flock on a file beside it
// ("Database.sqlite.lock") that holds the owner's process id. Two servers on one file would both accept
// the same account and overwrite each other's saves. The kernel releases the lock when the holder exits
// in any way, so the lock of a killed server never blocks the next start; the file itself stays.
#include <filesystem>
#include <string>

namespace dm {

class DatabaseLock {
public:
    // `<databaseFile>.lock`.
    static std::filesystem::path PathFor(const std::filesystem::path& databaseFile);

    DatabaseLock() = default;
    ~DatabaseLock() { Release(); }
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // Empty on success, else why not, naming the file and, when the lock is held, the holder's process.
    // The folder must exist.
    std::string Acquire(const std::filesystem::path& databaseFile);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace dm
