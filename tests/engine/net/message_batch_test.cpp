/*
 * Packs encoded messages into one packet with AppendToBatch and takes them apart again with
 * ForEachInBatch, checking the exact bytes on the way. The first append to an empty buffer also
 * writes the batch id; later ones add just a length and a message. The tests share Split, which
 * gathers what the callback receives and reports whether the whole walk succeeded.
 */
#include "engine/net/message_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_messages.h"

namespace dm::net {
namespace {

// Copies every message, since a span only points into the batch.
std::vector<std::vector<uint8_t>> Split(const std::vector<uint8_t>& batch, bool* ok = nullptr) {
    std::vector<std::vector<uint8_t>> messages;
    const bool parsed = ForEachInBatch(batch, [&](std::span<const uint8_t> m) {
        messages.emplace_back(m.begin(), m.end());
        return true;
    });
    if (ok) *ok = parsed;
    return messages;
}

TEST(MessageBatch, KeepsEveryMessageWhole) {
    const std::vector<std::vector<uint8_t>> messages = {
        test::Encode(test::HelloMsg{"a", 1}),
        test::Encode(test::HelloMsg{std::string(200, 'b'), 2}),  // a length of two bytes
        test::Encode(test::SecretMsg{3}),
    };
    std::vector<uint8_t> batch;
    // The header is counted once, however many messages follow.
    size_t expected = kMessageHeaderSize;
    for (const auto& m : messages) {
        AppendToBatch(batch, m);
        expected += BatchEntrySize(m.size());
    }
    EXPECT_EQ(batch.size(), expected);
    EXPECT_TRUE(IsBatch(batch));
    EXPECT_FALSE(IsBatch(messages[0]));
    bool ok = false;
    EXPECT_EQ(Split(batch, &ok), messages);
    EXPECT_TRUE(ok);
    // The documented bytes: the batch id, then length and message for each.
    const std::vector<uint8_t> one = {0x03, 0x00, 0x03, 0x01, 0x01, 0x2A};
    std::vector<uint8_t> built;
    AppendToBatch(built, std::vector<uint8_t>{0x01, 0x01, 0x2A});
    EXPECT_EQ(built, one);
}

TEST(MessageBatch, RefusesWhatDoesNotSplit) {
    const std::vector<uint8_t> good = test::Encode(test::SecretMsg{5});
    struct Case {
        const char* name;
        std::vector<uint8_t> tail;
        // Entries are handed over as the walk goes, so the good first one has already arrived when
        // the second fails.
        size_t before;  // messages handed over before the bad entry
    };
    std::vector<uint8_t> inner;
    AppendToBatch(inner, good);
    // The cast to one byte is a valid length only while inner stays below 128 bytes.
    std::vector<uint8_t> nestedEntry = {static_cast<uint8_t>(inner.size())};
    nestedEntry.insert(nestedEntry.end(), inner.begin(), inner.end());
    const std::vector<Case> cases = {
        {"a length of 0", {0x00}, 1},
        {"a length past the end", {0x04, 0x01, 0x02}, 1},
        {"a length cut short", {0x81}, 1},
        {"a length with a needless byte", {0x82, 0x00, 0x01, 0x02}, 1},
        {"a batch inside", nestedEntry, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> batch;
        AppendToBatch(batch, good);
        batch.insert(batch.end(), c.tail.begin(), c.tail.end());
        // Starts as true, so the check below passes only if Split stored a failure.
        bool ok = true;
        EXPECT_EQ(Split(batch, &ok).size(), c.before);
        EXPECT_FALSE(ok);
    }
    bool ok = true;
    Split(test::Encode(test::SecretMsg{1}), &ok);
    EXPECT_FALSE(ok) << "a packet that is no batch";
}

TEST(MessageBatch, StopsWhenTheReceiverSaysSo) {
    std::vector<uint8_t> batch;
    for (int i = 0; i < 3; ++i) AppendToBatch(batch, test::Encode(test::SecretMsg{i}));
    int seen = 0;
    // The second call returns false, which skips the third message but still counts as a
    // successful parse.
    EXPECT_TRUE(ForEachInBatch(batch, [&](std::span<const uint8_t>) { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace dm::net
