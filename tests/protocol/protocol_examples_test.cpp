// The worked examples of docs/protocol.md, built by the code that sends them and compared with the bytes
// the document shows: if either changes alone, this fails.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/net/replication_messages.h"
#include "engine/net/time_sync.h"
#include "protocol/add_player.h"
#include "protocol/lobby_messages.h"
#include "protocol/net_classes.h"
#include "protocol/remote_methods.h"
#include "world/player/player.h"
#include "support/temp_dir.h"
#include "world/skills/skill_effect.h"

namespace dm {
namespace {

using Bytes = std::vector<uint8_t>;

// Exactly two digits are asked for, so `0x0002` or a single digit is not taken for a byte. The
// casts matter because std::isxdigit is undefined for a negative char, which a non-ASCII byte of
// the document can be.
bool IsHexByte(const std::string& token) {
    return token.size() == 2 && std::isxdigit(static_cast<unsigned char>(token[0])) &&
           std::isxdigit(static_cast<unsigned char>(token[1]));
}

// The bytes of the example block of docs/protocol.md that has a line containing `marker`: each line of a
// block starts with its bytes in hexadecimal pairs, and what follows them describes them.
Bytes DocumentExample(const std::string& marker) {
    std::ifstream in(test::SourceDir() / "docs" / "protocol.md");
    std::vector<std::string> block;
    bool inBlock = false, found = false;
    for (std::string line; std::getline(in, line);) {
        // Each fence toggles between inside and outside and drops the lines gathered so far, so a
        // block never inherits lines from the one before. The closing fence of the block with the
        // marker ends the search, so the first match in the document wins.
        if (line.rfind("```", 0) == 0) {
            if (inBlock && found) break;
            inBlock = !inBlock;
            block.clear();
            continue;
        }
        if (!inBlock) continue;
        block.push_back(line);
        // The marker may stand on any line of its block, so the match is only noted here and the
        // reading goes on: the lines after it hold bytes too.
        if (line.find(marker) != std::string::npos) found = true;
    }
    Bytes bytes;
    // A document that can't be opened also ends here, since the loop above then reads no line. The
    // failure doesn't stop the test; the caller goes on to compare with empty bytes.
    if (!found) {
        ADD_FAILURE() << "docs/protocol.md has no example with \"" << marker << "\"";
        return bytes;
    }
    for (const std::string& line : block) {
        std::istringstream tokens(line);
        // Reading stops at the first token that isn't a hex pair, so pairs later in a description
        // are not counted and a line of plain text adds nothing. A description must therefore not
        // begin with a two-letter word such as "be", which would read as 0xBE.
        for (std::string token; tokens >> token && IsHexByte(token);)
            bytes.push_back(static_cast<uint8_t>(std::stoul(token, nullptr, 16)));
    }
    return bytes;
}

Bytes Joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Encodes the message id first, as two bytes with the low one in front, and then the fields: the
// CommandMsg below starts 0x13, 0x00.
template <net::NetMessage M>
Bytes Packet(const M& message) {
    net::NetWriter w;
    net::EncodeMessage(message, w);
    return w.Take();
}

TEST(ProtocolExamples, APong) {
    EXPECT_EQ(DocumentExample("id 0x0002 (PongMsg)"), Packet(net::PongMsg{12.5, 3600.25}));
}

TEST(ProtocolExamples, HealthDeltaOfAPlayer) {
    Player player;
    // Assign sets the starting value without marking a change; the assignment of 80 marks it, so
    // health is the one field in the delta.
    player._health.Assign(90);
    player._health = 80;
    net::NetWriter delta;
    WriteDeltaState(*FindNetClass(player), player, delta);
    net::NetWriter packet;
    packet.WriteFixedUInt16(net::ObjectDeltasMsg::kId);
    net::ObjectDeltasMsg::WriteEntry(packet, 300, delta.Bytes());
    // The id 0x0012, then net id 300 as a varint (300 = 44 + 2 * 128, so 0xAC, 0x02), then the
    // delta's length 6 in zig-zag form, 0x0C. The six bytes are the empty list mask, the Entity
    // mask with bit 4, health 80 as zig-zag 160 (0xA0, 0x01), the same mask for the Player level,
    // and 0x00 for no movement.
    const Bytes expected{0x12, 0x00, 0xAC, 0x02, 0x0C, 0x00, 0x10, 0xA0, 0x01, 0x10, 0x00};
    EXPECT_EQ(packet.Buffer(), expected);
    EXPECT_EQ(DocumentExample("id 0x0012 (ObjectDeltasMsg)"), expected);
}

TEST(ProtocolExamples, MovementDeltaOfAPlayer) {
    Player player;
    player.agent.Warp({1, 0, 2});
    player.agent.SetSpeed(5);
    player.CmdMoved({1, 0, 2});
    net::NetWriter delta;
    WriteDeltaState(*FindNetClass(player), player, delta);
    // The three zeros are the list mask and the field masks of the Entity and Player levels.
    // Floats travel with the low byte first: 1.0 is 0x3F800000, so 0, 0, 0x80, 0x3F.
    const Bytes expected{0x00, 0x00, 0x00,                               // nothing else changed
                         0x01,                                           // moved
                         0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40,  // position (1, 0, 2)
                         0, 0, 0xA0, 0x40};                             // speed 5
    EXPECT_EQ(delta.Buffer(), expected);
    EXPECT_EQ(DocumentExample("movement: sent"), expected);
}

TEST(ProtocolExamples, SpawnOfASkillEffect) {
    OneTimeTargetSkillEffect flash;
    // Assign is enough here, because an initial state carries the values whether or not they are
    // marked as changed.
    flash._target.Assign(300);
    flash._caster.Assign(12);
    net::NetWriter state;
    WriteInitialState(*FindNetClass(flash), flash, state);
    const Bytes spawn = Packet(net::SpawnMsg{301, "Flash", "Flash", {0, 1, 0}, {}, false, state.Bytes()});
    EXPECT_EQ(DocumentExample("id 0x0010 (SpawnMsg)"), spawn);
    EXPECT_EQ(spawn, (Bytes{0x10, 0x00, 0xAD, 0x02,                                            // id, net id 301
                            0x0A, 'F',  'l',  'a',  's', 'h', 0x0A, 'F',  'l', 'a', 's', 'h',  // template, name
                            0,    0,    0,    0,    0,   0,   0x80, 0x3F, 0,   0,   0,   0,    // position (0, 1, 0)
                            0,    0,    0,    0,    0,   0,   0,    0,    0,   0,   0,   0,
                            0,    0,    0x80, 0x3F,  // rotation: identity
                            0x00,                    // not owned
                            0xAC, 0x02, 0x0C}));     // target 300, caster 12
}

TEST(ProtocolExamples, ACommandAndACall) {
    const RemoteMethodTable& table = GameRemoteMethods();
    net::NetWriter args;
    // writeArgs takes the tuple by untyped address, so its element types must be exactly the
    // method's parameters; the compiler can't catch a mismatch.
    std::tuple<int32_t> skill{3};
    const RemoteMethod& useSkill = *table.ByKey(&kRemoteMethodKey<&Player::CmdUseSkill>);
    useSkill.writeArgs(&skill, args);
    const Bytes command = Packet(net::CommandMsg{300, useSkill.WireId(), args.Bytes()});
    // After net id 300 come the method's id 0x001B in two bytes and the argument 3 in zig-zag
    // form, 0x06. The arguments have no length in front; they fill the rest of the packet.
    EXPECT_EQ(command, (Bytes{0x13, 0x00, 0xAC, 0x02, 0x1B, 0x00, 0x06}));
    // The writer is reused, so without this the call's arguments would start with the command's
    // 0x06. The command is already encoded in its own buffer.
    args.Clear();
    std::tuple<int32_t, DamageType> hit{25, DamageType::Crit};
    const RemoteMethod& damage = *table.ByKey(&kRemoteMethodKey<&Entity::RpcOnDamageReceived>);
    damage.writeArgs(&hit, args);
    const Bytes call = Packet(net::CallMsg{300, damage.WireId(), args.Bytes()});
    EXPECT_EQ(call, (Bytes{0x14, 0x00, 0xAC, 0x02, 0x4A, 0x00, 0x32, 0x02}));
    // The document shows both packets in one block, so they are joined in its order, command
    // first.
    EXPECT_EQ(DocumentExample("CommandMsg, netId 300"), Joined(command, call));
}

TEST(ProtocolExamples, AddPlayerAndLogin) {
    // The character index is a byte array: its length 4 as 0x08, then 1 as a plain four-byte
    // integer. In the next message the index 2 is a packed field instead, and becomes 0x04.
    EXPECT_EQ(Packet(net::AddPlayerMsg{CharacterIndexBytes(1)}), (Bytes{0x15, 0x00, 0x08, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Packet(CharacterDeleteMsg{2}), (Bytes{0x05, 0x01, 0x04}));
    EXPECT_EQ(Packet(ErrorMsg{"full", true}), (Bytes{0x02, 0x01, 0x08, 'f', 'u', 'l', 'l', 0x01}));
}

}  // namespace
}  // namespace dm
