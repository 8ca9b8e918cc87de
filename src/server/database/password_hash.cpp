/*
 * Turns the hash a client sends into a salted text for storage and checks later logins against it.
 * HashClientPassword draws a salt, derives, and joins the fields with '$'; VerifyClientPassword
 * has Parse split them again and derives with the stored salt and iterations, so rows with other
 * counts can still be checked. Legacy rows are recognised first and compared directly. Failures
 * come back as an empty text or as a check that does not match.
 */
#include "server/database/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

namespace dm {

namespace {

// Written into each new row and demanded by Parse: changing it makes the rows already stored
// unreadable.
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr size_t kLegacyDigits = 40;
// A row naming more than this is damaged or hostile; honouring it would stall the main thread.
constexpr int32_t kMaxIterations = 100000;

std::string ToHex(const unsigned char* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(count * 2, '0');
    for (size_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::vector<unsigned char>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The high digit comes first, as ToHex writes it: "4f" gives 4 << 4 | 15, which is 79.
        const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<unsigned char>(hi << 4 | lo);
    }
    return bytes;
}

bool Derive(std::string_view clientHash, const unsigned char* salt, size_t saltBytes, int32_t iterations,
            unsigned char* out, size_t outBytes) {
    return PKCS5_PBKDF2_HMAC(clientHash.data(), static_cast<int>(clientHash.size()), salt, static_cast<int>(saltBytes),
                             iterations, EVP_sha256(), static_cast<int>(outBytes), out) == 1;
}

struct StoredHash {
    int32_t iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
};

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", or none for any other text.
std::optional<StoredHash> Parse(std::string_view stored) {
    // Cuts the text before the next '$' into `field` and moves `stored` past it; false means there
    // was no '$' and the whole rest was taken.
    auto next = [&stored](std::string_view& field) {
        const size_t end = stored.find('$');
        field = stored.substr(0, end);
        stored = end == std::string_view::npos ? std::string_view{} : stored.substr(end + 1);
        return end != std::string_view::npos;
    };
    std::string_view scheme, iterations, salt, hash;
    if (!next(scheme) || scheme != kScheme || !next(iterations) || !next(salt)) return std::nullopt;
    // The hash is all that follows the third '$', so a further '$' lands in it and FromHex refuses
    // the row.
    hash = stored;
    StoredHash parsed;
    auto [ptr, ec] = std::from_chars(iterations.data(), iterations.data() + iterations.size(), parsed.iterations);
    // Digits followed by anything else, such as "64x", are refused rather than read as 64.
    if (ec != std::errc() || ptr != iterations.data() + iterations.size()) return std::nullopt;
    if (parsed.iterations < 1 || parsed.iterations > kMaxIterations) return std::nullopt;
    auto saltBytes = FromHex(salt);
    auto hashBytes = FromHex(hash);
    // The sizes are ours; anything else is a damaged row, and a huge one would cost time to derive.
    if (!saltBytes || saltBytes->size() < 8 || saltBytes->size() > 64) return std::nullopt;
    if (!hashBytes || hashBytes->size() != kHashBytes) return std::nullopt;
    parsed.salt = std::move(*saltBytes);
    parsed.hash = std::move(*hashBytes);
    return parsed;
}

}  // namespace

// A failed derivation gives an empty text too, so a caller must check for that before storing the
// result. With 64 iterations the row is 13 + 1 + 2 + 1 + 32 + 1 + 64 = 114 characters long.
std::string HashClientPassword(std::string_view clientHash, int32_t iterations) {
    std::array<unsigned char, kSaltBytes> salt{};
    std::array<unsigned char, kHashBytes> hash{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return {};
    if (!Derive(clientHash, salt.data(), salt.size(), iterations, hash.data(), hash.size())) return {};
    std::string text(kScheme);
    text += '$';
    text += std::to_string(iterations);
    text += '$';
    text += ToHex(salt.data(), salt.size());
    text += '$';
    text += ToHex(hash.data(), hash.size());
    return text;
}

bool IsLegacyPassword(std::string_view stored) {
    if (stored.size() != kLegacyDigits) return false;
    for (char c : stored)
        if (HexDigit(c) < 0) return false;
    return true;
}

PasswordCheck VerifyClientPassword(std::string_view stored, std::string_view clientHash) {
    if (IsLegacyPassword(stored)) {
        // The row holds what the client sends; only the length may leak, and it is public anyway.
        const bool same =
            clientHash.size() == stored.size() && CRYPTO_memcmp(stored.data(), clientHash.data(), stored.size()) == 0;
        return {same, same};
    }
    std::optional<StoredHash> parsed = Parse(stored);
    if (!parsed) return {};
    // Parse admits only hashes of kHashBytes, so both buffers compared below have the same length.
    std::vector<unsigned char> derived(parsed->hash.size());
    if (!Derive(clientHash, parsed->salt.data(), parsed->salt.size(), parsed->iterations, derived.data(),
                derived.size()))
        return {};
    const bool same = CRYPTO_memcmp(derived.data(), parsed->hash.data(), derived.size()) == 0;
    // Asks for a rewrite at any other iteration count, higher or lower, but only after a match: a
    // wrong client hash must not replace the row.
    return {same, same && parsed->iterations != kPasswordIterations};
}

}  // namespace dm
