#pragma once
// What the accounts table keeps instead of the client's password hash.
//
// The client sends a 40-digit PBKDF2 hash of the password. It is a password equivalent: whoever has it
// can log in. So the server stores a salted hash of it,
//     pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>
// (PBKDF2-HMAC-SHA256, a random 16-byte salt per account, 32 bytes of output), and a row copied out of
// the file is worth nothing at the login. The client already paid the expensive stretching; a few
// iterations here keep a login well under a millisecond on the main thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace dm {

inline constexpr int32_t kPasswordIterations = 64;

// The stored form of `clientHash` with a fresh random salt; empty when no random bytes could be had.
std::string HashClientPassword(std::string_view clientHash, int32_t iterations = kPasswordIterations);

// A password written by a file from before the server hashed them: the client's hash itself, exactly
// 40 hexadecimal digits.
bool IsLegacyPassword(std::string_view stored);

struct PasswordCheck {
    bool matches = false;
    // The row should be written again in the current form: a legacy row, or fewer iterations than now.
    bool rehash = false;
};

// Compares in constant time. A stored text of neither form never matches.
PasswordCheck VerifyClientPassword(std::string_view stored, std::string_view clientHash);

}  // namespace dm
