#include "server/database/database_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dm {

namespace {

// The process id the holder wrote, or empty while it has not written it yet.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string pid(text, static_cast<size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
}

}  // namespace

std::filesystem::path DatabaseLock::PathFor(const std::filesystem::path& databaseFile) {
    std::filesystem::path lock = databaseFile;
    lock += ".lock";
    return lock;
}

std::string DatabaseLock::Acquire(const std::filesystem::path& databaseFile) {
    if (Held()) return {};
    const std::filesystem::path path = PathFor(databaseFile);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot open the lock file " + path.string() + ": " + std::strerror(errno);
    // Not blocking: a second server must say so at once rather than wait for the first to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        std::string reason;
        if (error == EWOULDBLOCK) {
            const std::string pid = HolderOf(fd);
            reason = "the database " + databaseFile.string() + " is in use by another server (" +
                     (pid.empty() ? std::string("a process") : "process " + pid) + " holds the lock " +
                     path.string() + ")";
        } else {
            reason = "cannot lock " + path.string() + ": " + std::strerror(error);
        }
        ::close(fd);
        return reason;
    }
    // The file is kept between runs (removing it would let a third server lock a new file while a second
    // still holds the old one); what a killed holder wrote is replaced.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        const std::string reason = "cannot write the lock file " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return reason;
    }
    fd_ = fd;
    return {};
}

void DatabaseLock::Release() {
    if (fd_ < 0) return;
    // Emptied first, so that the file never names a process that no longer holds it.
    if (::ftruncate(fd_, 0) != 0) {
        // Nothing to do: closing releases the lock all the same, and the next holder rewrites the file.
    }
    ::close(fd_);
    fd_ = -1;
}

}  // namespace dm
