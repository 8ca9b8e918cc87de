// What a bot with --pets buys with the shipped content: the cheapest pet item the merchant sells that
// its gold covers, then the cheapest mount item its level allows; nothing once it holds both kinds.
#include <gtest/gtest.h>

#include "app/bot.h"
#include "app/commands.h"
#include "content/content.h"
#include "content/scene_definition.h"
#include "support/server_harness.h"
#include "support/temp_dir.h"  // SourceDir

namespace dm {
namespace {

class BotPetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::RegisterAllKinds(); }
    BotPetsTest() : h(Content::FromFolder(test::SourceDir() / "data")) {}
    test::ServerHarness h;
};

TEST_F(BotPetsTest, BuysThePetThenTheMountItsGoldAndLevelAllow) {
    const SceneDefinition* scene = SceneDefinition::dict()->FindByName("Drossmoor");
    ASSERT_NE(scene, nullptr);
    const std::vector<app::BotShop> shops = app::FindShops(*scene);
    struct Case {
        const char* what;
        std::vector<const char*> bag;
        int64_t gold;
        int32_t level;
        std::string wanted;
    };
    const Case cases[] = {
        {"no pet, gold for one", {}, 650, 1, "MarshOwlFeather"},
        {"no pet, too little gold", {}, 649, 1, ""},
        {"a pet, gold for the pony only at level 1", {"WolfCubWhistle"}, 5000, 1, "PlainsPonyBridle"},
        {"a pet, the strider is not cheaper at level 3", {"MarshOwlFeather"}, 5000, 3, "PlainsPonyBridle"},
        {"a pet, too little for any mount", {"MarshOwlFeather"}, 699, 5, ""},
        {"both kinds held", {"MarshOwlFeather", "CanyonStriderReins"}, 5000, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player me;
        for (const char* name : c.bag) me.inventory.Add(ItemSlot(Item(*ScriptableItem::dict()->FindByName(name)), 1));
        me.SetGold(c.gold);
        me.level.Assign(c.level);
        EXPECT_EQ(app::BotPets::WantedPurchase(me, shops), c.wanted);
    }
}

}  // namespace
}  // namespace dm
