// The server-side password hash on its own.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>

#include "server/database/password_hash.h"

namespace dm {
namespace {

const std::string kClient = "0C60C80F961F0E71F3A9B524AF6012062FE037A6";

// Two lower-case digits per byte, so 0x0a gives "0a"; buf needs the third char for the terminator.
// The comparison with the stored hash therefore also pins its letter case.
std::string Hex(const unsigned char* bytes, size_t n) {
    std::string out;
    char buf[3];
    for (size_t i = 0; i < n; ++i) {
        snprintf(buf, sizeof buf, "%02x", bytes[i]);
        out += buf;
    }
    return out;
}

TEST(PasswordHash, IsPbkdf2Sha256OfTheClientHashWithTheStoredSalt) {
    // The count 10 has two digits, which makes the prefix 17 characters long; the fixed offsets
    // below depend on that.
    const std::string stored = HashClientPassword(kClient, 10);
    // pbkdf2-sha256$10$<32 hex digits of salt>$<64 hex digits of hash>
    ASSERT_EQ(stored.size(), std::string("pbkdf2-sha256$10$").size() + 32 + 1 + 64) << stored;
    ASSERT_EQ(stored.rfind("pbkdf2-sha256$10$", 0), 0u);
    const std::string saltHex = stored.substr(17, 32);
    // Skips the 32 salt digits and the '$' after them, so the hash starts at 50.
    const std::string hashHex = stored.substr(17 + 33);
    unsigned char salt[16];
    for (int i = 0; i < 16; ++i) salt[i] = static_cast<unsigned char>(std::stoi(saltHex.substr(2 * i, 2), nullptr, 16));
    unsigned char expected[32];
    // The key is the 40 characters of the client's text, not the 20 bytes they spell. OpenSSL
    // returns 1 on success.
    ASSERT_EQ(
        PKCS5_PBKDF2_HMAC(kClient.data(), static_cast<int>(kClient.size()), salt, 16, 10, EVP_sha256(), 32, expected),
        1);
    EXPECT_EQ(hashHex, Hex(expected, 32));
}

// Both calls get the same input and the same default iterations, so only the salt can make the
// results differ.
TEST(PasswordHash, EveryHashHasItsOwnSalt) { EXPECT_NE(HashClientPassword(kClient), HashClientPassword(kClient)); }

TEST(PasswordHash, VerifiesTheRightClientHashOnly) {
    const std::string stored = HashClientPassword(kClient);
    EXPECT_TRUE(VerifyClientPassword(stored, kClient).matches);
    EXPECT_FALSE(VerifyClientPassword(stored, kClient).rehash);
    std::string oneDigitOff = kClient;
    // kClient ends in '6', so this changes exactly one digit; another constant ending in '7' would
    // leave the text equal.
    oneDigitOff.back() = '7';
    EXPECT_FALSE(VerifyClientPassword(stored, oneDigitOff).matches);
    // Hex case is part of the client's text: the client always sends upper case.
    std::string lower = kClient;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_FALSE(VerifyClientPassword(stored, lower).matches);
    // The row's own text must not serve as the password.
    EXPECT_FALSE(VerifyClientPassword(stored, stored).matches);
}

TEST(PasswordHash, AskForARehashWhenTheIterationsDiffer) {
    // The match has to use the count kept in the row, here one above the current one; any
    // difference asks for a rehash, even a higher count.
    const PasswordCheck check = VerifyClientPassword(HashClientPassword(kClient, kPasswordIterations + 1), kClient);
    EXPECT_TRUE(check.matches);
    EXPECT_TRUE(check.rehash);
}

TEST(PasswordHash, LegacyRowsMatchByPlainComparisonAndAskForARehash) {
    EXPECT_TRUE(IsLegacyPassword(kClient));
    const PasswordCheck check = VerifyClientPassword(kClient, kClient);
    EXPECT_TRUE(check.matches);
    EXPECT_TRUE(check.rehash);
    EXPECT_FALSE(VerifyClientPassword(kClient, "EA2AE9D11CA3B1BD03FC1E171440BBAFDAC4A33C").matches);
    // A 39-digit prefix must fail, so the plain comparison has to cover the full length.
    EXPECT_FALSE(VerifyClientPassword(kClient, kClient.substr(0, 39)).matches);
}

TEST(PasswordHash, DamagedRowsNeverMatch) {
    const std::string good = HashClientPassword(kClient, 10);
    // With 10 iterations the salt fills 17 to 48, a '$' stands at 49 and the hash begins at 50.
    const std::string salt = good.substr(17, 32), hash = good.substr(50);
    const struct {
        const char* what;
        std::string stored;
    } cases[] = {
        {"empty", ""},
        {"39 digits", kClient.substr(0, 39)},
        {"40 characters, not all hex", kClient.substr(0, 39) + "G"},
        {"other scheme", "pbkdf2-sha1$10$" + salt + "$" + hash},
        {"no iterations", "pbkdf2-sha256$$" + salt + "$" + hash},
        {"zero iterations", "pbkdf2-sha256$0$" + salt + "$" + hash},
        {"too many iterations", "pbkdf2-sha256$100000000$" + salt + "$" + hash},
        {"iterations not a number", "pbkdf2-sha256$1x$" + salt + "$" + hash},
        {"salt not hex", "pbkdf2-sha256$10$" + std::string(32, 'z') + "$" + hash},
        {"short salt", "pbkdf2-sha256$10$abcd$" + hash},
        {"short hash", "pbkdf2-sha256$10$" + salt + "$" + hash.substr(0, 62)},
        {"odd digits", "pbkdf2-sha256$10$" + salt + "$" + hash.substr(0, 63)},
        {"missing hash", "pbkdf2-sha256$10$" + salt},
    };
    for (const auto& c : cases) EXPECT_FALSE(VerifyClientPassword(c.stored, kClient).matches) << c.what;
    // The undamaged row still matches, which ties the refusals above to the damage and not to the
    // pieces they were built from.
    EXPECT_TRUE(VerifyClientPassword(good, kClient).matches);
}

}  // namespace
}  // namespace dm
