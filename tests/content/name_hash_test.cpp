#include "content/name_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace dm {
namespace {

// The rule itself, over UTF-16 code units as the text is spelled in the test (u"..."), independent of the
// UTF-8 decoding under test: h = 23, then h = h * 31 + unit, wrapping in 32 bits.
int32_t HashOfUnits(std::u16string_view units) {
    uint32_t h = 23;
    for (char16_t unit : units) h = h * 31u + unit;
    return static_cast<int32_t>(h);
}

TEST(NameHash, HandComputedValues) {
    struct Case {
        const char* utf8;
        int32_t expected;
        const char* derivation;
    };
    const Case cases[] = {
        {"", 23, "nothing mixed in"},
        {"a", 810, "23 * 31 + 97"},
        {"Ring", 23788263, "((795 * 31 + 105) * 31 + 110) * 31 + 103, with 795 = 23 * 31 + 82"},
        {"\u00e9", 946, "e-acute is one unit, 233: 713 + 233"},
        {"\u4e2d", 20726, "a CJK character is one unit, 0x4E2D = 20013: 713 + 20013"},
        {"\U0001F600", 1795002, "two surrogate units 0xD83D, 0xDE00: (713 + 55357) * 31 + 56832"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.derivation);
        EXPECT_EQ(GetStableHashCode(c.utf8), c.expected);
    }
}

TEST(NameHash, FollowsTheRuleOverUtf16UnitsForLongerAndMixedNames) {
    struct Case {
        const char* utf8;
        std::u16string_view units;
    };
    const Case cases[] = {
        {"HealthPotion", u"HealthPotion"},  // long enough to wrap past 2^31
        {"(Warrior)NormalAttack", u"(Warrior)NormalAttack"},
        {"\u00c9p\u00e9e \u4e2d\U0001F600", u"\u00c9p\u00e9e \u4e2d\U0001F600"},
        {"\U00010348\U0010FFFF", u"\U00010348\U0010FFFF"},  // the first and the last plane
        {"\u07ff\u0800\uffff", u"\u07ff\u0800\uffff"},      // edges of the two- and three-byte forms
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(GetStableHashCode(c.utf8), HashOfUnits(c.units));
    }
    EXPECT_LT(GetStableHashCode("HealthPotion"), 0);  // it did wrap
}

TEST(NameHash, DifferentNamesMayShareAHash) {
    // 65 * 31 + 97 = 66 * 31 + 66: the loader has to tell such names apart itself.
    EXPECT_EQ(GetStableHashCode("Aa"), GetStableHashCode("BB"));
    EXPECT_EQ(GetStableHashCode("Aa"), 24215);
}

TEST(NameHash, InvalidUtf8CountsAsReplacementCharacters) {
    // Names from content files are valid UTF-8 (the JSON reader refuses anything else); for other callers
    // every undecodable sequence counts as U+FFFD.
    struct Case {
        std::string utf8;
        std::u16string_view units;
        const char* what;
    };
    const Case cases[] = {
        {"a\x80z", u"a\ufffdz", "a lone continuation byte"},
        {"\xc0\xaf", u"\ufffd\ufffd", "a lead byte that can only start an overlong form"},
        {"\xe4\xb8z", u"\ufffdz", "a three-byte sequence cut short"},
        {"z\xe4\xb8", u"z\ufffd", "a three-byte sequence cut short by the end of the text"},
        {"\xed\xa0\x80", u"\ufffd", "an encoded surrogate"},
        {"\xf4\x90\x80\x80", u"\ufffd", "beyond U+10FFFF"},
        {"\xf5\x80\x80", u"\ufffd\ufffd\ufffd", "0xF5 starts no sequence"},
        {"\xf8\x88\x80\x80\x80", u"\ufffd\ufffd\ufffd\ufffd\ufffd", "0xF8 starts no sequence"},
        {"\xff", u"\ufffd", "0xFF starts no sequence"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetStableHashCode(c.utf8), HashOfUnits(c.units));
    }
}

}  // namespace
}  // namespace dm
