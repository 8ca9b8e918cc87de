/*
 * Starts an X server for a process that has no display, and takes it down again. The constructor
 * forks, the child becomes the server, and the server writes the display number it chose to a
 * pipe; the parent waits for that number and puts it in DISPLAY. Since DISPLAY counts for the
 * whole process, the object must exist before a window opens and outlive it.
 */
#include "engine/render/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace dm {

namespace {

std::string FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        // "/usr/bin:/bin" is cut at index 8, leaving "/bin"; that has no colon, so it is the last
        // directory tried.
        const size_t colon = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return {};
}

// Reads the display number Xvfb writes once it accepts clients; -1 after `timeoutMs` or on end of file.
int ReadDisplayNumber(int fd, int timeoutMs) {
    std::string text;
    // A read may bring only part of the line, and half a number would name another display.
    while (text.find('\n') == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return -1;
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) return -1;
        text.append(buffer, size_t(n));
    }
    return std::atoi(text.c_str());
}

}  // namespace

bool VirtualDisplay::XvfbInstalled() { return !FindOnPath("Xvfb").empty(); }

VirtualDisplay::VirtualDisplay(int width, int height) {
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        available_ = true;
        return;
    }
    const std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) {
        error_ = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    int pipeFds[2];
    // These pipe ends stay open across execv, so the server can write to the descriptor whose
    // number it is given.
    if (::pipe(pipeFds) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    const std::string fd = std::to_string(pipeFds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The server goes with the process that started it, even one that crashed or was killed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal will come; the changed parent id
        // shows it.
        if (::getppid() != parent) ::_exit(1);
        ::close(pipeFds[0]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::execv(xvfb.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent's write end is closed by now; otherwise a server that dies early would not show
    // as end of file.
    if (pid < 0) {
        ::close(pipeFds[0]);
        error_ = "cannot start " + xvfb;
        return;
    }
    // Stored before the wait, so the destructor also stops a server that never answers.
    pid_ = pid;
    const int number = ReadDisplayNumber(pipeFds[0], 10000);
    ::close(pipeFds[0]);
    if (number < 0) {
        error_ = "Xvfb did not come up";
        return;  // the destructor stops it
    }
    const std::string display = ":" + std::to_string(number);
    ::setenv("DISPLAY", display.c_str(), 1);
    // A private display has no desktop session: without an address D-Bus would try to start a session bus
    // for it (and leave a buffer behind that LeakSanitizer reports).
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        setBusAddress_ = true;
    }
    available_ = true;
    log::Info("render: started Xvfb on display {}", display);
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // With pid_ set, available_ means the constructor itself set DISPLAY, so a value from outside
    // is not removed.
    if (available_) ::unsetenv("DISPLAY");
    if (setBusAddress_) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace dm
