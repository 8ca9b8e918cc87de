// Commands and calls: the game's table, the arguments in order through the record encodings, and what a
// decoder refuses before anything runs.
#include <gtest/gtest.h>

#include <string_view>

#include "protocol/remote_methods.h"
#include "world/entity.h"
#include "world/player/player.h"

namespace dm {
namespace {

using net::NetReader;
using net::NetWriter;

// Remembers what its methods were called with.
class Recorder : public WorldObject {
public:
    // Takes one parameter for each encoding under test. The enum must stay last: the tests below
    // reach it as the final byte of the encoded arguments.
    void CmdEverything(int32_t a, int64_t b, bool c, const std::string& d, ObjectId e, Vector3 f,
                       const std::vector<int32_t>& g, const Skill& h, DamageType i) {
        ++calls;
        // The narrowed copy of `b` loses the high bits, so 1 << 40 becomes 0 here; `wide` keeps
        // the whole value for the comparison.
        ints = {a, static_cast<int32_t>(b)};
        flag = c;
        text = d;
        reference = e;
        where = f;
        indices = g;
        skill = h;
        damage = i;
        wide = b;
    }
    void CmdNothing() { ++calls; }

    // Both methods count here, so a zero after a refused invocation shows that no body ran.
    int calls = 0;
    std::vector<int32_t> ints;
    int64_t wide = 0;
    bool flag = false;
    std::string text;
    ObjectId reference = kNoObject;
    Vector3 where;
    std::vector<int32_t> indices;
    Skill skill;
    DamageType damage = DamageType::Normal;
};

const RemoteMethod kEverything =
    Remote<&Recorder::CmdEverything>(static_cast<RemoteId>(0x7F01), "CmdEverything", RemoteKind::Command);

// The tuple's types are deduced from the values, so callers spell them out: int32_t{3}, or
// std::string("x") where a bare literal would deduce a const char*. The typeid check compares them
// with the row's types, since writeArgs sees only an address.
template <typename... A>
std::vector<uint8_t> Args(const RemoteMethod& m, A... values) {
    std::tuple<A...> args{values...};
    EXPECT_TRUE(*m.argsType == typeid(args));
    NetWriter w;
    m.writeArgs(&args, w);
    return w.Take();
}

// The bytes are the arguments alone, with no message id, net id or method id in front; the row and
// the target object are passed directly.
InvokeResult Invoke(const RemoteMethod& m, WorldObject& on, const std::vector<uint8_t>& bytes) {
    NetReader r(bytes);
    return m.invoke(on, r);
}

TEST(RemoteMethods, ArgumentsTravelInOrder) {
    Skill skill;
    skill.hash = 9;
    skill.cooldownEnd = 3.5;
    // The values are picked to show encoding slips: a negative number, one beyond 32 bits, text
    // with a non-ASCII letter, and an object id that needs two varint bytes.
    auto bytes = Args(kEverything, int32_t{-2}, int64_t{1} << 40, true, std::string("hé"), ObjectId{300},
                      Vector3{1, 2, 3}, std::vector<int32_t>{4, -1}, skill, DamageType::Block);
    Recorder r;
    ASSERT_EQ(Invoke(kEverything, r, bytes), InvokeResult::Ran);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.ints[0], -2);
    EXPECT_EQ(r.wide, int64_t{1} << 40);
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.text, "hé");
    EXPECT_EQ(r.reference, 300u);
    EXPECT_EQ(r.where, (Vector3{1, 2, 3}));
    EXPECT_EQ(r.indices, (std::vector<int32_t>{4, -1}));
    EXPECT_TRUE(r.skill == skill);
    EXPECT_EQ(r.damage, DamageType::Block);
}

TEST(RemoteMethods, NothingRunsOnArgumentsThatDoNotDecode) {
    auto whole = Args(kEverything, int32_t{1}, int64_t{2}, false, std::string("x"), ObjectId{3}, Vector3{},
                      std::vector<int32_t>{}, Skill{}, DamageType::Crit);
    // An empty vector would make the `end() - 1` and `back()` below undefined, so the test stops
    // here if encoding gave nothing.
    ASSERT_FALSE(whole.empty());
    // Each variant breaks one thing: `cut` lacks the final damage byte, `longer` decodes fully but
    // leaves a byte unread, and `badEnum` has the right length but an invalid last value.
    const decltype(whole) cut(whole.begin(), whole.end() - 1);
    auto longer = whole;
    longer.push_back(0);
    auto badEnum = whole;
    badEnum.back() = 7;  // no damage type
    Recorder r;
    for (const auto& bytes : {cut, longer, badEnum}) EXPECT_EQ(Invoke(kEverything, r, bytes), InvokeResult::Malformed);
    WorldObject notARecorder;
    // The bytes are the valid ones, so the object's class is the sole reason for this refusal.
    EXPECT_EQ(Invoke(kEverything, notARecorder, whole), InvokeResult::WrongClass);
    EXPECT_EQ(r.calls, 0);
}

