// After an outage the server finds its client again within a second: over real ENet on 127.0.0.1 a
// client falls silent (it neither polls nor acknowledges) while the server has a reliable message out.
// ENet doubles the wait before each resend; the server bounds those waits to the connects'
// longestResendWait, and without a bound (0) they grow past it.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/enet_connection.h"
#include "pump.h"
#include "test_messages.h"

namespace dm::net {
namespace {

using test::HelloMsg;
using test::PumpUntil;

// The longest wait, in milliseconds, of the reliable commands `peer` has sent and not had acknowledged.
enet_uint32 LongestResendWait(ENetPeer& peer) {
    enet_uint32 longest = 0;
    for (ENetListIterator it = enet_list_begin(&peer.sentReliableCommands); it != enet_list_end(&peer.sentReliableCommands);
         it = enet_list_next(it))
        longest = std::max(longest, reinterpret_cast<ENetOutgoingCommand*>(it)->roundTripTimeout);
    return longest;
}

TEST(ResendBoundTest, TheServersResendWaitsStayWithinTheBoundWhileAClientIsSilent) {
    struct Case {
        const char* name;
        double bound;
        bool withinASecond;
    } cases[] = {{"bounded to a second (the default)", PeerTimeouts{}.longestResendWait, true},
                 {"unbounded", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonotonicClock clock;
        NetServer server;
        std::vector<ConnectionId> ids;
        server.onConnected = [&](Connection& connection) { ids.push_back(connection.Id()); };
        ServerOptions options;
        options.bindAddress = "127.0.0.1";
        options.stopGraceSeconds = 0.1;
        options.connects.peerTimeouts.longestResendWait = c.bound;
        ASSERT_TRUE(server.Start(options));
        NetClient client(clock);
        bool connected = false;
        client.onConnected = [&](Connection&) { connected = true; };
        ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(PumpUntil({{&server}, {&client}}, [&] { return connected && ids.size() == 1; }));
        auto* end = static_cast<EnetConnection*>(server.Find(ids[0]));
        ASSERT_NE(end, nullptr);

        // The client is silent from here on; the server goes on with its frames for four seconds, long
        // enough for ENet's doubling to pass a second several times over.
        server.Send(ids[0], HelloMsg{std::string("are you there"), 1});
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        while (std::chrono::steady_clock::now() < until) {
            server.Poll();
            server.Flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_GT(enet_list_size(&end->Peer()->sentReliableCommands), 0u) << "nothing waits for its acknowledgement";
        const enet_uint32 longest = LongestResendWait(*end->Peer());
        if (c.withinASecond)
            EXPECT_LE(longest, 1000u);
        else
            EXPECT_GT(longest, 1000u);
        server.Stop();
    }
}

}  // namespace
}  // namespace dm::net
