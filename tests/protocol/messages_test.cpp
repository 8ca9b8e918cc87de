// The login and lobby messages and the networked-object messages: each written and read back whole, the
// add-player request's character index, and one registry holding every id.
#include <gtest/gtest.h>

#include "engine/net/replication_messages.h"
#include "engine/net/time_sync.h"
#include "protocol/add_player.h"
#include "protocol/lobby_messages.h"

namespace dm {
namespace {

using net::NetReader;
using net::NetWriter;

// Encodes the message, checks the id at the front and decodes the rest into a default-built M. The
// checks are EXPECTs, so a failure is reported under M::kName and the caller's field comparisons
// still run on whatever was read. The caller owns the writer, so the encoded bytes outlive the
// call and can be measured afterwards.
template <net::NetMessage M>
M RoundTrip(const M& message, NetWriter& bytes) {
    // One writer serves several calls; without this the reader would start at the previous
    // message's id.
    bytes.Clear();
    net::EncodeMessage(message, bytes);
    NetReader r(bytes.Bytes());
    // The id must be consumed first, since Read begins at the body.
    EXPECT_EQ(r.ReadFixedUInt16(), M::kId) << M::kName;
    M back{};
    back.Read(r);
    EXPECT_TRUE(r.Ok()) << M::kName;
    // Ok catches a Read that fails on the bytes; AtEnd catches one that stops early and leaves
    // written bytes unread.
    EXPECT_TRUE(r.AtEnd()) << M::kName;
    return back;
}

TEST(LobbyMessages, RoundTrip) {
    NetWriter w;
    // Forty characters is the length of the hash HashPassword yields, which is what travels in
    // this field.
    LoginMsg login = RoundTrip(LoginMsg{"ana", std::string(40, 'f'), "1.2.0"}, w);
    EXPECT_EQ(login.account, "ana");
    EXPECT_EQ(login.password, std::string(40, 'f'));
    EXPECT_EQ(login.version, "1.2.0");
    RoundTrip(LoginSuccessMsg{}, w);
    EXPECT_EQ(w.Size(), 2u);  // the id alone
    ErrorMsg error = RoundTrip(ErrorMsg{"wrong password", true}, w);
    EXPECT_EQ(error.text, "wrong password");
    EXPECT_TRUE(error.causesDisconnect);
    // One character with an equipment slot and one with none, so a filled and an empty nested list
    // both pass through.
    CharactersAvailableMsg list{
        {{"Ana", "Warrior", {ItemSlot(Item{}, 1, 2, 1, std::vector<int32_t>{})}}, {"Bo", "Mage", {}}}};
    EXPECT_EQ(RoundTrip(list, w).characters, list.characters);
    CharacterCreateMsg create = RoundTrip(CharacterCreateMsg{"Cy", 2}, w);
    EXPECT_EQ(create.name, "Cy");
    EXPECT_EQ(create.classIndex, 2);
    EXPECT_EQ(RoundTrip(CharacterDeleteMsg{3}, w).index, 3);
}

TEST(ObjectMessages, RoundTrip) {
    NetWriter w;
    const std::vector<uint8_t> state{1, 2, 3};
    net::SpawnMsg spawn =
        RoundTrip(net::SpawnMsg{300, "Warrior", "Ana", {1, 2, -1}, Quaternion::Euler(0, 90, 0), true, state}, w);
    EXPECT_EQ(spawn.netId, 300u);
    EXPECT_EQ(spawn.templateName, "Warrior");
    EXPECT_EQ(spawn.name, "Ana");
    EXPECT_EQ(spawn.position, (Vector3{1, 2, -1}));
    EXPECT_TRUE(spawn.owned);
    EXPECT_EQ(std::vector<uint8_t>(spawn.state.begin(), spawn.state.end()), state);

    EXPECT_EQ(RoundTrip(net::DestroyMsg{7}, w).netId, 7u);

    // An empty delta must come back as an entry of length zero; only a count of -1 is refused, as
    // the next test shows.
    const std::vector<uint8_t> a{0x00, 0x10, 0xA0, 0x01, 0x10}, b{};
    net::ObjectDeltasMsg deltas = RoundTrip(net::ObjectDeltasMsg{{{5, a}, {6, b}}}, w);
    ASSERT_EQ(deltas.entries.size(), 2u);
    EXPECT_EQ(deltas.entries[0].netId, 5u);
    EXPECT_EQ(std::vector<uint8_t>(deltas.entries[0].delta.begin(), deltas.entries[0].delta.end()), a);
    EXPECT_TRUE(deltas.entries[1].delta.empty());

    const std::vector<uint8_t> args{0x06};
    net::CommandMsg command = RoundTrip(net::CommandMsg{9, 27, args}, w);
    EXPECT_EQ(command.netId, 9u);
    EXPECT_EQ(command.commandId, 27);
    EXPECT_EQ(command.args.size(), 1u);
    net::CallMsg call = RoundTrip(net::CallMsg{9, 74, args}, w);
    EXPECT_EQ(call.callId, 74);

    // The extra bytes are optional: absent must stay absent, and index 2 must return as 2, 0, 0,
    // 0.
    EXPECT_FALSE(RoundTrip(net::AddPlayerMsg{}, w).extra.has_value());
    EXPECT_EQ(RoundTrip(net::AddPlayerMsg{CharacterIndexBytes(2)}, w).extra, CharacterIndexBytes(2));
}

// Encoding net id 0 goes through; the refusal comes from Read, which leaves its reader not Ok.
TEST(ObjectMessages, SpawnOfNoObjectAndDeltaOfNoneAreRefused) {
    NetWriter w;
    net::EncodeMessage(net::SpawnMsg{0, "Warrior", "", {}, {}, false, {}}, w);
    // Skips the two id bytes that RoundTrip takes with ReadFixedUInt16.
    NetReader spawn(std::span(w.Bytes()).subspan(2));
    net::SpawnMsg s;
    s.Read(spawn);
    EXPECT_FALSE(spawn.Ok());

    // Signed counts are zigzag coded (0 is 0x00, -1 is 0x01, 1 is 0x02), so the second byte means
    // -1. No entry count comes first: the body opens with the first entry's net id.
    const std::vector<uint8_t> noneDelta{0x05, 0x01};  // net id 5, byte count -1
    NetReader deltas(noneDelta);
    net::ObjectDeltasMsg d;
    d.Read(deltas);
    EXPECT_FALSE(deltas.Ok());
}

// -2 is 0xFFFFFFFE, so its lowest byte FE leads. The literal bytes pin the order, which a round
// trip alone would miss if both directions were reversed. Decoding gives no value unless there are
// exactly four bytes.
TEST(AddPlayerRequest, CharacterIndexIsFourLittleEndianBytes) {
    EXPECT_EQ(CharacterIndexBytes(1), (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(CharacterIndexBytes(-2), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(CharacterIndexFrom(CharacterIndexBytes(0x01020304)), 0x01020304);
    EXPECT_EQ(CharacterIndexFrom(CharacterIndexBytes(-2)), -2);
    EXPECT_FALSE(CharacterIndexFrom(std::nullopt));
    EXPECT_FALSE(CharacterIndexFrom(std::vector<uint8_t>{}));
    EXPECT_FALSE(CharacterIndexFrom(std::vector<uint8_t>{1, 0, 0}));
    EXPECT_FALSE(CharacterIndexFrom(std::vector<uint8_t>{1, 0, 0, 0, 0}));
}

TEST(MessageIds, EveryMessageHasAnIdOfItsOwn) {
    net::MessageRegistry registry;
    // The null pointer only lets the compiler deduce M and is never dereferenced; the handlers are
    // empty because no message is dispatched.
    auto add = [&registry]<typename M>(M*) { registry.On<M>([](net::Connection&, const M&) {}, net::NeedsLogin::No); };
    // A clash shows as an exception from On, so a new message is covered only once it is added to
    // this list.
    EXPECT_NO_THROW({
        add(static_cast<net::PingMsg*>(nullptr));
        add(static_cast<net::PongMsg*>(nullptr));
        add(static_cast<net::SpawnMsg*>(nullptr));
        add(static_cast<net::DestroyMsg*>(nullptr));
        add(static_cast<net::ObjectDeltasMsg*>(nullptr));
        add(static_cast<net::CommandMsg*>(nullptr));
        add(static_cast<net::CallMsg*>(nullptr));
        add(static_cast<net::AddPlayerMsg*>(nullptr));
        add(static_cast<LoginMsg*>(nullptr));
        add(static_cast<LoginSuccessMsg*>(nullptr));
        add(static_cast<ErrorMsg*>(nullptr));
        add(static_cast<CharactersAvailableMsg*>(nullptr));
        add(static_cast<CharacterCreateMsg*>(nullptr));
        add(static_cast<CharacterDeleteMsg*>(nullptr));
    });
    // The networking layer's own messages stay below the game's range, the lobby's inside it.
    for (net::MessageId id : {net::SpawnMsg::kId, net::DestroyMsg::kId, net::ObjectDeltasMsg::kId, net::CommandMsg::kId,
                              net::CallMsg::kId, net::AddPlayerMsg::kId})
        EXPECT_LT(id, net::kFirstGameMessageId);
    // The boundary id itself belongs to the game's range, hence GE here against LT above.
    for (net::MessageId id : {LoginMsg::kId, LoginSuccessMsg::kId, ErrorMsg::kId, CharactersAvailableMsg::kId,
                              CharacterCreateMsg::kId, CharacterDeleteMsg::kId})
        EXPECT_GE(id, net::kFirstGameMessageId);
}

}  // namespace
}  // namespace dm
