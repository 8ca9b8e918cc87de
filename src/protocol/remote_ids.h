#pragma once
// The stable id of every command and call of the game, from the one list in remote_list.h.
#include <cstdint>

#include "protocol/remote_list.h"

namespace dm {

enum class RemoteId : uint16_t {
    None = 0,
#define DM_REMOTE_ID(id, name, ...) name = id,
    DM_REMOTE_METHODS(DM_REMOTE_ID, DM_REMOTE_ID)
#undef DM_REMOTE_ID
};

}  // namespace dm
