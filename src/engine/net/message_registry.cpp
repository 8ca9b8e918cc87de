/*
 * Checks an incoming packet and turns it into one handler call, or into a result that says why it
 * was refused. Handlers are stored by id through Add, and Dispatch looks them up for each packet.
 * Its checks run from cheap to costly, so the payload is decoded only once size, id, budget and
 * login have passed. Dispatch does not disconnect on a bad packet itself: its log lines say
 * "closing", but the caller acts on the result, with ClosesConnection telling which ones call for
 * it.
 */
#include "engine/net/message_registry.h"

#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace dm::net {

const char* Describe(DispatchResult result) {
    switch (result) {
        case DispatchResult::Handled:
            return "handled";
        case DispatchResult::NotLoggedIn:
            return "not logged in";
        case DispatchResult::OverBudget:
            return "over budget";
        case DispatchResult::TooLarge:
            return "too large";
        case DispatchResult::NoHeader:
            return "no message id";
        case DispatchResult::UnknownId:
            return "unknown message id";
        case DispatchResult::Malformed:
            return "malformed";
        case DispatchResult::TrailingBytes:
            return "trailing bytes";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new result lacks its text.
    return "unknown result";
}

// Only the pointer `name` is kept, so the text must live as long as the registry.
void MessageRegistry::Add(MessageId id, const char* name, NeedsLogin needsLogin, Runner run) {
    if (id == kNoMessage) throw std::logic_error(std::string("message id 0 is reserved: ") + name);
    // try_emplace leaves an existing entry untouched, so on a duplicate `it` still holds the first
    // name for the error text.
    auto [it, inserted] = entries_.try_emplace(id, Entry{name, needsLogin, std::move(run)});
    if (!inserted)
        throw std::logic_error("message id " + std::to_string(id) + " registered twice: " + it->second.name + " and " +
                               name);
}

Budget MessageRegistry::BudgetOf(MessageId id) const {
    auto it = budgets_.find(id);
    return it == budgets_.end() ? Budget{} : it->second;
}

const char* MessageRegistry::NameOf(MessageId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.name;
}

DispatchResult MessageRegistry::Dispatch(Connection& from, std::span<const uint8_t> packet) const {
    // A packet of exactly 65536 bytes passes; 65537 is refused.
    if (packet.size() > kMaxMessageSize) {
        log::Warning("net: connection {} ({}): message of {} bytes is over the {} byte limit; closing", from.Id(),
                     from.Address(), packet.size(), kMaxMessageSize);
        return DispatchResult::TooLarge;
    }
    if (packet.size() < kMessageHeaderSize) {
        log::Warning("net: connection {} ({}): packet of {} bytes has no message id; closing", from.Id(),
                     from.Address(), packet.size());
        return DispatchResult::NoHeader;
    }
    NetReader reader(packet);
    // Moves the reader past the id, so the runner starts at the first field. Bytes 00 01 give id
    // 0x0100.
    MessageId id = reader.ReadFixedUInt16();
    auto it = entries_.find(id);
    if (it == entries_.end()) {
        log::Warning("net: connection {} ({}): unknown message id {}; closing", from.Id(), from.Address(), id);
        return DispatchResult::UnknownId;
    }
    const Entry& entry = it->second;
    // Before anything else is done with it: what is over budget costs a look-up and a counter.
    if (!from.Admit(id, entry.name, BudgetOf(id))) return DispatchResult::OverBudget;
    // Comes after Admit, so messages sent before login go through the budget too.
    if (entry.needsLogin == NeedsLogin::Yes && !from.IsAuthenticated()) {
        if (from.MayWarn())
            log::Warning("net: connection {} ({}): {} needs a logged-in connection; dropped", from.Id(),
                         from.Address(), entry.name);
        return DispatchResult::NotLoggedIn;
    }
    // False covers two refusals, and in both the handler has not run. The reader's state tells
    // them apart: a failed read is Malformed, while fields that end at byte 8 of a 10-byte packet
    // leave 2 bytes and give TrailingBytes.
    if (entry.run(from, reader)) return DispatchResult::Handled;
    if (!reader.Ok()) {
        log::Warning("net: connection {} ({}): malformed {} (id {}): {} at byte {}; closing", from.Id(), from.Address(),
                     entry.name, id, reader.ErrorText(), reader.ErrorOffset());
        return DispatchResult::Malformed;
    }
    log::Warning("net: connection {} ({}): {} (id {}) has {} bytes after its last field; closing", from.Id(),
                 from.Address(), entry.name, id, reader.Remaining());
    return DispatchResult::TrailingBytes;
}

}  // namespace dm::net
