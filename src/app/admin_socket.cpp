/*
 * Brings command lines to a handler from a Unix domain socket and from standard input, and holds
 * the client's side that sends one line and waits for the answer. Start makes the socket file, and
 * each AdminSocket::Poll accepts waiting clients, checks their user, reads what has arrived,
 * answers one command per client and closes it. Stop, which the destructor also calls, closes
 * everything and removes the file. AdminConsole::Poll runs as many lines as standard input has
 * ready. Both Poll methods take only input that is already there, so they can be called between
 * frames.
 */
#include "app/admin_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

namespace dm::app {

namespace {

// A client that sends nothing (or no whole line) is dropped after this long.
constexpr double kClientSeconds = 10;
// A command line longer than this is no command of ours.
constexpr size_t kMaxLine = 4096;

// The steady clock keeps a change of the system time from dropping clients early or keeping them
// too long.
double SteadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must be shorter than the field so that a zero from the memset ends it. Linux has
    // 108 bytes there, which allows 107.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// The user at the other end, by the kernel's credentials; empty when it is not this server's user (nor
// root).
std::string TrustedPeer(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // The kernel recorded these credentials, so the client cannot choose them. If they cannot be
    // read, the empty result makes Poll refuse the client.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return "";
    if (credentials.uid != geteuid() && credentials.uid != 0) return "";
    const passwd* user = getpwuid(credentials.uid);
    // A user without a passwd entry is named by number, as in "user 1000".
    return "user " + (user ? std::string(user->pw_name) : std::to_string(credentials.uid));
}

void WriteAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // Without MSG_NOSIGNAL, writing to a client that has already gone would raise SIGPIPE,
        // which ends the process by default. send may also take only part of the text, hence the
        // loop.
        const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // One line fits any socket's buffer; a client that does not read gets what fitted.
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, 100) > 0) continue;
        }
        return;
    }
}

// The first line of `received`, taken out of it; none while no line is complete.
bool TakeLine(std::string& received, std::string& line) {
    // What follows the newline stays for the next call: "online\r\nsave" gives "online" and leaves
    // "save".
    const size_t end = received.find('\n');
    if (end == std::string::npos) return false;
    line = received.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    received.erase(0, end + 1);
    return true;
}

}  // namespace

std::string AdminSocket::PathBeside(const std::string& databaseFile) { return databaseFile + ".admin"; }

AdminSocket::~AdminSocket() { Stop(); }

// Returns an empty string on success and the reason otherwise. After a failed bind or listen fd_
// is -1 again, which makes Poll do nothing.
std::string AdminSocket::Start(const std::string& path) {
    sockaddr_un address;
    if (!FillAddress(path, address))
        return "the admin socket path " + path + " is longer than " + std::to_string(sizeof address.sun_path - 1) +
               " bytes (give a shorter one with --admin-socket)";
    struct stat existing {};
    // A socket file outlives a server that ended without Stop, and bind fails on a path that
    // exists, so an old socket is removed first. lstat does not follow links, so a link counts as
    // something else and is left alone, like a regular file.
    if (lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) return "the admin socket path " + path + " is taken by something else";
        unlink(path.c_str());
    }
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return std::string("no admin socket: ") + std::strerror(errno);
    // Made for this user alone: nobody else may even connect.
    const mode_t before = umask(0177);
    // bind creates the file, so the mask has to be set before it: 0777 without 0177 leaves 0600.
    // The mask belongs to the whole process and is put back straight after.
    const int bound = bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // Kept because later calls may overwrite errno before the message is built.
    const int bindError = errno;
    umask(before);
    if (bound != 0 || listen(fd_, 16) != 0) {
        const std::string why = std::strerror(bound != 0 ? bindError : errno);
        close(fd_);
        fd_ = -1;
        return "the admin socket " + path + " cannot be made: " + why;
    }
    path_ = path;
    return "";
}

