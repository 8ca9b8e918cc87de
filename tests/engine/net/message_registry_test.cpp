// Dispatch is the one gate for incoming packets: what it runs, what it drops, and what closes the sender.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/net/local_connection.h"
#include "engine/net/message_registry.h"
#include "test_messages.h"

namespace dm::net {
namespace {

using test::Encode;
using test::HelloMsg;
using test::PartyMsg;
using test::SecretMsg;
using Bytes = std::vector<uint8_t>;

// Each handler appends to a vector of the fixture, so a test sees whether a handler ran by looking
// at what was stored.
class DispatchTest : public testing::Test {
protected:
    DispatchTest() {
        registry.On<HelloMsg>([this](Connection&, const HelloMsg& m) { hellos.push_back(m); }, NeedsLogin::No);
        // The one handler here that needs a login; the other two run on a fresh connection.
        registry.On<SecretMsg>([this](Connection&, const SecretMsg& m) { secrets.push_back(m.gold); }, NeedsLogin::Yes);
        registry.On<PartyMsg>([this](Connection&, const PartyMsg& m) { parties.push_back(m); }, NeedsLogin::No);
    }

    // Encodes to 10 bytes: id in 0-1, count in 2, six bytes of text from 3 (the É takes two),
    // level in 9. The refused cases below edit these positions by index, so a change to the name
    // or the field order must be matched there.
    Bytes Hello() { return Encode(HelloMsg{"Éomer", -3}); }

