/*
 * Checks how markup text is split into runs of one style, and that escaping keeps typed text from
 * being read as markup. A table pairs each input with the exact runs expected, where a tag that is
 * unknown or closes nothing stays in the text as it was written. A second test sends typed text
 * through the escaper and then through both the plain-text reader and the run parser, so all three
 * have to agree on the same rules.
 */
#include "engine/core/text_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm {
namespace {

// The runs are compared as a whole vector, so a split run, an empty run or a wrong colour fails
// the case: an empty bold pair before x must give the one run x.
struct MarkupCase {
    std::string markup;
    std::vector<MarkupRun> runs;
};

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, ReadsRunsOfOneStyleEach) { EXPECT_EQ(ParseMarkup(GetParam().markup), GetParam().runs); }

INSTANTIATE_TEST_SUITE_P(
    Table, Markup,
    ::testing::Values(
        MarkupCase{"", {}}, MarkupCase{"plain", {{"plain", false, false}}},
        MarkupCase{"Do you really want to delete <b>Ann</b>?",
                   {{"Do you really want to delete ", false, false}, {"Ann", true, false}, {"?", false, false}}},
        MarkupCase{"<i>Block!</i>", {{"Block!", false, true}}},
        MarkupCase{"<b>a<i>b</i></b>c", {{"a", true, false}, {"b", true, true}, {"c", false, false}}},
        MarkupCase{"<b>open to the end", {{"open to the end", true, false}}},
        MarkupCase{"<b></b>x", {{"x", false, false}}},
        MarkupCase{"</b>stray", {{"</b>stray", false, false}}},
        MarkupCase{"<u>unknown</u>", {{"<u>unknown</u>", false, false}}},
        MarkupCase{"1 &lt; 2 &amp;&amp; 3 &gt; 2 & &unknown;", {{"1 < 2 && 3 > 2 & &unknown;", false, false}}},
        MarkupCase{"&lt;b&gt;typed&lt;/b&gt;", {{"<b>typed</b>", false, false}}},
        // Colours: named or #RRGGBB, nested inside the style tags, closed in order; a stray or unknown
        // colour tag is text.
        MarkupCase{"Quest\n<color=red>Not enough inventory space!</color>",
                   {{"Quest\n", false, false}, {"Not enough inventory space!", false, false, 0xE04040}}},
        MarkupCase{"<b><color=#10A0ff>x</color></b>y", {{"x", true, false, 0x10A0FF}, {"y", false, false}}},
        MarkupCase{"<color=green>a<color=red>b</color>c</color>",
                   {{"a", false, false, 0x50C050}, {"b", false, false, 0xE04040}, {"c", false, false, 0x50C050}}},
        MarkupCase{"</color>x<color=mauve>y", {{"</color>x<color=mauve>y", false, false}}},
        MarkupCase{"<color=#12345>z", {{"<color=#12345>z", false, false}}}));

TEST(Markup, EscapedTextShowsExactlyAsTyped) {
    for (const std::string typed : {"<b>bold?</b>", "&lt;", "a<i", "</i></b>", "plain", "&amp;&", "<<b>>"}) {
        // Ampersands have to be escaped as well, or an entity typed by hand would come back as the
        // character it names.
        const std::string escaped = EscapeMarkup(typed);
        EXPECT_EQ(PlainText(escaped), typed);
        // The bold prefix is closed before the typed text, so a styled run after it can only come
        // from a typed tag that was obeyed.
        for (const MarkupRun& run : ParseMarkup("<b>Ann:</b> " + escaped))
            if (run.text != "Ann:") {
                EXPECT_FALSE(run.bold || run.italic) << typed;
            }
    }
}

}  // namespace
}  // namespace dm
