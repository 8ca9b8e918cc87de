/*
 * Turns marked-up text into styled runs in one left-to-right pass, and escapes plain text so that
 * it survives that pass unchanged. At each position the parser tries a colour tag first, then the
 * fixed tokens, and otherwise takes one character as text. Bold, italic and colour are tracked
 * apart, so tags may overlap: in "<b><i>x</b>y</i>" the y is italic only. A style left open lasts
 * to the end of the text.
 */
#include "engine/core/text_markup.h"

#include <array>
#include <optional>
#include <utility>

namespace dm {

namespace {

struct Token {
    std::string_view written;
    enum Kind { OpenBold, CloseBold, OpenItalic, CloseItalic, Less, Greater, Ampersand, CloseColor } kind;
};

// No entry is a prefix of another, so their order does not affect which one matches; a new entry
// must keep that true.
constexpr std::array<Token, 8> kTokens{{
    {"</color>", Token::CloseColor},
    {"<b>", Token::OpenBold},
    {"</b>", Token::CloseBold},
    {"<i>", Token::OpenItalic},
    {"</i>", Token::CloseItalic},
    {"&lt;", Token::Less},
    {"&gt;", Token::Greater},
    {"&amp;", Token::Ampersand},
}};

const Token* TokenAt(std::string_view rest) {
    if (rest.empty() || (rest[0] != '<' && rest[0] != '&')) return nullptr;
    for (const Token& t : kTokens)
        if (rest.substr(0, t.written.size()) == t.written) return &t;
    return nullptr;
}

// "<color=red>" or "<color=#FF8000>" at the start of `rest`: its colour and its length.
std::optional<std::pair<uint32_t, size_t>> ColorTagAt(std::string_view rest) {
    constexpr std::string_view kOpen = "<color=";
    if (rest.substr(0, kOpen.size()) != kOpen) return std::nullopt;
    const size_t close = rest.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    // For "<color=red>" the '>' is at 10, so the value is the 3 characters from 7 and the tag's
    // length is 11.
    const std::string_view value = rest.substr(kOpen.size(), close - kOpen.size());
    static constexpr std::pair<std::string_view, uint32_t> kNames[] = {
        {"red", 0xE04040}, {"green", 0x50C050}, {"blue", 0x5090F0},   {"yellow", 0xF0D040},
        {"orange", 0xF09030}, {"white", 0xFFFFFF}, {"gray", 0xA0A0A0}, {"grey", 0xA0A0A0}};
    for (const auto& [name, rgb] : kNames)
        if (value == name) return std::pair{rgb, close + 1};
    // Names match in lower case only, while hex digits may be of either case. Six digits stay
    // within 24 bits, so a parsed colour can never equal kTextColor.
    if (value.size() == 7 && value[0] == '#') {
        uint32_t rgb = 0;
        for (char c : value.substr(1)) {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return std::nullopt;
            rgb = rgb * 16 + uint32_t(digit);
        }
        return std::pair{rgb, close + 1};
    }
    return std::nullopt;
}

}  // namespace

std::vector<MarkupRun> ParseMarkup(std::string_view markup) {
    std::vector<MarkupRun> runs;
    int bold = 0, italic = 0;
    std::vector<uint32_t> colors;
    auto append = [&](std::string_view text) {
        const bool b = bold > 0, i = italic > 0;
        const uint32_t c = colors.empty() ? MarkupRun::kTextColor : colors.back();
        // A run starts only when text arrives in a new style, so "<b></b>" leaves no empty run and
        // "a<b></b>b" stays one run.
        if (runs.empty() || runs.back().bold != b || runs.back().italic != i || runs.back().color != c)
            runs.push_back({"", b, i, c});
        runs.back().text.append(text);
    };
    size_t pos = 0;
    while (pos < markup.size()) {
        if (const auto color = ColorTagAt(markup.substr(pos))) {
            colors.push_back(color->first);
            pos += color->second;
            continue;
        }
        const Token* t = TokenAt(markup.substr(pos));
        if (!t) {
            append(markup.substr(pos, 1));
            ++pos;
            continue;
        }
        // Decoded text is not scanned again: "&amp;lt;" gives "&lt;", not "<".
        pos += t->written.size();
        switch (t->kind) {
            case Token::OpenBold: ++bold; break;
            case Token::OpenItalic: ++italic; break;
            case Token::CloseBold:
                // Counting depth keeps y bold in "<b><b>x</b>y</b>".
                if (bold > 0) --bold; else append(t->written);
                break;
            case Token::CloseItalic:
                if (italic > 0) --italic; else append(t->written);
                break;
            case Token::CloseColor:
                if (!colors.empty()) colors.pop_back(); else append(t->written);
                break;
            case Token::Less: append("<"); break;
            case Token::Greater: append(">"); break;
            case Token::Ampersand: append("&"); break;
        }
    }
    return runs;
}

std::string PlainText(std::string_view markup) {
    std::string plain;
    for (const MarkupRun& r : ParseMarkup(markup)) plain += r.text;
    return plain;
}

// Working character by character keeps the '&' of an added entity from being escaped again, so
// PlainText gives back the original text.
std::string EscapeMarkup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace dm
