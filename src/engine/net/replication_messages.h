#pragma once
// The messages of networked objects: spawning an object on a client, destroying it there, the deltas of
// synchronized state, commands (client to server) and calls (server to client), and the request to add a
// player object. They take ids from the networking layer's own range; docs/protocol.md has the bytes.
//
// The state and argument bytes are views into the packet being read (valid while its handler runs) or
// into the writer's buffer being sent: the layer above encodes and decodes them with its own tables.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/net/message.h"

namespace dm::net {

// A command's or call's stable id; 0 is none.
using RemoteMethodId = uint16_t;

// Server to client: make a copy of object `netId` from the template `templateName`.
struct SpawnMsg {
    static constexpr MessageId kId = 0x0010;
    static constexpr const char* kName = "SpawnMsg";
    NetId netId = 0;
    std::string templateName;
    std::string name;  // the object's own name (a character's name), sent with the spawn only
    Vector3 position;
    Quaternion rotation;
    bool owned = false;              // the receiving connection owns the object: it is that client's player
    std::span<const uint8_t> state;  // the initial state: the rest of the packet

    void Write(NetWriter& w) const {
        w.WriteNetId(netId);
        w.WriteString(templateName);
        w.WriteString(name);
        w.WriteVector3(position);
        w.WriteQuaternion(rotation);
        w.WriteBool(owned);
        w.WriteRaw(state);
    }
    void Read(NetReader& r) {
        netId = r.ReadNetId();
        templateName = r.ReadString();
        name = r.ReadString();
        position = r.ReadVector3();
        rotation = r.ReadQuaternion();
        owned = r.ReadBool();
        if (r.Ok() && netId == 0) r.Fail("spawn of net id 0");
        state = r.ReadRaw(r.Remaining());
    }
};

// Server to client: the object left the client's view or the world.
struct DestroyMsg {
    static constexpr MessageId kId = 0x0011;
    static constexpr const char* kName = "DestroyMsg";
    NetId netId = 0;

    void Write(NetWriter& w) const { w.WriteNetId(netId); }
    void Read(NetReader& r) { netId = r.ReadNetId(); }
};

// Server to client: the deltas of one send, for every object the client observes that changed. Each entry
// is the net id and the delta as a byte array, so that a reader can skip an object it does not know.
struct ObjectDeltasMsg {
    static constexpr MessageId kId = 0x0012;
    static constexpr const char* kName = "ObjectDeltasMsg";
    struct Entry {
        NetId netId = 0;
        std::span<const uint8_t> delta;
    };
    std::vector<Entry> entries;

    // Appends one entry to a message being built in `w` (after its id): what Write does for each.
    static void WriteEntry(NetWriter& w, NetId netId, std::span<const uint8_t> delta) {
        w.WriteNetId(netId);
        w.WriteBytes(delta);
    }
    void Write(NetWriter& w) const {
        for (const Entry& e : entries) WriteEntry(w, e.netId, e.delta);
    }
    void Read(NetReader& r) {
        entries.clear();
        while (r.Ok() && !r.AtEnd()) {
            Entry e;
            e.netId = r.ReadNetId();
            std::optional<size_t> count = r.ReadCount();
            if (r.Ok() && !count) return r.Fail("a delta of none");
            e.delta = r.ReadRaw(count.value_or(0));
            if (r.Ok()) entries.push_back(e);
        }
    }
};

// Client to server: run command `commandId` on object `netId`, which the connection must own.
struct CommandMsg {
    static constexpr MessageId kId = 0x0013;
    static constexpr const char* kName = "CommandMsg";
    NetId netId = 0;
    RemoteMethodId commandId = 0;
    std::span<const uint8_t> args;  // the rest of the packet

    void Write(NetWriter& w) const {
        w.WriteNetId(netId);
        w.WriteFixedUInt16(commandId);
        w.WriteRaw(args);
    }
    void Read(NetReader& r) {
        netId = r.ReadNetId();
        commandId = r.ReadFixedUInt16();
        args = r.ReadRaw(r.Remaining());
    }
};

// Server to client: run broadcast or target call `callId` on the client's copy of `netId`.
struct CallMsg {
    static constexpr MessageId kId = 0x0014;
    static constexpr const char* kName = "CallMsg";
    NetId netId = 0;
    RemoteMethodId callId = 0;
    std::span<const uint8_t> args;  // the rest of the packet

    void Write(NetWriter& w) const {
        w.WriteNetId(netId);
        w.WriteFixedUInt16(callId);
        w.WriteRaw(args);
    }
    void Read(NetReader& r) {
        netId = r.ReadNetId();
        callId = r.ReadFixedUInt16();
        args = r.ReadRaw(r.Remaining());
    }
};

// Client to server: add a player object for this connection. What the extra bytes mean is the game's.
struct AddPlayerMsg {
    static constexpr MessageId kId = 0x0015;
    static constexpr const char* kName = "AddPlayerMsg";
    std::optional<std::vector<uint8_t>> extra;

    void Write(NetWriter& w) const { w.WriteOptionalBytes(extra); }
    void Read(NetReader& r) { extra = r.ReadOptionalBytes(); }
};

}  // namespace dm::net
