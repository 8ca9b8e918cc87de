#pragma once
// UIServerStatus: the window of a dedicated server started from the login screen. It says that the
// server runs, on which port and for how many players, and its Stop button ends it; it hides while no
// server runs in this process.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/ui/ui.h"

namespace dm {

struct ServerStatus {
    uint16_t port = 0;
    size_t playersOnline = 0;
};

class UIServerStatus {
public:
    explicit UIServerStatus(ui::Widget& parent);

    // Every frame: `status` of the running server, or none.
    void Update(const std::optional<ServerStatus>& status);

    ui::Panel& panel;
    ui::Text& statusText;
    ui::Button& stopButton;
    std::function<void()> onStop;
};

}  // namespace dm
