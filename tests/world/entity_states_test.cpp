#include "world/entity_states.h"

#include <gtest/gtest.h>

#include "world_test_kinds.h"

namespace dm {
namespace {

// The names travel in the synchronized `state` field and clients of other builds compare them: each must
// stay the text it is, and a new entity starts in the first.
TEST(EntityStates, EachNameIsTheTextOnTheWire) {
    struct Case {
        const std::string& name;
        const char* text;
    };
    const Case cases[] = {
        {states::kIdle, "IDLE"},         {states::kMoving, "MOVING"}, {states::kCasting, "CASTING"},
        {states::kStunned, "STUNNED"},   {states::kDead, "DEAD"},     {states::kTrading, "TRADING"},
        {states::kCrafting, "CRAFTING"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, c.text);
    EXPECT_EQ(test::TestEntity().state(), "IDLE");
}

}  // namespace
}  // namespace dm