TEST(RemoteMethods, TheGameTableKnowsEachMethodOnce) {
    const RemoteMethodTable& table = GameRemoteMethods();
    // With an empty table the loop below would pass without checking a row.
    ASSERT_FALSE(table.All().empty());
    for (const RemoteMethod& m : table.All()) {
        const std::string_view name = m.name;
        // Target is what remains when neither prefix fits; the next check makes sure that such a
        // name really starts with "Target".
        const RemoteKind byName = name.starts_with("Cmd")   ? RemoteKind::Command
                                  : name.starts_with("Rpc") ? RemoteKind::Broadcast
                                                            : RemoteKind::Target;
        EXPECT_TRUE(name.starts_with("Cmd") || name.starts_with("Rpc") || name.starts_with("Target")) << name;
        EXPECT_EQ(m.kind, byName) << name;
        // Addresses are compared, not contents: each lookup must lead back to this very row, so
        // two rows sharing an id, name or key would fail for one of them.
        EXPECT_EQ(table.ById(m.WireId()), &m) << name;
        EXPECT_EQ(table.ByName(name), &m) << name;
        EXPECT_EQ(table.ByKey(m.key), &m) << name;
    }
    // The calls the world makes today find their rows by their method.
    EXPECT_EQ(table.ByKey(&kRemoteMethodKey<&Entity::RpcOnDamageReceived>)->id, RemoteId::RpcOnDamageReceived);
    EXPECT_EQ(table.ByKey(&kRemoteMethodKey<&Player::CmdSetTarget>)->id, RemoteId::CmdSetTarget);
}

TEST(RemoteMethods, GameArgumentsAsTheyTravel) {
    const RemoteMethodTable& table = GameRemoteMethods();
    // Integers are zig-zag encoded, so 3 becomes 6 and 25 becomes 50 (0x32). An object id is a
    // plain varint, so 300 is 0xAC, 0x02, and the damage type is its bare value in one byte.
    EXPECT_EQ(Args(*table.ByName("CmdUseSkill"), int32_t{3}), (std::vector<uint8_t>{0x06}));
    EXPECT_EQ(Args(*table.ByName("CmdSetTarget"), ObjectId{300}), (std::vector<uint8_t>{0xAC, 0x02}));
    EXPECT_EQ(Args(*table.ByName("RpcOnDamageReceived"), int32_t{25}, DamageType::Crit),
              (std::vector<uint8_t>{0x32, 0x02}));
    // A method without parameters gives an empty tuple and writes no bytes.
    EXPECT_TRUE(Args(*table.ByName("CmdRespawn")).empty());
}

TEST(RemoteMethods, ATableRefusesASecondRowForAnIdNameOrMethod) {
    RemoteMethodTable table;
    table.Add(kEverything);
    EXPECT_THROW(table.Add(kEverything), std::logic_error);
    // A different method and name under the taken id; the case after it pairs a free id with the
    // taken name.
    EXPECT_THROW(
        table.Add(Remote<&Recorder::CmdNothing>(static_cast<RemoteId>(0x7F01), "CmdNothing", RemoteKind::Command)),
        std::logic_error);
    EXPECT_THROW(
        table.Add(Remote<&Recorder::CmdNothing>(static_cast<RemoteId>(0x7F02), "CmdEverything", RemoteKind::Command)),
        std::logic_error);
    // The id 0x7F02 and the method CmdNothing were both part of refused rows above, so this
    // success also shows that a refused Add leaves nothing behind in the table.
    EXPECT_NO_THROW(
        table.Add(Remote<&Recorder::CmdNothing>(static_cast<RemoteId>(0x7F02), "CmdNothing", RemoteKind::Command)));
}

}  // namespace
}  // namespace dm
