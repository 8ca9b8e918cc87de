#pragma once
// Faults of a real file for the tests of the database under accident: a file nobody may write (the
// immutable flag as root, who writes through plain permissions; the permissions otherwise), and a
// process whose every file write fails as on a full disk (a file-size limit of 0: a write at any offset
// fails with EFBIG instead of the signal, which is ignored while it holds).
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace dm::test {

// Makes `file` read-only for this process; undone by the destructor. `ok` is false when the system does
// not allow it here (the immutable flag needs CAP_LINUX_IMMUTABLE and a file system that keeps it).
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::filesystem::path file) : file_(std::move(file)) {
        if (::geteuid() != 0) {
            ok = ::chmod(file_.c_str(), 0444) == 0;
            return;
        }
        ok = SetImmutable(true);
    }
    ~ReadOnlyFile() { Undo(); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    void Undo() {
        if (!ok) return;
        if (::geteuid() != 0)
            ::chmod(file_.c_str(), 0644);
        else
            SetImmutable(false);
        ok = false;
    }
    bool ok = false;

private:
    bool SetImmutable(bool on) {
        const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
    std::filesystem::path file_;
};

// While it lives, every write of this process to a regular file fails: a full disk.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit none = before_;
        none.rlim_cur = 0;
        ok = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~FullDisk() { Lift(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    // Space is back.
    void Lift() {
        if (lifted_) return;
        lifted_ = true;
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, previous_);
    }
    bool ok = false;

private:
    rlimit before_{};
    sighandler_t previous_ = SIG_DFL;
    bool lifted_ = false;
};

}  // namespace dm::test
