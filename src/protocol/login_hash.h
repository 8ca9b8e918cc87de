#pragma once
// The password hash a client sends at the login: PBKDF2 (RFC 2898) with HMAC-SHA1 over the password's
// UTF-8 bytes, written as upper-case hexadecimal digits. The same account and password give the same
// text on every client of a deployment, which is what lets the server compare it (server/database/password_hash.h
// is what the server then keeps of it).
#include <string>
#include <string_view>

namespace dm {

inline constexpr int kLoginHashIterations = 10000;
inline constexpr int kLoginHashBytes = 20;

// 2 * `bytes` upper-case hexadecimal digits; empty only when OpenSSL fails.
std::string PBKDF2Hash(std::string_view text, std::string_view salt, int iterations = kLoginHashIterations,
                       int bytes = kLoginHashBytes);

}  // namespace dm
