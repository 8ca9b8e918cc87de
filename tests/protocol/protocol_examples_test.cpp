// The worked examples of docs/protocol.md's networked-object sections, built by the code that sends them:
// if the code changes the bytes, the document is wrong and this fails.
#include <gtest/gtest.h>

#include "engine/net/replication_messages.h"
#include "protocol/add_player.h"
#include "protocol/lobby_messages.h"
#include "protocol/net_classes.h"
#include "protocol/remote_methods.h"
#include "world/player/player.h"
#include "world/skills/skill_effect.h"

namespace dm {
namespace {

using Bytes = std::vector<uint8_t>;

template <net::NetMessage M>
Bytes Packet(const M& message) {
    net::NetWriter w;
    net::EncodeMessage(message, w);
    return w.Take();
}

TEST(ProtocolExamples, HealthDeltaOfAPlayer) {
    Player player;
    player._health.Assign(90);
    player._health = 80;
    net::NetWriter delta;
    WriteDeltaState(*FindNetClass(player), player, delta);
    net::NetWriter packet;
    packet.WriteFixedUInt16(net::ObjectDeltasMsg::kId);
    net::ObjectDeltasMsg::WriteEntry(packet, 300, delta.Bytes());
    EXPECT_EQ(packet.Buffer(), (Bytes{0x12, 0x00, 0xAC, 0x02, 0x0C, 0x00, 0x10, 0xA0, 0x01, 0x10, 0x00}));
}

TEST(ProtocolExamples, MovementDeltaOfAPlayer) {
    Player player;
    player.agent.Warp({1, 0, 2});
    player.agent.SetSpeed(5);
    player.CmdMoved({1, 0, 2});
    net::NetWriter delta;
    WriteDeltaState(*FindNetClass(player), player, delta);
    EXPECT_EQ(delta.Buffer(), (Bytes{0x00, 0x00, 0x00,                                        // nothing else changed
                                     0x01,                                                    // moved
                                     0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40,           // position (1, 0, 2)
                                     0, 0, 0xA0, 0x40}));                                     // speed 5
}

TEST(ProtocolExamples, SpawnOfASkillEffect) {
    OneTimeTargetSkillEffect flash;
    flash._target.Assign(300);
    flash._caster.Assign(12);
    net::NetWriter state;
    WriteInitialState(*FindNetClass(flash), flash, state);
    const Bytes spawn = Packet(net::SpawnMsg{301, "Flash", "Flash", {0, 1, 0}, {}, false, state.Bytes()});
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
    std::tuple<int32_t> skill{3};
    table.ByName("CmdUseSkill")->writeArgs(&skill, args);
    EXPECT_EQ(Packet(net::CommandMsg{300, table.ByName("CmdUseSkill")->WireId(), args.Bytes()}),
              (Bytes{0x13, 0x00, 0xAC, 0x02, 0x1B, 0x00, 0x06}));
    args.Clear();
    std::tuple<int32_t, DamageType> hit{25, DamageType::Crit};
    table.ByName("RpcOnDamageReceived")->writeArgs(&hit, args);
    EXPECT_EQ(Packet(net::CallMsg{300, table.ByName("RpcOnDamageReceived")->WireId(), args.Bytes()}),
              (Bytes{0x14, 0x00, 0xAC, 0x02, 0x4A, 0x00, 0x32, 0x02}));
}

TEST(ProtocolExamples, AddPlayerAndLogin) {
    EXPECT_EQ(Packet(net::AddPlayerMsg{CharacterIndexBytes(1)}), (Bytes{0x15, 0x00, 0x08, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Packet(CharacterDeleteMsg{2}), (Bytes{0x05, 0x01, 0x04}));
    EXPECT_EQ(Packet(ErrorMsg{"full", true}), (Bytes{0x02, 0x01, 0x08, 'f', 'u', 'l', 'l', 0x01}));
}

}  // namespace
}  // namespace dm
