// libFuzzer target over message batches: arbitrary bytes split as a batch. Beyond "no crash, no sanitizer
// report" it checks that every message handed over lies inside the packet and is not empty, and that a
// batch that split cleanly is rebuilt byte for byte from its messages (every length has one encoding).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/net/message_batch.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_message_batch: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dm::net;
    const std::span<const uint8_t> packet(data, size);
    std::vector<uint8_t> rebuilt;
    const bool ok = ForEachInBatch(packet, [&](std::span<const uint8_t> message) {
        Check(!message.empty(), "an empty message");
        Check(message.data() >= data && message.data() + message.size() <= data + size, "a message outside the packet");
        Check(!IsBatch(message), "a batch inside a batch");
        AppendToBatch(rebuilt, message);
        return true;
    });
    if (ok && size > kMessageHeaderSize) {
        Check(rebuilt.size() == size && std::equal(rebuilt.begin(), rebuilt.end(), data), "not rebuilt exactly");
    }
    if (ok) Check(IsBatch(packet), "a packet that is no batch split");
    return 0;
}
