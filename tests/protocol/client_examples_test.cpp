// The worked examples docs/protocol.md gives a client writer for the login and the lobby: the bytes of a
// login and a create request, the password hash under the default salt, a name hash on the wire, and the
// version the login carries being the project's. If the code changes any of them, the document is wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/name_hash.h"
#include "engine/net/net_writer.h"
#include "support/temp_dir.h"
#include "protocol/application_version.h"
#include "protocol/lobby_messages.h"
#include "protocol/network_authenticator_mmo.h"

namespace dm {
namespace {

using Bytes = std::vector<uint8_t>;

template <net::NetMessage M>
Bytes Packet(const M& message) {
    net::NetWriter w;
    net::EncodeMessage(message, w);
    return w.Take();
}

Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(ClientExamples, LoginOfAliceUnderTheDefaultSalt) {
    const NetworkAuthenticatorMMO authenticator;
    const std::string hash = authenticator.HashPassword("alice", "secret12");
    ASSERT_EQ(hash, "5C67A694D6118969B4D817C9AA630FC07153A674");

    Bytes expected{0x00, 0x01, 0x0A, 'a', 'l', 'i', 'c', 'e', 0x50};
    const Bytes digits = Ascii(hash);
    expected.insert(expected.end(), digits.begin(), digits.end());
    expected.insert(expected.end(), {0x0A, '0', '.', '1', '.', '0'});
    EXPECT_EQ(Packet(LoginMsg{"alice", hash, "0.1.0"}), expected);
}

TEST(ClientExamples, CreateAMage) {
    EXPECT_EQ(Packet(CharacterCreateMsg{"Hero", 2}), (Bytes{0x04, 0x01, 0x08, 'H', 'e', 'r', 'o', 0x04}));
}

TEST(ClientExamples, NameHashesOnTheWire) {
    struct Case {
        const char* name;
        int32_t hash;
        Bytes wire;
    };
    const Case cases[] = {
        {"Cleave", 958747435, {0xD6, 0xCC, 0xAA, 0x92, 0x07}},
        {"HealthPotion", -1861227322, {0xF3, 0xCC, 0x80, 0xEF, 0x0D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetStableHashCode(c.name), c.hash);
        net::NetWriter w;
        w.WriteInt32(GetStableHashCode(c.name));
        EXPECT_EQ(w.Buffer(), c.wire);
    }
}

TEST(ClientExamples, TheLoginCarriesTheProjectVersion) {
    const std::filesystem::path source = test::SourceDir();
    std::ifstream file(source / "CMakeLists.txt");
    ASSERT_TRUE(file) << "no CMakeLists.txt in " << source;
    std::stringstream text;
    text << file.rdbuf();
    const std::string cmake = text.str();
    const std::string marker = "project(Drossmoor VERSION ";
    const size_t at = cmake.find(marker);
    ASSERT_NE(at, std::string::npos) << "no " << marker << "in CMakeLists.txt";
    const size_t from = at + marker.size();
    const std::string version = cmake.substr(from, cmake.find_first_not_of("0123456789.", from) - from);
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(ApplicationVersion(), version);
    EXPECT_EQ(NetworkAuthenticatorMMO().version(), version);
}

}  // namespace
}  // namespace dm
