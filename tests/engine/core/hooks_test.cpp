#include "engine/core/hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm {
namespace {

// Two classes shaped like the world's: a base whose death step runs its own list, and a derived class
// that runs the base step and then its own list.
struct TestEntity {
    explicit TestEntity(HookRegistry& r) : hooks(r) {}
    virtual ~TestEntity() = default;
    virtual void Die() { hooks.InvokeMany<TestEntity>("Entity", *this, "OnDeath_"); }
    HookRegistry& hooks;
    std::vector<std::string> log;
};

struct TestPlayer : TestEntity {
    using TestEntity::TestEntity;
    void Die() override {
        TestEntity::Die();
        hooks.InvokeMany<TestPlayer>("Player", *this, "OnDeath_");
    }
};

class HooksTest : public testing::Test {
protected:
    // A member that notes its name in the object's log.
    template <typename Self>
    void Add(const std::string& className, const std::string& prefix, const std::string& member) {
        registry.Register<Self>(className, prefix, member, [member](Self& self) { self.log.push_back(member); });
    }

    HookRegistry registry;  // a fresh one per test; the process-wide Hooks() is left alone
};

TEST_F(HooksTest, MembersRunInRegistrationOrder) {
    Add<TestEntity>("Database", "Initialize_", "Initialize_Respawn");
    Add<TestEntity>("Database", "Initialize_", "Initialize_Storage");
    Add<TestEntity>("Database", "Initialize_", "Initialize_Upgrade");
    TestEntity db(registry);
    for (int run = 0; run < 2; ++run) registry.InvokeMany<TestEntity>("Database", db, "Initialize_");
    EXPECT_EQ(db.log, (std::vector<std::string>{"Initialize_Respawn", "Initialize_Storage", "Initialize_Upgrade",
                                                "Initialize_Respawn", "Initialize_Storage", "Initialize_Upgrade"}));
    EXPECT_EQ(registry.MemberNames("Database", "Initialize_"),
              (std::vector<std::string>{"Initialize_Respawn", "Initialize_Storage", "Initialize_Upgrade"}));
}

TEST_F(HooksTest, EmptyListDoesNothing) {
    TestEntity e(registry);
    registry.InvokeMany<TestEntity>("Entity", e, "OnDeath_");
    EXPECT_TRUE(e.log.empty());
    EXPECT_TRUE(registry.MemberNames("Entity", "OnDeath_").empty());
    EXPECT_TRUE(registry.MemberNames("Nobody", "Nothing_").empty());
}

TEST_F(HooksTest, MemberWithoutThePrefixIsRefused) {
    const char* badNames[] = {"Respawn", "OnDeathRespawn", "onDeath_Respawn", "_OnDeath_Respawn", ""};
    for (const char* name : badNames) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Add<TestEntity>("Player", "OnDeath_", name), std::logic_error);
    }
    EXPECT_TRUE(registry.MemberNames("Player", "OnDeath_").empty());
}

TEST_F(HooksTest, EachClassHasItsOwnList) {
    Add<TestEntity>("Entity", "OnDeath_", "OnDeath_EntityStep");
    Add<TestPlayer>("Player", "OnDeath_", "OnDeath_Example");
    Add<TestPlayer>("Player", "OnDeath_", "OnDeath_Respawn");

    TestPlayer player(registry);
    player.TestEntity::Die();  // an Entity step on a Player object runs Entity's list only
    EXPECT_EQ(player.log, (std::vector<std::string>{"OnDeath_EntityStep"}));

    player.log.clear();
    player.Die();  // the Player's death: Entity's list first, then Player's in order
    EXPECT_EQ(player.log, (std::vector<std::string>{"OnDeath_EntityStep", "OnDeath_Example", "OnDeath_Respawn"}));

    TestEntity monster(registry);
    monster.Die();
    EXPECT_EQ(monster.log, (std::vector<std::string>{"OnDeath_EntityStep"}));
}

TEST_F(HooksTest, SamePrefixOnAnotherClassOrAnotherPrefixIsAnotherList) {
    Add<TestEntity>("Monster", "OnDeath_", "OnDeath_Loot");
    Add<TestEntity>("Monster", "OnAggro_", "OnAggro_Shout");
    TestEntity m(registry);
    registry.InvokeMany<TestEntity>("Monster", m, "OnAggro_");
    EXPECT_EQ(m.log, (std::vector<std::string>{"OnAggro_Shout"}));
}

TEST_F(HooksTest, RegisteringTheSameMemberTwiceKeepsOneEntry) {
    // Registration functions may run more than once (each test fixture calls them); a member still runs once.
    Add<TestEntity>("Entity", "Update_", "Update_Regen");
    Add<TestEntity>("Entity", "Update_", "Update_Other");
    Add<TestEntity>("Entity", "Update_", "Update_Regen");
    TestEntity e(registry);
    registry.InvokeMany<TestEntity>("Entity", e, "Update_");
    EXPECT_EQ(e.log, (std::vector<std::string>{"Update_Regen", "Update_Other"}));
}

TEST_F(HooksTest, ArgumentsReachEveryMember) {
    std::vector<std::string> seen;
    registry.Register<TestEntity, int, const std::string&>("Entity", "DealDamageAt_", "DealDamageAt_First",
                                                           [&](TestEntity&, int amount, const std::string& kind) {
                                                               seen.push_back("first " + std::to_string(amount) + kind);
                                                           });
    registry.Register<TestEntity, int, const std::string&>(
        "Entity", "DealDamageAt_", "DealDamageAt_Second", [&](TestEntity&, int amount, const std::string& kind) {
            seen.push_back("second " + std::to_string(amount) + kind);
        });
    TestEntity e(registry);
    registry.InvokeMany<TestEntity, int, const std::string&>("Entity", e, "DealDamageAt_", 12, " Crit");
    EXPECT_EQ(seen, (std::vector<std::string>{"first 12 Crit", "second 12 Crit"}));
}

TEST_F(HooksTest, MemberMayChangeAnArgumentPassedByReference) {
    // Tooltip hooks work on the text builder they are given, one after the other.
    registry.Register<TestEntity, std::string&>("Item", "ToolTip_", "ToolTip_A",
                                                [](TestEntity&, std::string& text) { text += "A"; });
    registry.Register<TestEntity, std::string&>("Item", "ToolTip_", "ToolTip_B",
                                                [](TestEntity&, std::string& text) { text += "B"; });
    TestEntity e(registry);
    std::string text = "tip:";
    registry.InvokeMany<TestEntity, std::string&>("Item", e, "ToolTip_", text);
    EXPECT_EQ(text, "tip:AB");
}

TEST_F(HooksTest, SignatureMismatchIsRefused) {
    Add<TestEntity>("Entity", "OnDeath_", "OnDeath_Step");
    TestEntity e(registry);
    // Registering or invoking the same list with other arguments or another object class.
    EXPECT_THROW((registry.Register<TestEntity, int>("Entity", "OnDeath_", "OnDeath_Other", [](TestEntity&, int) {})),
                 std::logic_error);
    EXPECT_THROW(registry.InvokeMany<TestEntity>("Entity", e, "OnDeath_", 5), std::logic_error);
    TestPlayer p(registry);
    EXPECT_THROW(registry.InvokeMany<TestPlayer>("Entity", p, "OnDeath_"), std::logic_error);
    // The list itself is unchanged by the refused calls.
    registry.InvokeMany<TestEntity>("Entity", e, "OnDeath_");
    EXPECT_EQ(e.log, (std::vector<std::string>{"OnDeath_Step"}));
}

}  // namespace
}  // namespace dm