void AdminSocket::Poll(const AdminHandler& handler) {
    if (fd_ < 0) return;
    // Takes every waiting client; the socket does not block, so accept4 fails once none is left.
    for (int accepted; (accepted = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
        Client client{accepted, "", TrustedPeer(accepted), SteadyNow()};
        // A refused client never enters clients_, so nothing it sends is read.
        if (client.operatorName.empty()) {
            log::Warning("admin: refused a client of another user on {}", path_);
            WriteAll(accepted, "error: this server's admin socket is its own user's\n");
            close(accepted);
            continue;
        }
        clients_.push_back(std::move(client));
    }
    const double now = SteadyNow();
    for (Client& client : clients_) {
        char buffer[1024];
        ssize_t n = 0;
        while ((n = recv(client.fd, buffer, sizeof buffer, 0)) > 0) client.received.append(buffer, size_t(n));
        // 0 means the client has finished sending, while -1 usually means that nothing more is
        // there yet.
        const bool ended = n == 0;
        std::string line;
        bool complete = TakeLine(client.received, line);
        if (!complete && ended && !client.received.empty()) {
            // A last line without its newline is still the command.
            line = std::move(client.received);
            complete = true;
        }
        // A client gets one command; anything behind its first line is dropped with the
        // connection. The limits on time and length apply only while no line is complete.
        if (complete) {
            WriteAll(client.fd, handler(line, client.operatorName) + "\n");
            Close(client);
        } else if (ended || client.received.size() > kMaxLine || now - client.since > kClientSeconds) {
            Close(client);
        }
    }
    // Closed clients are only marked with -1 in the loop and removed here, because erasing inside
    // it would invalidate the iteration.
    std::erase_if(clients_, [](const Client& c) { return c.fd < 0; });
}

void AdminSocket::Close(Client& client) {
    if (client.fd >= 0) close(client.fd);
    client.fd = -1;
}

// Can be called again: once fd_ is -1 the file is not removed a second time.
void AdminSocket::Stop() {
    for (Client& client : clients_) Close(client);
    clients_.clear();
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
    unlink(path_.c_str());
}

void AdminConsole::Poll(const AdminHandler& handler) {
    // A server started in the background of a shell (`drossmoor server &`) would be stopped by SIGTTIN
    // at its first read of the terminal: it reads only while it is in the terminal's foreground.
    if (isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
    while (!ended_) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        // The zero timeout keeps the read below from blocking the caller. POLLHUP counts as ready
        // too, so that a closed pipe reaches read and is seen as the end.
        if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) return;
        char buffer[1024];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended_ = true;
            return;
        }
        received_.append(buffer, size_t(n));
        for (std::string line; TakeLine(received_, line);) {
            // Blank lines are skipped here; passed on, each would be answered with an error.
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            std::printf("%s\n", handler(line, "console").c_str());
            // Output to a pipe or a file is buffered in blocks, so without the flush an answer
            // could stay unseen for long.
            std::fflush(stdout);
        }
        if (received_.size() > kMaxLine) received_.clear();
    }
}

// The caller must pass failure in empty, since any text in it at the end discards the answer. The
// seconds limit the wait for the whole answer, not for each read.
std::string SendAdminCommand(const std::string& path, const std::string& line, double seconds, std::string& failure) {
    sockaddr_un address;
    if (!FillAddress(path, address)) {
        failure = "not a socket path: " + path;
        return "";
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        failure = "cannot reach the server's admin socket " + path + ": " + std::strerror(errno) +
                  " (is the server running, on this database?)";
        if (fd >= 0) close(fd);
        return "";
    }
    WriteAll(fd, line + "\n");
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (answer.find('\n') == std::string::npos) {
        // Worked out anew each round, so an answer arriving in pieces does not extend the
        // deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            failure = "the server did not answer within " + std::to_string(static_cast<int>(seconds)) + " s";
            break;
        }
        char buffer[1024];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            // If the connection ends after part of an answer, that part is returned without a
            // failure.
            if (answer.empty()) failure = "the server closed the admin socket without an answer";
            break;
        }
        answer.append(buffer, size_t(n));
    }
    close(fd);
    if (!failure.empty()) return "";
    if (const size_t end = answer.find('\n'); end != std::string::npos) answer.erase(end);
    return answer;
}

}  // namespace dm::app
