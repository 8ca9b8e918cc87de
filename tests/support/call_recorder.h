#pragma once
// Remembers every broadcast and target call the world hands to the network, by its method, in order,
// with the first argument when it is a position.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "world/game_world.h"

namespace dm::test {

class CallRecorder : public RemoteCalls {
public:
    struct Seen {
        const void* key;
        CallKind kind;
        Entity* on;
        Vector3 position;  // the argument of a call that takes one position, else zero

        template <auto Call>
        bool Is() const { return key == &kRemoteMethodKey<Call>; }
    };

    void Send(Entity& on, CallKind kind, const RemoteCall& call) override {
        Vector3 p;
        if (call.argsType && *call.argsType == typeid(std::tuple<Vector3>))
            p = std::get<0>(*static_cast<const std::tuple<Vector3>*>(call.args));
        if (onSend) onSend(on, call);
        seen.push_back({call.key, kind, &on, p});
    }
    bool RunsOnLocalClient(const Entity&, CallKind) const override { return runsOnLocalClient; }

    template <auto Call>
    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.Is<Call>(); }));
    }

    std::vector<Seen> seen;
    std::function<void(Entity&, const RemoteCall&)> onSend;  // runs before the call is noted
    bool runsOnLocalClient = true;
};

}  // namespace dm::test
