/*
 * Gives the transport tests four messages with distinct ids and the call that turns one into
 * packet bytes. Write and Read in a struct handle the same fields in the same order, so a change
 * to one needs the same change in the other. Encode puts the id in front through EncodeMessage,
 * two bytes in all, so a test that calls Read by hand must skip those first.
 */
#pragma once
// Small messages shaped like the game's (optional text, a flag, nested arrays) for the transport tests.
#include <optional>
#include <string>
#include <vector>

#include "engine/net/message.h"

namespace dm::net::test {

struct HelloMsg {
    static constexpr MessageId kId = 0x0100;
    static constexpr const char* kName = "HelloMsg";
    std::optional<std::string> name;
    int32_t level = 0;

    void Write(NetWriter& w) const {
        w.WriteOptionalString(name);
        w.WriteInt32(level);
    }
    void Read(NetReader& r) {
        name = r.ReadOptionalString();
        level = r.ReadInt32();
    }
};

// Only for logged-in connections.
struct SecretMsg {
    static constexpr MessageId kId = 0x0101;
    static constexpr const char* kName = "SecretMsg";
    int64_t gold = 0;

    void Write(NetWriter& w) const { w.WriteInt64(gold); }
    void Read(NetReader& r) { gold = r.ReadInt64(); }
};

struct PartyMsg {
    static constexpr MessageId kId = 0x0102;
    static constexpr const char* kName = "PartyMsg";
    int32_t partyId = 0;
    // A missing array and an empty one are different values here, so a test can check both.
    std::optional<std::vector<std::string>> members;
    bool shareExperience = false;

    void Write(NetWriter& w) const {
        w.WriteInt32(partyId);
        w.WriteStringArray(members);
        w.WriteBool(shareExperience);
    }
    void Read(NetReader& r) {
        partyId = r.ReadInt32();
        members = r.ReadStringArray();
        shareExperience = r.ReadBool();
    }
};

// Marks the connection logged in, as the game's login step does.
struct LoginMsg {
    static constexpr MessageId kId = 0x0103;
    static constexpr const char* kName = "LoginMsg";
    std::string account;

    void Write(NetWriter& w) const { w.WriteString(account); }
    void Read(NetReader& r) { account = r.ReadString(); }
};

template <NetMessage M>
std::vector<uint8_t> Encode(const M& message) {
    // The writer is new for each call, so the result holds this message alone.
    NetWriter w;
    EncodeMessage(message, w);
    return w.Take();
}

}  // namespace dm::net::test
