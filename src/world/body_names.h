#pragma once
// The bodies a client can draw an entity with, as a template's "body" field names them. The client's
// figures build them (client/figures/body_plans.h); docs/content.md describes each.
#include <string_view>

namespace dm::bodies {

inline constexpr std::string_view kAll[] = {"humanoid", "beast", "skeleton", "floating", "brute", "spider"};

inline bool Known(std::string_view name) {
    for (std::string_view known : kAll)
        if (known == name) return true;
    return false;
}

}  // namespace dm::bodies
