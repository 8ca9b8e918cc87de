// The storage and daily-reward settings as an author writes them: what `content check` refuses, named
// by file and field, and what it takes.
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "world/daily_reward_settings.h"
#include "world/storage_settings.h"

namespace dm {
namespace {

// One settings file and the outcome the check should have for it.
struct SettingsCase {
    const char* name;
    const char* file;
    const char* json;
    const char* field;  // empty: no error
};

class AccountSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AccountSettingsTest, TheCheckNamesTheFieldOfABadValue) {
    const SettingsCase& c = GetParam();
    std::map<std::string, std::string> files = test::kPlayerContent;
    // Replaces or adds one file in a copy of the shared content, so the other files stay as they
    // are for the next case.
    files[c.file] = c.json;
    ContentErrors errors = test::PlayerTestContent(files)->CheckAll();
    std::string all;
    for (const auto& e : errors) all += e.Text() + "\n";
    if (std::string(c.field).empty()) {
        EXPECT_TRUE(errors.empty()) << all;
        return;
    }
    // Exactly one error: a bad value must not set off a second complaint. The assert also stops
    // the test before errors[0] is read from an empty list.
    ASSERT_EQ(errors.size(), 1u) << all;
    EXPECT_EQ(errors[0].file, c.file);
    // A substring match, so "item" is enough for a field nested in the reward lists, while
    // "BuyStoragePrice[1]" still pins the element.
    EXPECT_NE(errors[0].field.find(c.field), std::string::npos) << all;
}

constexpr const char* kStorage = "settings/Storage.json";
constexpr const char* kDaily = "settings/Daily.json";

// The rows sit on the edges of each range. A ceiling of 2147483647, the largest int32, passes and
// one more is refused. In [100, -5] the error names index 1, since the first price is good. The
// DailyRewards row leaves out the amount and passes, whereas a written amount of 0 is refused. A
// reward without an item list is read far enough for its gold of -1 to be reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountSettingsTest,
    ::testing::Values(
        SettingsCase{"AStorageAsShipped", kStorage,
                     R"({"kind": "StorageSettings", "BuyStoragePrice": [100, 1000], "maxGoldInStorage": 2147483647})", ""},
        SettingsCase{"ACeilingAboveWhatTheDatabaseKeeps", kStorage,
                     R"({"kind": "StorageSettings", "maxGoldInStorage": 2147483648})", "maxGoldInStorage"},
        SettingsCase{"ANegativeCeiling", kStorage, R"({"kind": "StorageSettings", "maxGoldInStorage": -1})",
                     "maxGoldInStorage"},
        SettingsCase{"ANegativePrice", kStorage, R"({"kind": "StorageSettings", "BuyStoragePrice": [100, -5]})",
                     "BuyStoragePrice[1]"},
        SettingsCase{"APriceThatIsNoWholeNumber", kStorage, R"({"kind": "StorageSettings", "BuyStoragePrice": [1.5]})",
                     "BuyStoragePrice[0]"},
        SettingsCase{"NoSlotsPerStep", kStorage, R"({"kind": "StorageSettings", "AmountPurchasedSlots": 0})",
                     "AmountPurchasedSlots"},
        SettingsCase{"DailyRewards", kDaily,
                     R"({"kind": "TovDaily", "ListRewards": [{"name": "One", "gold": 5, "reward": [{"item": "Pebble"}]}]})",
                     ""},
        SettingsCase{"ARewardOfAnUnknownItem", kDaily,
                     R"({"kind": "TovDaily", "ListRewards": [{"reward": [{"item": "Nothing", "amount": 1}]}]})", "item"},
        SettingsCase{"ANegativeRewardGold", kDaily, R"({"kind": "TovDaily", "ListRewards": [{"gold": -1}]})", "gold"},
        SettingsCase{"ARewardOfNoUnits", kDaily,
                     R"({"kind": "TovDaily", "ListRewards": [{"reward": [{"item": "Pebble", "amount": 0}]}]})", "amount"},
        SettingsCase{"ANegativeWait", kDaily, R"({"kind": "TovDaily", "timeInGame": -1})", "timeInGame"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dm
