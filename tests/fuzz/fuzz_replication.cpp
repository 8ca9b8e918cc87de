// libFuzzer target over a client's decoders of networked objects: spawns, destroys, deltas and calls, as
// they arrive from a server. The input is a script of packets, each a 2-byte little-endian length and that
// many bytes (message id included), handed in order to one client; each packet comes on a fresh
// connection, so that one which closes its link does not hide the rest.
//
// Beyond "no crash, no sanitizer report" it checks, for every copy left at the end, that its state
// written out and read into a fresh object of the same template gives the same bytes again: whatever the
// reader accepted, the writer can say.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "client/net/client_replication.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/net/net_client.h"
#include "engine/net/replication_messages.h"
#include "world/monster/monster.h"
#include "world/player/player.h"
#include "world/skills/skill_effect.h"

namespace {

using namespace dm;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_replication: %s\n", what);
        std::abort();
    }
}

// The server end of a link that goes nowhere.
class Sink final : public net::Connection {
public:
    Sink() : Connection(1) {}
    std::string Address() const override { return "fuzz"; }

protected:
    bool Transmit(std::span<const uint8_t>) override { return true; }
    void Close(net::DisconnectReason) override {}
};

template <typename T>
class Template final : public Prototype {
public:
    explicit Template(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    std::unique_ptr<WorldObject> Create() const override {
        auto object = std::make_unique<T>();
        if constexpr (std::is_same_v<T, Monster>) object->aggroRadius = 0;
        return object;
    }

private:
    std::string name_;
};

// One of each networked class, under the names the seed inputs use.
const Template<Player> kWarrior{"Warrior"};
const Template<Monster> kWolf{"Wolf"};
const Template<BuffSkillEffect> kGlow{"Glow"};
const Template<OneTimeTargetSkillEffect> kFlash{"Flash"};

const Prototype* FindTemplate(const std::string& name) {
    for (const Prototype* p : {static_cast<const Prototype*>(&kWarrior), static_cast<const Prototype*>(&kWolf),
                               static_cast<const Prototype*>(&kGlow), static_cast<const Prototype*>(&kFlash)})
        if (p->Name() == name) return p;
    return nullptr;
}

std::vector<uint8_t> InitialState(const WorldObject& o) {
    net::NetWriter w;
    FindNetClass(o)->layout->WriteInitial(o, w);
    return w.Take();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dm::log::SetLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ManualClock clock;
    Random random(1);
    World objects(clock, random, WorldSettings{.firstLocalId = kFirstClientLocalId});
    GameWorld world(objects, {false, true});
    net::NetClient client(clock);
    ClientReplication replication(client, world, FindTemplate);

    std::unordered_set<ObjectId> spawned;
    size_t pos = 0;
    while (pos + 2 <= size) {
        const size_t length = data[pos] | size_t{data[pos + 1]} << 8;
        pos += 2;
        const std::span<const uint8_t> packet(data + pos, std::min(length, size - pos));
        pos += packet.size();
        if (packet.size() >= 3 && (packet[0] | packet[1] << 8) == net::SpawnMsg::kId) {
            net::NetReader id(packet.subspan(2));
            spawned.insert(id.ReadNetId());
        }
        Sink server;
        server.Deliver(client.Messages(), packet);
        // What was held for the destroy pass comes back in: the world has no frame here, so it meets the
        // old copy still in place and is refused, which is a path too.
        replication.Update();
    }

    for (ObjectId id : spawned) {
        WorldObject* copy = replication.Find(id);
        if (!copy) continue;
        const Prototype* made = FindTemplate(copy->prototypeName());
        Check(made != nullptr, "a copy of a template the client does not have");
        std::unique_ptr<WorldObject> fresh = made->Create();
        const std::vector<uint8_t> state = InitialState(*copy);
        net::NetReader r(state);
        FindNetClass(*fresh)->layout->ReadInitial(*fresh, r);
        Check(r.Ok() && r.AtEnd(), "a copy's own state does not decode");
        Check(InitialState(*fresh) == state, "a copy's state reads back different");
    }
    objects.Clear();
    return 0;
}
