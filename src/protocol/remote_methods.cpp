/*
 * Expands the macro list into two static structures: a table of the wired methods, found by wire
 * id, method key or name, and a flat list of declarations that includes the reserved ids. The
 * table keeps its rows in one vector, and three maps hold indexes into it.
 */
#include "protocol/remote_methods.h"

#include <stdexcept>
#include <string>

#include "world/entity.h"
#include "world/movement_nav_agent.h"
#include "areas/narrative.h"
#include "world/player/player.h"

namespace dm {

const char* Describe(RemoteKind kind) {
    switch (kind) {
        case RemoteKind::Command:
            return "command";
        case RemoteKind::Broadcast:
            return "broadcast call";
        case RemoteKind::Target:
            return "target call";
    }
    return "unknown kind";
}

void RemoteMethodTable::Add(const RemoteMethod& method) {
    auto refuse = [&](const char* what) {
        throw std::logic_error(std::string("remote method ") + method.name + ": its " + what + " is taken");
    };
    // Every check comes before the first write, so a refused row leaves the table unchanged.
    if (method.id == RemoteId::None) throw std::logic_error(std::string("remote method ") + method.name + " has no id");
    if (byId_.count(method.WireId())) refuse("id");
    if (byKey_.count(method.key)) refuse("method");
    if (byName_.count(method.name)) refuse("name");
    // The size before push_back is the index the new row will get: 0 for the first.
    byId_[method.WireId()] = rows_.size();
    byKey_[method.key] = rows_.size();
    // The map's key only views the name, so its characters must outlive the table; the game's rows
    // use string literals.
    byName_[method.name] = rows_.size();
    rows_.push_back(method);
}

// The pointer leads into the vector, so a later Add may invalidate it.
const RemoteMethod* RemoteMethodTable::ById(net::RemoteMethodId id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &rows_[it->second];
}

const RemoteMethod* RemoteMethodTable::ByKey(const void* key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : &rows_[it->second];
}

const RemoteMethod* RemoteMethodTable::ByName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &rows_[it->second];
}

namespace {

RemoteMethodTable MakeGameTable() {
    RemoteMethodTable t;
#define DM_REMOTE_ROW(id, name, kind, className, method) \
    t.Add(Remote<method>(RemoteId::name, #name, RemoteKind::kind, #className));
// Reserved entries expand to nothing, so ById(71) finds no row.
#define DM_REMOTE_SKIP(...)
    DM_REMOTE_METHODS(DM_REMOTE_ROW, DM_REMOTE_SKIP)
#undef DM_REMOTE_ROW
#undef DM_REMOTE_SKIP
    return t;
}

}  // namespace

const RemoteMethodTable& GameRemoteMethods() {
    static const RemoteMethodTable table = MakeGameTable();
    return table;
}

const std::vector<RemoteDeclaration>& GameRemoteDeclarations() {
    // Positions are not ids: 1 to 94 sit at 0 to 93, then 260 follows at 94.
    static const std::vector<RemoteDeclaration> declarations = {
#define DM_REMOTE_WIRED(id, name, kind, className, method) {RemoteId::name, #name, RemoteKind::kind, #className, true},
#define DM_REMOTE_RESERVED(id, name, kind, className) {RemoteId::name, #name, RemoteKind::kind, #className, false},
        DM_REMOTE_METHODS(DM_REMOTE_WIRED, DM_REMOTE_RESERVED)
#undef DM_REMOTE_WIRED
#undef DM_REMOTE_RESERVED
    };
    return declarations;
}

}  // namespace dm
