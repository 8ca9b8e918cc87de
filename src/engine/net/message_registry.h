#pragma once
// Maps message ids to handlers on one side (server or client) and is the one place where incoming packets
// are checked: size, id, budget, login, decoding, trailing bytes. Each refusal logs one line (the drops for
// a missing login only a few per interval and connection; those over budget none).
#include <functional>
#include <span>
#include <unordered_map>

#include "engine/net/connection.h"
#include "engine/net/message.h"

namespace dm::net {

enum class NeedsLogin : bool { No, Yes };

enum class DispatchResult : uint8_t {
    Handled,
    NotLoggedIn,    // dropped; the connection stays open
    OverBudget,     // dropped unread: the connection sent more of it than it may (or it was closed for that)
    TooLarge,       // over kMaxMessageSize
    NoHeader,       // shorter than a message id
    UnknownId,      // no handler registered for the id
    Malformed,      // the payload did not decode
    TrailingBytes,  // bytes left after the message's last field
};
const char* Describe(DispatchResult result);
// Everything but a handled message and a drop (no login, over budget) means the peer speaks something
// else: close it. (A connection that keeps going over its budget is closed by its guard.)
inline bool ClosesConnection(DispatchResult r) {
    return r != DispatchResult::Handled && r != DispatchResult::NotLoggedIn && r != DispatchResult::OverBudget;
}

class MessageRegistry {
public:
    template <NetMessage M>
    using Handler = std::function<void(Connection&, const M&)>;

    // One handler per id; registering an id twice is a bug (two messages sharing an id) and throws
    // std::logic_error.
    template <NetMessage M>
    void On(Handler<M> handler, NeedsLogin needsLogin) {
        Add(M::kId, M::kName, needsLogin, [h = std::move(handler)](Connection& c, NetReader& r) {
            M message{};
            message.Read(r);
            if (!r.Ok() || !r.AtEnd()) return false;
            h(c, message);
            return true;
        });
    }

    bool Has(MessageId id) const { return entries_.count(id) != 0; }

    // How much of message `id` one connection may send (Connection::Admit, on connections that have a
    // guard); set before or after its handler. Unset: only the connection's budget for all messages.
    void SetBudget(MessageId id, Budget budget) { budgets_[id] = budget; }
    Budget BudgetOf(MessageId id) const;
    // The registered name, or nullptr.
    const char* NameOf(MessageId id) const;

    // Checks and runs one packet (id + payload) from `from`; logs one line for anything but Handled.
    DispatchResult Dispatch(Connection& from, std::span<const uint8_t> packet) const;

private:
    // Decodes the payload and runs the handler; false when the payload was refused (nothing ran).
    using Runner = std::function<bool(Connection&, NetReader&)>;
    struct Entry {
        const char* name;
        NeedsLogin needsLogin;
        Runner run;
    };
    void Add(MessageId id, const char* name, NeedsLogin needsLogin, Runner run);

    std::unordered_map<MessageId, Entry> entries_;
    std::unordered_map<MessageId, Budget> budgets_;
};

}  // namespace dm::net
