#pragma once
// A private X server (Xvfb) for windows where there is no screen: the window tests, the benchmarks and
// headless screenshots. With DISPLAY already set it does nothing; otherwise it starts Xvfb on a free
// display number, sets DISPLAY for this process and stops the server again when it goes (or when the
// process dies, however it dies).
#include <sys/types.h>
#include <string>

namespace dm {

class VirtualDisplay {
public:
    explicit VirtualDisplay(int width = 1280, int height = 1024);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Whether windows can be opened: DISPLAY was set, or Xvfb is running for us.
    bool Available() const { return available_; }
    // Whether this object started the server.
    bool Started() const { return pid_ > 0; }
    // Whether an Xvfb program is on the PATH.
    static bool XvfbInstalled();
    // Why no display is available; empty when one is.
    const std::string& Error() const { return error_; }

private:
    bool available_ = false;
    pid_t pid_ = -1;
    bool setBusAddress_ = false;
    std::string error_;
};

}  // namespace dm
