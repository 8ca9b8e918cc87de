// Object templates: the family every placeable kind joins, and its plain kind "Prop".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content.h"
#include "content/content_families.h"
#include "content/field_reader.h"
#include "content/object_template.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "scene_test_support.h"

namespace dm {
namespace {

// What a later layer's kind looks like: an object class of its own, made by its template.
class Critter : public WorldObject {
public:
    // "Animal" is the tag a critter keeps when its template gives none; the name stays empty here.
    Critter() : WorldObject("", "Animal") {}
    int legs = 0;
};

// Stands for a kind added outside the base code: Read takes in the extra field, and NewObject
// carries it over to the object.
class CritterTemplate : public ObjectTemplate {
public:
    int legs = 4;
    void Read(FieldReader& r) override {
        // The base call reads the shared fields such as "tag"; without it Wolf's "Monster" would
        // not arrive.
        ObjectTemplate::Read(r);
        r.Read("legs", legs);
    }

protected:
    // Sets just what is special to a critter. The tag is not handled here, yet Wolf ends up with
    // the template's, so the base class applies it after this call.
    std::unique_ptr<WorldObject> NewObject() const override {
        auto critter = std::make_unique<Critter>();
        critter->legs = legs;
        return critter;
    }
};

class ObjectTemplateTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterContentFamilies();
        // "TestCritter" is the text that files put in "kind"; the files using it can be read only
        // after this registration.
        Kinds().Add<ObjectTemplate, CritterTemplate>("TestCritter");
    }
    // The template registry of these files, which must be clean.
    const Registry<ObjectTemplate>& Load(const test::SceneFiles& files) {
        auto source = std::make_shared<MemorySource>();
        for (const auto& [path, text] : files) source->Add(path, text);
        content = std::make_shared<Content>(source);
        // Checks all families and not just templates, so an error anywhere in the files fails the
        // test.
        ContentErrors errors = content->CheckAll();
        EXPECT_TRUE(errors.empty()) << test::Describe(errors);
        const auto* registry = content->Get<ObjectTemplate>();
        // ASSERT macros cannot be used in a function that returns a value, so a throw ends the
        // test instead of dereferencing null.
        if (!registry) throw std::runtime_error("templates did not load");
        return *registry;
    }

    // Holds the content behind the reference that Load returns. A second Load in one test replaces
    // it, so references from the first must not be used afterwards.
    std::shared_ptr<Content> content;
    ManualClock clock;
    Random random;
    // Built from clock and random, so it has to be declared after them: members are constructed in
    // the order of declaration.
    World world{clock, random};
};

TEST_F(ObjectTemplateTest, APropBecomesAnObjectWithItsTagAndCollider) {
    const auto& templates = Load({{"templates/Fence.json", R"({"kind": "Prop", "tag": "Scenery",
        "collider": {"center": [0, 0.5, 0], "size": [3, 1, 0.2], "isTrigger": true}})"}});
    const ObjectTemplate* fence = templates.FindByName("Fence");
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(fence->Name(), "Fence");
    EXPECT_EQ(fence->Kind(), "Prop");

    WorldObject* made = world.Instantiate(*fence, {7, 0, 7});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Fence");
    EXPECT_EQ(made->tag(), "Scenery");
    // Finding the same pointer by tag shows that Instantiate entered the object into the world
    // with its tag already set.
    EXPECT_EQ(world.FindWithTag("Scenery"), made);
    auto* prop = dynamic_cast<Prop*>(made);
    ASSERT_NE(prop, nullptr);
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(prop->collider().has_value());
    EXPECT_EQ(prop->collider()->center, (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(prop->collider()->size, (Vector3{3, 1, 0.2f}));
    EXPECT_TRUE(prop->collider()->isTrigger);
}

TEST_F(ObjectTemplateTest, APropWithoutColliderHasNone) {
    const auto& templates = Load({{"templates/Flower.json", R"({"kind": "Prop"})"}});
    // Create makes the object without placing it in a world, and the caller owns the result.
    auto object = templates.FindByName("Flower")->Create();
    auto* prop = dynamic_cast<Prop*>(object.get());
    ASSERT_NE(prop, nullptr);
    EXPECT_FALSE(prop->collider().has_value());
    EXPECT_EQ(prop->tag(), "");
}

TEST_F(ObjectTemplateTest, KindsOfLaterLayersGetTheTemplatesTagOrKeepTheirOwn) {
    const auto& templates = Load({{"templates/Wolf.json", R"({"kind": "TestCritter", "tag": "Monster"})"},
                                  {"templates/Spider.json", R"({"kind": "TestCritter", "legs": 8})"}});
    auto wolf = templates.FindByName("Wolf")->Create();
    auto spider = templates.FindByName("Spider")->Create();
    EXPECT_EQ(wolf->tag(), "Monster");
    EXPECT_EQ(spider->tag(), "Animal");
    ASSERT_NE(dynamic_cast<Critter*>(spider.get()), nullptr);
    // The static_cast relies on the dynamic_cast asserted just above. The 8 comes from Spider's
    // file, against the default of 4.
    EXPECT_EQ(static_cast<Critter&>(*spider).legs, 8);
}

TEST_F(ObjectTemplateTest, BadTemplatesAreReportedOnTheirField) {
    struct Case {
        const char* what;
        std::string json;
        std::string field;
        std::string says;
    };
    // The collider with a bad centre also leaves out its size, yet one error is expected, so an
    // absent size is not reported.
    const Case cases[] = {
        {"a collider without volume", R"({"kind": "Prop", "collider": {"size": [1, 0, 1]}})", "collider.size",
         "every side of the box must be above 0"},
        {"a collider centre of two numbers", R"({"kind": "Prop", "collider": {"center": [1, 2]}})",
         "collider.center", "expected [x, y, z], found a list of 2 numbers"},
        {"a collider that is a number", R"({"kind": "Prop", "collider": 3})", "collider", "expected an object"},
        {"a misspelt collider field", R"({"kind": "Prop", "collider": {"sise": [1, 1, 1]}})", "collider.sise",
         "did you mean \"size\"?"},
        {"a tag that is a number", R"({"kind": "Prop", "tag": 5})", "tag", "expected a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Load expects clean files, so bad ones go through CheckScene, which returns the errors.
        ContentErrors errors = test::CheckScene({{"templates/Odd.json", c.json}});
        ASSERT_EQ(errors.size(), 1u) << test::Describe(errors);
        EXPECT_EQ(errors[0].file, "templates/Odd.json");
        EXPECT_EQ(errors[0].field, c.field);
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].Text();
    }
}

TEST_F(ObjectTemplateTest, DuplicateTemplateNamesSuggestPrefixingThem) {
    // One file is a Prop and the other a TestCritter: names have to be unique across the family,
    // not per kind.
    ContentErrors errors = test::CheckScene({{"templates/canyon/Skeleton.json", R"({"kind": "Prop"})"},
                                             {"templates/crypt/Skeleton.json", R"({"kind": "TestCritter"})"}});
    ASSERT_EQ(errors.size(), 1u) << test::Describe(errors);
    EXPECT_NE(errors[0].message.find("duplicate ObjectTemplate name \"Skeleton\""), std::string::npos)
        << errors[0].Text();
    // The prefix in the advice is a fixed example; the folders here are canyon and crypt, not
    // Warrior.
    EXPECT_NE(errors[0].message.find("(Warrior)Skeleton"), std::string::npos) << errors[0].Text();
}

}  // namespace
}  // namespace dm
