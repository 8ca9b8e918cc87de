// The texts above players (name colour order, guild brackets) and the number formats the panels share.
#include <gtest/gtest.h>

#include "client/panels/panel_text.h"
#include "client/panels/player_overlays.h"
#include "client/panels/ui_equipment.h"
#include "panel_fixture.h"
#include "world/pet/pet.h"

namespace dm {
namespace {

// Checks the labels drawn over characters and the text formats of the panels. The overlay cases
// change buffs, party, guild or pet owner on live players of the fixture's world, then ask a
// default style for a colour, a label list or the guild text as the local player would see it. The
// format cases need no world and are tables of input and expected text.
class OverlayTest : public test::PanelTest {};

TEST_F(OverlayTest, NameColourIsMurdererThenOffenderThenPartyThenDefault) {
    const PlayerOverlayStyle style;
    Player& other = MakePlayer("Archer", "Robin", {0, 0, 3});
    struct Case {
        const char* name;
        bool murderer, offender, inParty;
        Color expected;
    };
    const Case cases[] = {
        {"nobody special", false, false, false, style.nameOverlayDefaultColor},
        {"party member", false, false, true, style.nameOverlayPartyColor},
        {"offender in the party", false, true, true, style.nameOverlayOffenderColor},
        {"offender", false, true, false, style.nameOverlayOffenderColor},
        {"murderer and offender in the party", true, true, true, style.nameOverlayMurdererColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both marks are buffs on the same Robin throughout the loop, so each case has to start by
        // removing those of the one before.
        other.buffs.Clear();
        if (c.offender) other.StartOffender();
        if (c.murderer) other.StartMurderer();
        Party party;
        // The party belongs to the viewer and lists Robin by name; a case outside it assigns an
        // empty record, which also removes the previous one.
        if (c.inParty) party = Party{7, std::vector<std::string>{"Hero", "Robin"}, false, false};
        player->party = party;
        EXPECT_EQ(style.NameColor(other, player), c.expected);
    }
    // The local player in its own party, and anyone while there is no local player.
    player->party = Party{7, std::vector<std::string>{"Hero", "Robin"}, false, false};
    EXPECT_EQ(style.NameColor(*player, player), style.nameOverlayPartyColor);
    // Robin still carries both marks from the last case, so this shows that a missing local player
    // outweighs even the murderer colour.
    EXPECT_EQ(style.NameColor(other, nullptr), style.nameOverlayDefaultColor);
    // A party record without an id is no party, whatever names it still lists.
    player->party = Party{0, std::vector<std::string>{"Hero", "Robin"}, false, false};
    other.buffs.Clear();
    EXPECT_EQ(style.NameColor(other, player), style.nameOverlayDefaultColor);
}

TEST_F(OverlayTest, APetShowsItsOwnersNameInTheOwnersColourOrAQuestionMark) {
    const PlayerOverlayStyle style;
    Player& robin = MakePlayer("Archer", "Robin", {0, 0, 3});
    auto* pet = dynamic_cast<Pet*>(Make("WolfCub", {2, 0, 0}));
    ASSERT_NE(pet, nullptr);  // (ownerless, it would remove itself in its first frame)
    // Each call fills a fresh overlay, so labels do not pile up; the pairs keep the order in which
    // they were added, the pet's own name before its owner's.
    auto labelsOver = [&](const Entity& e) {
        TextOverlay overlay;
        style.AddTo(overlay, e, player, {0, 2, 0});
        std::vector<std::pair<std::string, Color>> texts;
        for (const WorldLabel& l : overlay.Labels()) texts.emplace_back(l.text, l.color);
        return texts;
    };
    auto texts = labelsOver(*pet);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].first, "?") << "no owner";
    // The owner is set before the first step after the pet was made, so the pet is still there
    // when its labels are read again.
    pet->SetOwner(robin);
    robin.StartOffender();
    h.Step();
    texts = labelsOver(*pet);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, "Wolf Cub");
    EXPECT_EQ(texts[1], (std::pair<std::string, Color>{"Robin", style.nameOverlayOffenderColor}));
    EXPECT_EQ(labelsOver(robin).size(), 1u) << "a player without guild shows its name alone";
}

TEST_F(OverlayTest, GuildOverlayIsTheNameInBracketsUnlessBlank) {
    const PlayerOverlayStyle style;
    struct Case {
        std::optional<std::string> guild;
        const char* text;
    };
    // Spaces and tabs alone count as blank, while a space inside a name is kept.
    const Case cases[] = {{std::nullopt, ""}, {"", ""}, {" \t ", ""}, {"Knights", "[Knights]"}, {"The Order", "[The Order]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Guild guild;
        guild.name = c.guild;
        player->guild = guild;
        EXPECT_EQ(style.GuildText(*player), c.text);
    }
}

TEST(PanelFormats, FixedDecimalsRoundsToTheNearestWithHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 12.5, 2.5, 0.125 and 1.25 are exact in binary, so they are true halves; rounding ties to
    // even would give 12, 2, 0.12 and 1.2 instead. A negative value that rounds to zero loses its
    // sign, and 99.996 carries into a new leading digit.
    const Case cases[] = {
        {0, 2, "0.00"},   {50, 2, "50.00"},   {0.909090, 2, "0.91"}, {12.5, 0, "13"},   {2.5, 0, "3"},
        {0.125, 2, "0.13"}, {0.3, 1, "0.3"},  {-0.001, 2, "0.00"},   {-2.5, 0, "-3"},   {99.996, 2, "100.00"},
        {1.05, 1, "1.1"},  // 1.05 is a little above the half as a double
        {1.25, 1, "1.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FixedDecimals(c.value, c.decimals), c.text);
    }
}

TEST(PanelFormats, GoldIsGroupedInThrees) {
    struct Case {
        int64_t value;
        const char* text;
    };
    // Grouping starts at the fourth digit, and the minus sign does not count as one.
    const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"}};
    for (const Case& c : cases) EXPECT_EQ(GroupedDigits(c.value), c.text);
}

TEST(PanelFormats, CategoryLastNounIsTheLastCapitalisedWord) {
    struct Case {
        const char* category;
        const char* noun;
    };
    // The noun runs from the last capital to the end, so a run of capitals such as HEAD leaves
    // just its final letter. Without a capital, or without text, the answer is a question mark.
    const Case cases[] = {{"Weapon", "Weapon"},     {"WeaponSword", "Sword"}, {"ChestArmor", "Armor"},
                          {"weapon", "?"},          {"", "?"},                {"Two-HandedAxe", "Axe"},
                          {"ShieldX", "X"},         {"HEAD", "D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(CategoryLastNoun(c.category), c.noun);
    }
}

}  // namespace
}  // namespace dm
