/*
 * Writes an object's name as one string and, when reading, sets it only after it decoded.
 */
#include "world/movement_name.h"

#include <string>

namespace dm {

void WriteNetworkName(const WorldObject& object, net::NetWriter& w) { w.WriteString(object.name()); }

bool ReadNetworkName(WorldObject& object, net::NetReader& r) {
    std::string name = r.ReadString();
    if (!r.Ok()) return false;
    object.SetName(std::move(name));
    return true;
}

}  // namespace dm
