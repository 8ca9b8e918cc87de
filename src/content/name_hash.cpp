#include "content/name_hash.h"

namespace dm {
namespace {
constexpr uint32_t kReplacement = 0xFFFD;

// Decodes one code point starting at text[i] and advances i; malformed sequences give U+FFFD.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // 0xF5 to 0xFF start no sequence at all, like 0x80 to 0xC1.
    int length = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 && b0 < 0xF0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    if (length == 0) {
        ++i;
        return kReplacement;
    }
    uint32_t cp = b0 & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        // A sequence cut short, by another byte or by the end of the text, is one replacement.
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
            i += k;
            return kReplacement;
        }
        unsigned char b = byte(i + k);
        cp = (cp << 6) | (b & 0x3F);
    }
    i += length;
    bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}
}  // namespace

int32_t GetStableHashCode(std::string_view utf8Text) {
    uint32_t h = 23;
    auto mix = [&](uint32_t unit) { h = h * 31u + unit; };
    for (size_t i = 0; i < utf8Text.size();) {
        uint32_t cp = NextCodePoint(utf8Text, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            mix(0xD800 + (cp >> 10));
            mix(0xDC00 + (cp & 0x3FF));
        } else {
            mix(cp);
        }
    }
    return static_cast<int32_t>(h);
}

}  // namespace dm
