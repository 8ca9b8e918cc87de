/*
 * Derives `bytes` bytes from text and salt with OpenSSL's PBKDF2, then spells them as hexadecimal
 * text; a failed derivation gives an empty string.
 */
#include "protocol/login_hash.h"

#include <openssl/evp.h>

#include <vector>

namespace dm {

std::string PBKDF2Hash(std::string_view text, std::string_view salt, int iterations, int bytes) {
    std::vector<unsigned char> derived(static_cast<size_t>(bytes));
    if (PKCS5_PBKDF2_HMAC_SHA1(text.data(), static_cast<int>(text.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                               iterations, bytes, derived.data()) != 1)
        return {};
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex(derived.size() * 2, '0');
    for (size_t i = 0; i < derived.size(); ++i) {
        // High half first: the byte 0xA7 becomes "A7", and 20 bytes become 40 characters.
        hex[2 * i] = kDigits[derived[i] >> 4];
        hex[2 * i + 1] = kDigits[derived[i] & 0x0f];
    }
    return hex;
}

}  // namespace dm
