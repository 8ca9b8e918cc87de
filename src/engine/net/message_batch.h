#pragma once
// Several small messages in one transport packet. Every ENet packet costs the sender bookkeeping for as
// long as it is unacknowledged (ENet looks at each in-flight packet whenever it sends), so the messages
// queued for one peer travel together, in whole datagrams' worth (the sender's EnetConnection decides
// how many), instead of one packet each:
//     id kMessageBatchId (2 bytes, little-endian), then for each message: packed uint32 length, the
//     message (its own id first) as it would travel alone.
// A packet with any other id is one message, as before. A batch holds no batch.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/net/message.h"

namespace dm::net {

constexpr MessageId kMessageBatchId = 0x0003;

// Appends `message` to `batch`, starting the batch (its id) when `batch` is empty.
void AppendToBatch(std::vector<uint8_t>& batch, std::span<const uint8_t> message);

// The same into memory of the exact size (a transport packet): the batch's id (kMessageHeaderSize bytes)
// and one message's entry (BatchEntrySize bytes). Each returns where the next write goes.
uint8_t* WriteBatchId(uint8_t* out);
uint8_t* WriteBatchEntry(uint8_t* out, std::span<const uint8_t> message);

// What AppendToBatch adds for a message of `size` bytes, the batch's own id not counted.
size_t BatchEntrySize(size_t size);

bool IsBatch(std::span<const uint8_t> packet);

// Calls `each` for every message in `batch` in order while it returns true. False when the batch is
// malformed (a length that is 0, runs past the end or does not decode, a batch inside it); the messages
// before the bad entry were given to `each` already.
bool ForEachInBatch(std::span<const uint8_t> batch, const std::function<bool(std::span<const uint8_t>)>& each);

}  // namespace dm::net
