// Figures built from parts: which body a template gets, the equipment shown on a character as its
// slots change, the motion chosen from the entity's state, and that every body stays inside the collider
// the navigation keeps apart.
#include <gtest/gtest.h>

#include "client/figures/character_figure.h"
#include "content/content.h"
#include "engine/core/log.h"
#include "figure_fixture.h"
#include "world/body_names.h"
#include "world/monster/monster.h"

namespace dm::test {
namespace {

using figures::Body;

// Looking a name up and naming the result must undo each other for the whole of bodies::kAll. The
// lookup is asserted, not just expected, because the next line dereferences the optional.
TEST(BodyNames, EveryBodyNameIsBuiltAndNamesFromTemplatesPickTheirBody) {
    for (std::string_view name : bodies::kAll) {
        const auto body = figures::BodyNamed(name);
        ASSERT_TRUE(body.has_value()) << name;
        EXPECT_EQ(figures::BodyName(*body), name);
    }
    EXPECT_FALSE(figures::BodyNamed("dragon").has_value());
    // The first word of a name cannot decide the body: CanyonStrider is a Beast but CanyonSkeleton
    // a Skeleton, and CryptGhoul and CryptLord differ in the same way.
    const std::pair<const char*, Body> cases[] = {
        {"PlainsWolf", Body::Beast},       {"CanyonStrider", Body::Beast}, {"Bandit", Body::Humanoid},
        {"CanyonSkeleton", Body::Skeleton}, {"CryptGhoul", Body::Skeleton}, {"CryptLord", Body::Brute},
        {"StoneGolem", Body::Brute},        {"CaveSpider", Body::Spider},   {"AshWraith", Body::Floating},
        {"TownMerchant", Body::Humanoid}};
    for (const auto& [name, body] : cases) EXPECT_EQ(figures::BodyFromTemplateName(name), body) << name;
}

TEST_F(FigureTest, ShippedCreaturesGetTheirBodiesAndTheBodyFieldOverridesTheName) {
    EXPECT_EQ(figures::LookOf(Make("PlainsWolf")).body, Body::Beast);
    EXPECT_EQ(figures::LookOf(Make("CanyonSkeleton")).body, Body::Skeleton);
    EXPECT_EQ(figures::LookOf(Make("WolfCub")).body, Body::Beast);
    EXPECT_EQ(figures::LookOf(MakePlayer("Mage")).body, Body::Humanoid);
    // By its name this wolf would be a Beast, as checked above. Setting the field on the instance
    // is enough to change the next LookOf, with the template left as it is.
    Entity& wolf = Make("PlainsWolf");
    wolf.body = "spider";
    EXPECT_EQ(figures::LookOf(wolf).body, Body::Spider);
    // The three classes wear different garb over the same body.
    EXPECT_NE(figures::LookOf(MakePlayer("Archer")).garb, figures::LookOf(MakePlayer("Mage")).garb);
}

TEST(BodyField, AnUnknownBodyIsAContentError) {
    // This is a plain TEST, so FigureTest's suite setup does not register the kinds for it.
    RegisterShippedKinds();
    auto source = std::make_shared<MemorySource>();
    source->Add("templates/Odd.json", R"({"kind": "Monster", "body": "dragon"})");
    source->Add("templates/Fine.json", R"({"kind": "Monster", "body": "spider"})");
    Content content(source);
    const ContentErrors errors = content.CheckAll();
    // The texts are joined so that the checks depend on neither the order nor the number of the
    // errors. Fine.json differs only in its body name, so its absence shows that "spider" is
    // accepted.
    std::string all;
    for (const ContentError& e : errors) all += e.Text() + "\n";
    EXPECT_NE(all.find("Odd.json"), std::string::npos) << all;
    EXPECT_NE(all.find("dragon"), std::string::npos) << all;
    EXPECT_EQ(all.find("Fine.json"), std::string::npos) << all;
}

TEST_F(FigureTest, ItemsGetTheModelOfTheirCategoryOrTheirOwnOverride) {
    // An empty model name means that nothing is drawn for the item, as for the pelt and the
    // potion.
    const std::pair<const char*, const char*> cases[] = {
        {"TrainingSword", "Sword"}, {"ShortBow", "Bow"},      {"ApprenticeStaff", "Staff"}, {"IronHelm", "Helmet"},
        {"LeatherCap", "Cap"},      {"ChainMail", "Armour"},  {"SilkRobe", "Robe"},         {"WoodenShield", "Shield"},
        {"LeatherBoots", "Boots"},  {"LeatherGloves", "Gloves"}, {"LeatherPauldrons", "Pauldrons"},
        {"LeatherLeggings", "Leggings"}, {"Arrow", "Quiver"}, {"WolfPelt", ""}, {"SmallHealthPotion", ""}};
    for (const auto& [item, model] : cases) {
        const ScriptableItem* data = ScriptableItem::dict()->FindByName(item);
        ASSERT_NE(data, nullptr) << item;
        EXPECT_EQ(figures::ModelNameFor(*data), model) << item;
    }
    // Each listed name must build, while an unlisted one gives an empty optional and no substitute
    // model.
    for (std::string_view name : figures::EquipmentModelNames())
        EXPECT_TRUE(figures::BuildEquipmentModel(name, Color::White()).has_value()) << name;
    EXPECT_FALSE(figures::BuildEquipmentModel("Teapot", Color::White()).has_value());
}

TEST_F(FigureTest, EquipmentChangesRefreshTheSlotsThatChanged) {
    Player& hero = MakePlayer("Warrior");
    auto figure = figures::CharacterFigure::For(hero);
    for (const char* bone : {"Head", "RightHand", "LeftHand", "Chest", "LeftFoot", "Quiver"})
        EXPECT_TRUE(figure.skinBones().count(bone)) << bone;
    EXPECT_EQ(figure.ShownModel(1), "");
    // Set replaces an existing slot, which works here because MakePlayer has filled the equipment
    // with one empty slot per equipmentInfo entry.
    hero.equipment.Set(0, Slot("IronSword"));
    hero.equipment.Set(1, Slot("IronHelm"));
    hero.equipment.Set(4, Slot("IronShield"));
    hero.equipment.Set(2, Slot("ChainMail"));
    // The figure is handed a copy of the slots, so a change to the equipment is checked only after
    // another Follow.
    figure.Follow(Worn(hero));
    EXPECT_EQ(figure.ShownModel(0), "Sword");
    EXPECT_EQ(figure.ShownModel(1), "Helmet");
    EXPECT_EQ(figure.ShownModel(2), "Armour");
    EXPECT_EQ(figure.ShownModel(4), "Shield");
    hero.equipment.Set(1, ItemSlot());  // taken off
    hero.equipment.Set(0, Slot("ShortBow"));
    figure.Follow(Worn(hero));
    EXPECT_EQ(figure.ShownModel(1), "");
    EXPECT_EQ(figure.ShownModel(0), "Bow");
    // Slot 4 was not touched between the two calls, so its shield must survive the refresh of
    // slots 0 and 1.
    EXPECT_EQ(figure.ShownModel(4), "Shield");
}

TEST_F(FigureTest, AWornModelNeedsAllItsBonesOnTheBody) {
    // A beast has no arms: armour stays off it, with a warning, while a rigid helmet sits on its head.
    Entity& wolf = Make("PlainsWolf");
    // The locations and the slots passed below go by the same index: 0 pairs the chain mail with
    // the chest, 1 the helm with the head.
    figures::CharacterFigure figure(figures::LookOf(wolf), {{"Chest", "Chest", std::nullopt}, {"Head", "Head", std::nullopt}});
    log::LogCapture capture;
    figure.RefreshLocation({Slot("ChainMail"), Slot("IronHelm")}, 0);
    figure.RefreshLocation({Slot("ChainMail"), Slot("IronHelm")}, 1);
    EXPECT_EQ(figure.ShownModel(0), "");
    EXPECT_EQ(figure.ShownModel(1), "Helmet");
    EXPECT_TRUE(capture.Contains("needs the bone"));
}

TEST_F(FigureTest, TheMotionFollowsTheStateTheSkillAndTheLastHit) {
    Player& hero = MakePlayer("Warrior");
    for (const auto& ref : hero.skillTemplates)
        if (const ScriptableSkill* skill = ref.Get()) hero.skills.Add(Skill(*skill, h.world.Now()));
    auto figure = figures::CharacterFigure::For(hero);
    // The world's clock is not advanced here. The times given to Update all derive from this
    // value, so the test alone decides how much time passes.
    const double now = h.world.Now() + 5;
    figure.Update(hero, now);
    EXPECT_EQ(figure.clock().motion, figures::Motion::Idle);
    hero._state = states::kMoving;
    figure.Update(hero, now);
    EXPECT_EQ(figure.clock().motion, figures::Motion::Walk);
    hero._state = states::kCasting;
    // The state stays kCasting for both skills, so only currentSkill can turn Attack into Cast
    // below.
    hero.currentSkill = 0;
    figure.Update(hero, now);
    EXPECT_EQ(figure.clock().motion, figures::Motion::Attack);
    hero.currentSkill = 1;
    Skill cleave = hero.skills[1];
    // Half the cast time is still to run, so progress is one half whatever the skill's length:
    // with a 2 s cast, 1 s remains and 1 - 1/2 = 0.5.
    cleave.castTimeEnd = now + cleave.castTime() / 2;
    hero.skills.Set(1, cleave);
    figure.Update(hero, now);
    EXPECT_EQ(figure.clock().motion, figures::Motion::Cast);
    EXPECT_NEAR(figure.clock().progress, 0.5f, 0.01f);
    // The hit is 0.1 s old at the first update and still strong; at now + 1 it is 1.1 s old and
    // must have faded to exactly zero.
    hero.damageReceivedAt = now - 0.1;
    figure.Update(hero, now);
    EXPECT_GT(figure.clock().hit, 0.5f);
    figure.Update(hero, now + 1);
    EXPECT_EQ(figure.clock().hit, 0.0f);
    // The test does not reset the casting state or the current skill, so death has to win over
    // both.
    hero.SetHealth(0);
    figure.Update(hero, now + 1);
    EXPECT_EQ(figure.clock().motion, figures::Motion::Death);
    EXPECT_EQ(figure.clock().fallen, 0.0f);  // seen alive before: it falls from here
    figure.Update(hero, now + 2);
    EXPECT_EQ(figure.clock().fallen, 1.0f);
    // One that was already dead when first seen lies at once.
    auto late = figures::CharacterFigure::For(hero);
    // The hero is the same, but this new figure has never seen it alive, so there is no fall to
    // play.
    late.Update(hero, now + 3);
    EXPECT_EQ(late.clock().fallen, 1.0f);
}

TEST_F(FigureTest, EveryBodyStaysWithinItsCollidersRadius) {
    for (std::string_view name : bodies::kAll) {
        Entity& wolf = Make("PlainsWolf");
        // The body is set before the figure is made, since For builds it from the entity's look.
        wolf.body = std::string(name);
        for (float radius : {0.4f, 0.6f, 1.2f}) {
            auto figure = figures::CharacterFigure::For(wolf);
            figure.Update(wolf, h.world.Now());
            const Bounds b = figure.DrawnBounds({0, 0, 0}, Quaternion::Identity(), radius, 1.8f);
            // Across and along: within the circle's square, so bodies side by side never overlap drawn.
            EXPECT_LE(b.extents.x, radius * 1.001f) << name << " at radius " << radius;
            // Depth is measured from the origin to the farther end, because a body need not be
            // centred: one reaching from -0.3 to 0.5 is 0.8 long, yet must fail at radius 0.4. The
            // factor 1.001 leaves room for float rounding.
            EXPECT_LE(std::max(b.Max().z, -b.Min().z), radius * 1.001f) << name << " at radius " << radius;
            // Without a least height, a figure that draws nothing or collapses to a point could
            // pass both radius checks.
            EXPECT_GT(b.Max().y, 0.3f) << name;
        }
    }
}

}  // namespace
}  // namespace dm::test
