#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dm::net {

struct HostPort {
    std::string host;
    uint16_t port = 0;
};

// Reads "HOST:PORT" (a name or an IPv4 address, a port from 1 to 65535). Without ":PORT" the
// `defaultPort` is used when it is not 0; anything else is none.
std::optional<HostPort> ParseHostPort(std::string_view text, uint16_t defaultPort = 0);

}  // namespace dm::net
