// The painted icons: every item and skill of the shipped content has one in the atlas under the name the
// panels ask for, the pictures follow kind and category, and the colour follows "iconColor".
#include <gtest/gtest.h>

#include <set>

#include "client/icons/icon_painter.h"
#include "client/input/shipped_content.h"
#include "content/content.h"
#include "content/icon_color.h"

namespace dm::icons {
namespace {

// Checks the painted icons from three sides: the finished atlas against the content's
// dictionaries, the choice and painting of single pictures, and the reading of the colour field.
// The fixture loads the shipped content once for its tests and makes it current, which is what the
// dictionaries then look in. The colour test stands apart with two items in memory.
class IconTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::RegisterShippedKinds();
        SetCurrentContent(Content::FromFolder(test::ShippedContentDir()));
    }
    // The name must be one of the shipped items, as the result of the lookup is dereferenced at
    // once.
    static const ScriptableItem& Item(const char* name) { return *ScriptableItem::dict()->FindByName(name); }
};

// Counts unequal pixels, from 0 to size * size. The loops run by a's size, so both pictures must
// be equally large.
int Differing(const Picture& a, const Picture& b) {
    int n = 0;
    for (int y = 0; y < a.size; ++y)
        for (int x = 0; x < a.size; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}

TEST_F(IconTest, EveryItemAndSkillHasItsIconInTheAtlas) {
    const Atlas atlas = BuildAtlas(32);
    std::set<std::string> named;
    for (const AtlasEntry& e : atlas.icons) {
        named.insert(e.name);
        // An icon may touch the right or lower edge: x + size is one past its last column, so it
        // may equal the width.
        EXPECT_LE(e.x + e.size, atlas.width);
        EXPECT_LE(e.y + e.size, atlas.height);
    }
    // Four bytes a pixel, with no padding between rows.
    ASSERT_EQ(atlas.rgba.size(), size_t(atlas.width * atlas.height * 4));
    // An item is looked up by its image field when that is set and by its own name otherwise;
    // skills follow the same rule.
    for (const auto& item : ScriptableItem::dict()->All())
        EXPECT_TRUE(named.count(item->image.empty() ? item->Name() : item->image)) << item->Name();
    for (const auto& skill : ScriptableSkill::dict()->All())
        EXPECT_TRUE(named.count(skill->image.empty() ? skill->Name() : skill->image)) << skill->Name();
}

TEST_F(IconTest, PicturesFollowKindAndCategory) {
    const std::pair<const char*, const char*> cases[] = {
        {"IronSword", "Sword"},   {"ShortBow", "Bow"},        {"OakStaff", "Staff"},   {"IronShield", "Shield"},
        {"IronHelm", "Helmet"},   {"HealthPotion", "Potion"}, {"Ruby", "Gem"},         {"RuneOfDamage", "Rune"},
        {"WolfHornScroll", "Scroll"}, {"Arrow", "Arrow"},     {"WolfPelt", "Pelt"},    {"TomeOfInsight", "Book"}};
    for (const auto& [item, picture] : cases) EXPECT_EQ(ItemPicture(Item(item)), picture) << item;
    EXPECT_EQ(SkillPicture(*ScriptableSkill::dict()->FindByName("Fireball")), "Flame");
    EXPECT_EQ(SkillPicture(*ScriptableSkill::dict()->FindByName("FrostNova")), "Frost");
    // Different pictures look different; a health and a mana potion differ by their colour.
    const Picture sword = Paint("Sword", Color::White()), potion = Paint("Potion", Color::White());
    // Both were painted white, so the difference comes from the shapes alone.
    EXPECT_GT(Differing(sword, potion), 200);
    const Picture health = Paint("Potion", ItemColor(Item("HealthPotion")));
    const Picture mana = Paint("Potion", ItemColor(Item("ManaPotion")));
    EXPECT_GT(Differing(health, mana), 100);
}

TEST(IconColor, TheFieldSetsTheColourAndABadOneIsAnError) {
    // This test does not use the fixture, so it registers the kinds itself and also works when run
    // alone.
    test::RegisterShippedKinds();
    auto source = std::make_shared<MemorySource>();
    source->Add("items/Tonic.json", R"({"kind": "PotionItem", "iconColor": "#20C040"})");
    source->Add("items/Odd.json", R"({"kind": "PotionItem", "iconColor": "green"})");
    Content content(source);
    std::string all;
    for (const ContentError& e : content.CheckAll()) all += e.Text() + "\n";
    // Errors are told apart by the file name in their text: the bad colour must be reported and
    // the good one must not.
    EXPECT_NE(all.find("Odd.json"), std::string::npos) << all;
    EXPECT_EQ(all.find("Tonic.json"), std::string::npos) << all;
    // Six digits give red, green and blue; full opacity, FF, is added as the lowest byte.
    EXPECT_EQ(ParseIconColor("#20C040"), 0x20C040FFu);
    EXPECT_FALSE(ParseIconColor("#20C04").has_value());
    // Seven characters, as many as a good value has, but without the leading #, so a check of the
    // length alone would let it through.
    EXPECT_FALSE(ParseIconColor("20C0400").has_value());
}

}  // namespace
}  // namespace dm::icons
