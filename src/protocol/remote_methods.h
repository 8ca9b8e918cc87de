#pragma once
// Commands (client to server) and broadcast and target calls (server to clients): each has a stable id, a
// wire name, its kind, and its arguments encoded in order through the wire overloads. The game's rows come
// from the one list in remote_list.h; a row is made from the method itself, so the argument kinds come
// from the method's signature on both ends.
//
// A received command or call runs the same method on the receiving end's object: a command on the
// server's object, a call on the client's copy (whose call method then runs its client side, see
// GameWorld::Broadcast).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/net/replication_messages.h"
#include "engine/scene/world_object.h"
#include "protocol/remote_ids.h"
#include "protocol/wire_records.h"
#include "world/game_world.h"

namespace dm {

enum class RemoteKind : uint8_t { Command, Broadcast, Target };
const char* Describe(RemoteKind kind);

enum class InvokeResult : uint8_t {
    Ran,
    WrongClass,  // the object is not of the method's class; nothing ran
    Malformed,   // the arguments did not decode or bytes were left after them; nothing ran
};

struct RemoteMethod {
    RemoteId id;
    const char* name;
    RemoteKind kind;
    const char* className;           // the networked class, as the protocol document names it
    const void* key;                 // &kRemoteMethodKey<method>
    const std::type_info* argsType;  // the std::tuple of the method's argument values
    size_t argCount;                 // the number of arguments, in the method's order on the wire
    // Encodes a tuple of argsType.
    void (*writeArgs)(const void* args, net::NetWriter&);
    // Decodes every argument, then runs the method on `on`.
    InvokeResult (*invoke)(WorldObject& on, net::NetReader& args);

    net::RemoteMethodId WireId() const { return static_cast<net::RemoteMethodId>(id); }
};

template <auto Method>
RemoteMethod Remote(RemoteId id, const char* name, RemoteKind kind, const char* className = "") {
    using Traits = RemoteMethodTraits<decltype(Method)>;
    using C = typename Traits::Class;
    using Args = typename Traits::ArgTuple;
    return RemoteMethod{
        id,
        name,
        kind,
        className,
        &kRemoteMethodKey<Method>,
        &typeid(Args),
        std::tuple_size_v<Args>,
        [](const void* args, net::NetWriter& w) {
            std::apply([&w](const auto&... a) { (wire::Write(w, a), ...); }, *static_cast<const Args*>(args));
        },
        [](WorldObject& on, net::NetReader& r) {
            C* self = RemoteReceiver<C>(on);
            if (!self) return InvokeResult::WrongClass;
            Args args;
            std::apply([&r](auto&... a) { (wire::Read(r, a), ...); }, args);  // a fold runs left to right
            if (!r.Ok() || !r.AtEnd()) return InvokeResult::Malformed;
            std::apply([self](auto&... a) { (self->*Method)(a...); }, args);
            return InvokeResult::Ran;
        },
    };
}

class RemoteMethodTable {
public:
    // A second row with the same id, name or method is a bug and throws std::logic_error.
    void Add(const RemoteMethod& method);

    const RemoteMethod* ById(net::RemoteMethodId id) const;
    const RemoteMethod* ByKey(const void* key) const;
    const RemoteMethod* ByName(std::string_view name) const;
    // The row for a call handed over by GameWorld, by its method.
    const RemoteMethod* ForCall(const RemoteCall& call) const { return ByKey(call.key); }
    const std::vector<RemoteMethod>& All() const { return rows_; }

private:
    std::vector<RemoteMethod> rows_;
    std::unordered_map<net::RemoteMethodId, size_t> byId_;
    std::unordered_map<const void*, size_t> byKey_;
    std::unordered_map<std::string_view, size_t> byName_;
};

// Every command and call of the game whose method exists.
const RemoteMethodTable& GameRemoteMethods();

// Every id of the list, wired or reserved, in id order: what the protocol document's table must show.
struct RemoteDeclaration {
    RemoteId id;
    const char* name;
    RemoteKind kind;
    const char* className;
    bool wired;  // false: reserved, no method yet
};
const std::vector<RemoteDeclaration>& GameRemoteDeclarations();

}  // namespace dm
