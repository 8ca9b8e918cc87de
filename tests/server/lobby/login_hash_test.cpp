// The client's password hash: PBKDF2-HMAC-SHA1 against the published vectors of RFC 6070, and how the
// authenticator composes its salt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "protocol/login_hash.h"
#include "protocol/network_authenticator_mmo.h"

namespace dm {
namespace {

// The published vectors are written in lower case, while PBKDF2Hash returns upper case digits. The
// lambda takes unsigned char because toupper is undefined for negative values, which a plain char
// may hold.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

TEST(LoginHashTest, MatchesTheRfc6070Vectors) {
    struct Vector {
        // Strings rather than char pointers, so that a password or salt can contain a null byte.
        std::string password, salt;
        int iterations, bytes;
        const char* expected;
    };
    // The length is in bytes and the text has two digits for each, so 20 bytes give 40 digits.
    // SHA-1 yields 20 bytes per block: 25 needs a second block cut to 5 bytes, and 16 cuts the
    // first one short. The last row passes explicit lengths, since a plain literal would end at
    // its null byte.
    const Vector vectors[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Vector& v : vectors)
        EXPECT_EQ(PBKDF2Hash(v.password, v.salt, v.iterations, v.bytes), Upper(v.expected))
            << v.iterations << " iterations of " << v.password;
}

TEST(LoginHashTest, TheLoginSendsTenThousandIterationsOverTheSaltThenTheAccount) {
    NetworkAuthenticatorMMO authenticator;
    // The reference hashes below hold for this default only. If it changes, the test stops here
    // and names the cause instead of reporting wrong hashes.
    ASSERT_EQ(authenticator.settings.passwordSalt, "DrossmoorLogin16");
    ASSERT_EQ(authenticator.settings.passwordSalt.size(), 16u);
    // Reference values from Python:
    //   hashlib.pbkdf2_hmac('sha1', PASSWORD.encode(), b'DrossmoorLogin16alice', 10000, 20).hex().upper()
    EXPECT_EQ(authenticator.HashPassword("alice", "secret12"), "5C394AAB266E335B1AF79D8FF88C322514ADB9C7");
    // The password as UTF-8.
    EXPECT_EQ(authenticator.HashPassword("alice", "p\xC3\xA4ssw\xC3\xB6rd"), "8D1A1676477D75157761149CEBF3A71153111251");
    // Another salt setting gives another hash for the same account and password.
    authenticator.settings.passwordSalt = "AnotherSaltText1";
    // The same object is used on purpose: the setting is read at each call, so a change takes
    // effect without a new authenticator.
    EXPECT_NE(authenticator.HashPassword("alice", "secret12"), "5C394AAB266E335B1AF79D8FF88C322514ADB9C7");
}

// Both sides of each limit are tried: 16 characters pass and 17 do not, and a password passes with
// 6 and fails with 5.
TEST(LoginHashTest, NameAndPasswordRules) {
    NetworkAuthenticatorMMO authenticator;
    EXPECT_TRUE(authenticator.IsAllowedAccountName("Alice_01"));
    EXPECT_TRUE(authenticator.IsAllowedAccountName(std::string(16, 'a')));
    // The last name has a null byte in the middle. A check that stopped there would see only "al"
    // and accept it.
    for (const std::string& bad : std::vector<std::string>{"", "al ice", "alice!", "\xC3\xA4lice", std::string(17, 'a'),
                                                          std::string("al\0x", 4)})
        EXPECT_FALSE(authenticator.IsAllowedAccountName(bad)) << bad;
    EXPECT_FALSE(authenticator.IsAllowedPassword("12345"));
    EXPECT_TRUE(authenticator.IsAllowedPassword("123456"));
}

TEST(LoginHashTest, ThePasswordLengthCountsCharactersNotBytes) {
    struct Case {
        const char* name;
        std::string password;
        bool allowed;
    };
    // Counting bytes would get the first and third rows wrong: 10 and 8 bytes reach the minimum of
    // 6, but they are only 5 and 2 characters.
    const Case cases[] = {
        {"five umlauts, ten bytes", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9", false},
        {"six umlauts", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9\xC3\xB1", true},
        {"two emoji, eight bytes", "\xF0\x9F\x94\x91\xF0\x9F\x97\x9D", false},
        {"three letters and three euro signs", "abc\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", true},
        {"six ASCII", "secret", true},
        {"empty", "", false},
    };
    NetworkAuthenticatorMMO authenticator;
    for (const Case& c : cases) {
        EXPECT_EQ(authenticator.IsAllowedPassword(c.password), c.allowed) << c.name;
        // The two methods have to agree: an empty problem text means the password is allowed.
        EXPECT_EQ(authenticator.PasswordProblem(c.password).empty(), c.allowed) << c.name;
    }
    EXPECT_EQ(authenticator.LoginProblem("alice", "12345"), "the password must have at least 6 characters");
    EXPECT_EQ(authenticator.LoginProblem("al ice", "123456"),
              "the account name must be 1 to 16 letters (a-z, A-Z), digits or underscores");
    EXPECT_EQ(authenticator.LoginProblem("alice", "123456"), "");
    // The pair of emoji refused above passes once the minimum is 2, so the limit comes from the
    // setting and each emoji counts as one character.
    authenticator.settings.passwordMinLength = 2;
    EXPECT_TRUE(authenticator.IsAllowedPassword("\xF0\x9F\x94\x91\xF0\x9F\x97\x9D"));
}

}  // namespace
}  // namespace dm
