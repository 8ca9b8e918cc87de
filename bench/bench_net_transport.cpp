// The cost of our message layer over the transport it runs on: the same reliable payloads sent over one
// loopback connection, once through raw ENet and once as messages through NetClient and NetServer
// (encoding, the id header, dispatch through the registry and decoding into a struct included).
// Target: the message layer costs at most 1.5 times raw ENet for each payload size.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <cstdlib>
#include <vector>

#include "bench_support.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"

namespace {

using namespace dm::net;

// Messages in flight per iteration: enough that ENet packs several into a datagram, as a frame's
// replication does.
int Batch() { return dm::bench::Smoke() ? 8 : 64; }

struct PayloadMsg {
    static constexpr MessageId kId = kFirstGameMessageId;
    static constexpr const char* kName = "PayloadMsg";
    std::vector<uint8_t> bytes;

    void Write(NetWriter& w) const { w.WriteBytes(bytes); }
    void Read(NetReader& r) { bytes = r.ReadBytes(); }
};

void Abort(const char* why) {
    std::fprintf(stderr, "bench_net_transport: %s\n", why);
    std::abort();
}

// Raw ENet: a server host and a client host on 127.0.0.1, serviced in turn on this thread.
// Target: none of its own; it is the baseline the message layer is held to.
void BM_RawEnet(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    const int batch = Batch();
    if (enet_initialize() != 0) Abort("enet_initialize failed");
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* server = enet_host_create(&address, 4, 1, 0, 0);
    ENetHost* client = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!server || !client) Abort("cannot create ENet hosts");
    ENetPeer* peer = enet_host_connect(client, &server->address, 1, 0);
    bool connected = false;
    while (!connected) {
        ENetEvent event;
        while (enet_host_service(server, &event, 0) > 0) {
        }
        while (enet_host_service(client, &event, 1) > 0)
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
    }
    std::vector<uint8_t> payload(size, 0x5A);
    uint64_t checksum = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            enet_peer_send(peer, 0, enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
        int received = 0;
        while (received < batch) {
            ENetEvent event;
            while (enet_host_service(client, &event, 0) > 0) {
            }
            while (enet_host_service(server, &event, 0) > 0) {
                if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
                // Touch the data as a handler would.
                checksum += event.packet->data[event.packet->dataLength - 1];
                enet_packet_destroy(event.packet);
                ++received;
            }
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * batch);
    state.SetBytesProcessed(state.iterations() * batch * static_cast<int64_t>(size));
    state.counters["wire_bytes_per_msg"] =
        static_cast<double>(server->totalReceivedData) / static_cast<double>(state.iterations() * batch);
    enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(client);
    enet_host_destroy(server);
    enet_deinitialize();
}

// The same payload as a message. Target: at most 1.5 x BM_RawEnet at the same size.
void BM_MessageLayer(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    const int batch = Batch();
    dm::log::SetLevel(spdlog::level::warn);
    dm::MonotonicClock clock;
    NetServer server;
    ServerOptions options;
    options.bindAddress = "127.0.0.1";
    if (!server.Start(options)) Abort("cannot start the server");
    int received = 0;
    uint64_t checksum = 0;
    server.Messages().On<PayloadMsg>(
        [&](Connection&, const PayloadMsg& m) {
            checksum += m.bytes.back();
            ++received;
        },
        NeedsLogin::No);
    NetClient client(clock);
    if (!client.Connect("127.0.0.1", server.Port())) Abort("cannot connect");
    while (!client.IsConnected()) {
        server.Poll();
        client.Poll();
        if (client.State() == ClientState::Disconnected) Abort("connect failed");
    }
    PayloadMsg message{std::vector<uint8_t>(size, 0x5A)};
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) client.Send(message);
        received = 0;
        while (received < batch) {
            client.Poll();
            server.Poll();
        }
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(state.iterations() * batch);
    state.SetBytesProcessed(state.iterations() * batch * static_cast<int64_t>(size));
    state.counters["wire_bytes_per_msg"] =
        static_cast<double>(server.WireBytesReceived()) / static_cast<double>(server.Traffic().messagesReceived);
    client.Disconnect();
    while (client.State() != ClientState::Disconnected) {
        client.Poll();
        server.Poll();
    }
    server.Stop();
    dm::log::SetLevel(spdlog::level::info);
}

}  // namespace

BENCHMARK(BM_RawEnet)->Arg(32)->Arg(256)->Arg(1024)->UseRealTime();
BENCHMARK(BM_MessageLayer)->Arg(32)->Arg(256)->Arg(1024)->UseRealTime();

BENCHMARK_MAIN();
