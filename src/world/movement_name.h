#pragma once
// NetworkName: an object's name travels once, with its initial state; later renames are not sent (a
// character's name is fixed, and a monster's never changes after it was made).
#include "engine/net/net_reader.h"
#include "engine/net/net_writer.h"
#include "engine/scene/world_object.h"

namespace dm {

void WriteNetworkName(const WorldObject& object, net::NetWriter& w);
// The client's copy takes the name; false, with the name kept, when it does not decode.
bool ReadNetworkName(WorldObject& object, net::NetReader& r);

}  // namespace dm
