#include "engine/core/text_markup.h"

#include <array>
#include <utility>

namespace dm {

namespace {

struct Token {
    std::string_view written;
    enum Kind { OpenBold, CloseBold, OpenItalic, CloseItalic, Less, Greater, Ampersand } kind;
};

constexpr std::array<Token, 7> kTokens{{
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

}  // namespace

std::vector<MarkupRun> ParseMarkup(std::string_view markup) {
    std::vector<MarkupRun> runs;
    int bold = 0, italic = 0;
    auto append = [&](std::string_view text) {
        const bool b = bold > 0, i = italic > 0;
        if (runs.empty() || runs.back().bold != b || runs.back().italic != i) runs.push_back({"", b, i});
        runs.back().text.append(text);
    };
    size_t pos = 0;
    while (pos < markup.size()) {
        const Token* t = TokenAt(markup.substr(pos));
        if (!t) {
            append(markup.substr(pos, 1));
            ++pos;
            continue;
        }
        pos += t->written.size();
        switch (t->kind) {
            case Token::OpenBold: ++bold; break;
            case Token::OpenItalic: ++italic; break;
            case Token::CloseBold:
                if (bold > 0) --bold; else append(t->written);
                break;
            case Token::CloseItalic:
                if (italic > 0) --italic; else append(t->written);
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
