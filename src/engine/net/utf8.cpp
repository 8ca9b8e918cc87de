#include "engine/net/utf8.h"

#include <cstdint>

namespace dm::net {

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        uint8_t b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int length;
        uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;   // overlong below U+0800
            if (b == 0xED) high = 0x9F;  // surrogates U+D800..U+DFFF
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;   // overlong below U+10000
            if (b == 0xF4) high = 0x8F;  // beyond U+10FFFF
        } else {
            return false;  // a continuation byte first, C0/C1 (always overlong) or F5..FF
        }
        if (end - p < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        p += length;
    }
    return true;
}

}  // namespace dm::net
