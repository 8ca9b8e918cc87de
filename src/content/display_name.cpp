#include "content/display_name.h"

#include <cctype>


namespace dm {

std::string ReadableName(std::string_view id) {
    if (id.find(' ') != std::string_view::npos) return std::string(id);
    // A subfolder's bracketed class prefix only keeps names apart; it is not part of what players read.
    if (id.starts_with('(')) {
        const size_t close = id.find(')');
        if (close != std::string_view::npos && close + 1 < id.size()) id.remove_prefix(close + 1);
    }
    const auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
    const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    for (size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (c == '_') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        if (i > 0 && !out.empty() && out.back() != ' ') {
            const char p = id[i - 1];
            const bool next = i + 1 < id.size();
            // A lower-case letter after a number belongs to it ("2nd", "10x").
            const bool wordStarts = (upper(c) && (lower(p) || digit(p))) ||               // PlainsWolf, 10Sword
                                    (upper(c) && upper(p) && next && lower(id[i + 1])) ||  // HPPotion
                                    (digit(c) && !digit(p));                              // Level10
            if (wordStarts) out += ' ';
        }
        out += c;
    }
    return out;
}

}  // namespace dm