    MessageRegistry registry;
    LocalConnection::Pair link = LocalConnection::CreatePair(7, 8);
    // Refers to the end that link owns, so link has to be declared first.
    Connection& from = *link.second;
    std::vector<HelloMsg> hellos;
    std::vector<int64_t> secrets;
    std::vector<PartyMsg> parties;
    log::LogCapture logs;
};

TEST_F(DispatchTest, RunsTheHandlerWithTheDecodedMessage) {
    PartyMsg party{42, std::vector<std::string>{"Ana", "Bo"}, true};
    EXPECT_EQ(registry.Dispatch(from, Hello()), DispatchResult::Handled);
    EXPECT_EQ(registry.Dispatch(from, Encode(party)), DispatchResult::Handled);
    ASSERT_EQ(hellos.size(), 1u);
    EXPECT_EQ(hellos[0].name, "Éomer");
    EXPECT_EQ(hellos[0].level, -3);
    ASSERT_EQ(parties.size(), 1u);
    EXPECT_EQ(parties[0].partyId, 42);
    EXPECT_EQ(parties[0].members, party.members);
    EXPECT_TRUE(parties[0].shareExperience);
    EXPECT_EQ(logs.Count(spdlog::level::warn), 0u);
}

struct RefusedCase {
    const char* name;
    // Takes the valid Hello packet by value, so a case can damage its copy without touching the
    // next one. Cases that build their own bytes ignore it.
    Bytes (*packet)(Bytes hello);
    DispatchResult result;
    const char* logFragment;
};

// Each row breaks one thing and names the verdict and a part of the log line. "Last byte cut"
// removes the level and leaves the name intact, so the read fails on the last field.
const RefusedCase kRefused[] = {
    {"empty packet", [](Bytes) { return Bytes{}; }, DispatchResult::NoHeader, "has no message id"},
    {"half an id", [](Bytes) { return Bytes{0x00}; }, DispatchResult::NoHeader, "has no message id"},
    {"unknown id",
     [](Bytes) {
         // 0x7777 is 30583; with two equal bytes the case does not depend on byte order.
         return Bytes{0x77, 0x77, 0x00};
     },
     DispatchResult::UnknownId, "unknown message id 30583"},
    {"id 0",
     [](Bytes) {
         return Bytes{0x00, 0x00};
     },
     DispatchResult::UnknownId, "unknown message id 0"},
    {"last byte cut", [](Bytes h) { return Bytes(h.begin(), h.end() - 1); }, DispatchResult::Malformed,
     "malformed HelloMsg (id 256): truncated"},
    {"payload missing", [](Bytes h) { return Bytes(h.begin(), h.begin() + 2); }, DispatchResult::Malformed,
     "malformed HelloMsg"},
    {"string not UTF-8",
     [](Bytes h) {
         // Byte 4 is the second half of the É, so its lead byte is left without a continuation.
         h[4] = 0xFF;
         return h;
     },
     DispatchResult::Malformed, "not UTF-8"},
    {"name longer than the packet",
     [](Bytes h) {
         // 0x7E is a packed count of 63, while only 7 bytes follow it.
         h[2] = 0x7E;
         return h;
     },
     DispatchResult::Malformed, "count larger than the payload at byte 2"},
    {"a byte too many",
     [](Bytes h) {
         // Every field decodes here; the leftover byte alone refuses the packet, before the
         // handler gets the message.
         h.push_back(0);
         return h;
     },
     DispatchResult::TrailingBytes, "HelloMsg (id 256) has 1 bytes after its last field"},
    {"bool of 2",
     [](Bytes) {
         Bytes p = Encode(PartyMsg{1, std::nullopt, true});
         // The bool is the last field of PartyMsg, so the last byte is the one to spoil.
         p.back() = 2;
         return p;
     },
     DispatchResult::Malformed, "malformed PartyMsg (id 258): bool other than 0 or 1"},
    {"over the size limit",
     [](Bytes h) {
         // The padding would also count as trailing bytes, so TooLarge shows that the size is
         // judged first.
         h.resize(kMaxMessageSize + 1);
         return h;
     },
     DispatchResult::TooLarge, "message of 65537 bytes is over the 65536 byte limit"},
};

TEST_F(DispatchTest, RefusesMalformedPacketsWithOneLineAndClosesTheSender) {
    for (const auto& c : kRefused) {
        // A fresh pair for each case, because a closed connection stays closed.
        auto pair = LocalConnection::CreatePair(1, 2);
        logs.Clear();
        // Deliver takes the path of a received packet; the direct Dispatch after it is there for
        // its return value. The second call still judges the packet although the connection may be
        // closed by then.
        pair.second->Deliver(registry, c.packet(Hello()));
        EXPECT_EQ(registry.Dispatch(*pair.second, c.packet(Hello())), c.result) << c.name;
        EXPECT_EQ(logs.Count(spdlog::level::warn), 2u) << c.name;  // one per call above
        EXPECT_TRUE(logs.Contains(c.logFragment))
            << c.name << ": " << testing::PrintToString(logs.Texts(spdlog::level::warn));
        EXPECT_EQ(pair.second->ClosedWith(), DisconnectReason::Malformed) << c.name;
        EXPECT_TRUE(pair.first->IsOpen()) << c.name;
    }
    EXPECT_TRUE(hellos.empty());
    EXPECT_TRUE(parties.empty());
}

TEST_F(DispatchTest, ASizeOfExactlyTheLimitIsAccepted) {
    // Leaves 65530 characters. Their packed count is 131060, which is above 16383 and so needs
    // three bytes.
    HelloMsg big{std::string(kMaxMessageSize - 2 - 3 - 1, 'x'), 0};  // id, 3-byte count, level
    Bytes packet = Encode(big);
    // Stops here if the size sum above no longer fits the encoding, since the test would then miss
    // the limit.
    ASSERT_EQ(packet.size(), kMaxMessageSize);
    EXPECT_EQ(registry.Dispatch(from, packet), DispatchResult::Handled);
}

TEST_F(DispatchTest, LoginRequiredMessagesAreDroppedUntilLoggedIn) {
    Bytes secret = Encode(SecretMsg{1000});
    from.Deliver(registry, secret);
    EXPECT_TRUE(secrets.empty());
    EXPECT_TRUE(from.IsOpen()) << "a login drop is not malformed data";
    EXPECT_EQ(logs.Count(spdlog::level::warn), 1u);
    EXPECT_TRUE(logs.Contains("SecretMsg needs a logged-in connection; dropped"));

    from.SetAuthenticated(true);
    from.Deliver(registry, secret);
    EXPECT_EQ(secrets, std::vector<int64_t>{1000});
    // Still the one warning from the first delivery: the accepted packet logs nothing.
    EXPECT_EQ(logs.Count(spdlog::level::warn), 1u);
}

TEST_F(DispatchTest, NothingReachesAHandlerAfterTheConnectionClosed) {
    from.Disconnect(DisconnectReason::Closed);
    from.Deliver(registry, Hello());
    EXPECT_TRUE(hellos.empty());
    EXPECT_EQ(from.ClosedWith(), DisconnectReason::Closed);
    // The packet is counted as received even though no handler sees it.
    EXPECT_EQ(from.Traffic().messagesReceived, 1u);
}

// Shares its id with HelloMsg but is another type, to provoke the clash in On.
struct Impostor {
    static constexpr MessageId kId = HelloMsg::kId;
    static constexpr const char* kName = "Impostor";
    void Write(NetWriter&) const {}
    void Read(NetReader&) {}
};
struct ZeroId {
    static constexpr MessageId kId = 0;
    static constexpr const char* kName = "ZeroId";
    void Write(NetWriter&) const {}
    void Read(NetReader&) {}
};

TEST(MessageRegistry, RefusesTwoMessagesUnderOneId) {
    MessageRegistry registry;
    registry.On<HelloMsg>([](Connection&, const HelloMsg&) {}, NeedsLogin::No);
    EXPECT_THROW(registry.On<Impostor>([](Connection&, const Impostor&) {}, NeedsLogin::No), std::logic_error);
    EXPECT_THROW(registry.On<ZeroId>([](Connection&, const ZeroId&) {}, NeedsLogin::No), std::logic_error);
    // The refused registration has left the first one in place.
    EXPECT_STREQ(registry.NameOf(HelloMsg::kId), "HelloMsg");
    EXPECT_EQ(registry.NameOf(0x0999), nullptr);
}

TEST(DisconnectReasons, DescribeTheGamesOwnCodesToo) {
    EXPECT_STREQ(Describe(DisconnectReason::Malformed), "malformed data");
    EXPECT_STREQ(Describe(static_cast<DisconnectReason>(kFirstGameReason + 3)), "closed by the game");
    // 50 is neither a described code nor in the range of the game's own reasons.
    EXPECT_STREQ(Describe(static_cast<DisconnectReason>(50)), "unknown reason");
}

}  // namespace
}  // namespace dm::net
