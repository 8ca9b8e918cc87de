/*
 * Runs ParseHostPort over a table of texts and default ports, each with the host and port to
 * expect or nullopt where the text must be refused.
 */
#include <gtest/gtest.h>

#include "engine/net/host_port.h"

namespace dm::net {
namespace {

TEST(HostPort, ParsesHostAndPort) {
    struct Case {
        const char* text;
        uint16_t defaultPort;
        std::optional<std::pair<std::string, uint16_t>> expected;
    };
    // The default port only stands in when there is no colon: "localhost:" is refused even with
    // 7777 as default. A default of 0 supplies no port, and written ports must lie in 1 ... 65535,
    // so both 0 and 65536 fail.
    const Case cases[] = {
        {"127.0.0.1:7777", 0, {{"127.0.0.1", 7777}}},
        {"play.example.org:1", 0, {{"play.example.org", 1}}},
        {"localhost:65535", 0, {{"localhost", 65535}}},
        {"localhost", 7777, {{"localhost", 7777}}},
        {"localhost", 0, std::nullopt},
        {"localhost:0", 0, std::nullopt},
        {"localhost:65536", 0, std::nullopt},
        {"localhost:", 7777, std::nullopt},
        {"localhost:77a", 0, std::nullopt},
        {"localhost:-1", 0, std::nullopt},
        {":7777", 0, std::nullopt},
        {"", 7777, std::nullopt},
        {"a:b:7777", 0, std::nullopt},
        {"my host:7777", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = ParseHostPort(c.text, c.defaultPort);
        // ASSERT, because the lines below dereference expected whenever parsed holds a value. A
        // mismatch therefore also ends the table early.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->host, c.expected->first) << c.text;
            EXPECT_EQ(parsed->port, c.expected->second) << c.text;
        }
    }
}

}  // namespace
}  // namespace dm::net
