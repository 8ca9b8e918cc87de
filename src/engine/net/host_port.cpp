/*
 * Splits an address at its last colon and returns a host and port only when both parts pass their
 * checks.
 */
#include "engine/net/host_port.h"

#include <charconv>

namespace dm::net {

std::optional<HostPort> ParseHostPort(std::string_view text, uint16_t defaultPort) {
    size_t colon = text.rfind(':');
    std::string_view host = colon == std::string_view::npos ? text : text.substr(0, colon);
    // A colon left in front of the last one refuses the text, so "::1" gives none.
    if (host.empty() || host.find_first_of(": \t") != std::string_view::npos) return std::nullopt;
    if (colon == std::string_view::npos) {
        if (defaultPort == 0) return std::nullopt;
        return HostPort{std::string(host), defaultPort};
    }
    std::string_view digits = text.substr(colon + 1);
    unsigned port = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars stops at the first non-digit: "80x" parses as 80 but `end` falls short of the
    // text's end.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || port == 0 || port > 65535)
        return std::nullopt;
    return HostPort{std::string(host), static_cast<uint16_t>(port)};
}

}  // namespace dm::net
