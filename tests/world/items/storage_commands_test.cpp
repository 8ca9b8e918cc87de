// The account storage's commands: every exchange, split and merge with its checks, buying room by the
// price table, moving gold under the ceiling, and bad input that changes and sends nothing. Storage and
// inventory together keep every unit and every coin.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>

#include "items_fixture.h"
#include "world/storage_settings.h"

namespace dm {
namespace {

using namespace test;

using Slots = std::vector<std::pair<std::string, int32_t>>;

// Three prices at five slots a step make fifteen slots the most that can be bought. The buying and
// gold cases below are worked out from these numbers, so a change here moves their limits.
const std::map<std::string, std::string> kStorageFiles = {
    {"settings/Storage.json",
     R"({"kind": "StorageSettings", "BuyStoragePrice": [1000, 5000, 20000], "AmountPurchasedSlots": 5,
         "maxGoldInStorage": 1000})"},
};

class StorageTest : public ItemsTest {
protected:
    StorageTest() : ItemsTest(kStorageFiles, {true, false}) {}

    // A player with a bag of three slots and a storage of `storageSlots` slots, both filled from index 0.
    Player& Spawn(const Slots& bag, const Slots& stored, int32_t storageSlots = 3) {
        // The bag size of three matters to the cases: index 2 is the last valid one and 3 the
        // first past the end.
        Player& p = SpawnPlayer({}, 3);
        Fill(p, bag);
        // The size and the list are set together, because the purchase tests expect storageSize
        // and the number of entries to agree.
        p.storageSize = storageSlots;
        for (int32_t i = 0; i < storageSlots; ++i) p.storage.Add(ItemSlot{});
        // An entry with an empty name leaves its slot empty, which lets a case place items with
        // gaps between them.
        for (size_t i = 0; i < stored.size(); ++i)
            if (!stored[i].first.empty())
                p.storage.Set(static_cast<int32_t>(i), SlotOf(stored[i].first, stored[i].second));
        return p;
    }

    // Turns the slots into plain name and amount pairs that compare and print easily. A slot with
    // no units always reads as an empty name and 0, whatever item data may still lie in it.
    static Slots Contents(const SyncList<ItemSlot>& slots) {
        Slots out;
        for (const ItemSlot& s : slots)
            out.push_back(s.amount > 0 ? std::pair{s.item.data().Name(), s.amount} : std::pair{std::string(), 0});
        return out;
    }
};

// ---- the item commands ----

struct ItemCase {
    // Becomes the test's name in the report, so googletest allows only letters, digits and
    // underscores, and no name twice in the suite.
    const char* name;
    // What lies in bag and storage from index 0 on; slots not listed are empty.
    Slots bag, stored;
    std::function<void(Player&)> command;
    Slots bagAfter, storedAfter;  // both empty: nothing changes and nothing is sent
};

class StorageItemCommandTest : public StorageTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(StorageItemCommandTest, ExchangesSplitsAndMergesByTheRules) {
    const ItemCase& c = GetParam();
    Player& p = Spawn(c.bag, c.stored);
    // Taken before the command, for the cases that must leave everything as it was.
    const Slots bagBefore = Contents(p.inventory), storedBefore = Contents(p.storage);
    // Hushed after the setup, so that Silent answers for the command alone and not for the
    // spawning and filling.
    Hush(p);
    c.command(p);
    // The lists themselves must be empty here. A case that ends with three empty slots says so
    // with E3, which has three entries.
    if (c.bagAfter.empty() && c.storedAfter.empty()) {
        EXPECT_TRUE(Silent(p));
        EXPECT_EQ(Contents(p.inventory), bagBefore);
        EXPECT_EQ(Contents(p.storage), storedBefore);
        return;
    }
    EXPECT_EQ(Contents(p.inventory), c.bagAfter);
    EXPECT_EQ(Contents(p.storage), c.storedAfter);
}

// Marks a refused command: as the expected contents of both sides it means that nothing changes
// and nothing is sent.
const Slots kNone = {};
// The full contents of a bag or storage of three slots with nothing in it.
const Slots E3 = {{"", 0}, {"", 0}, {"", 0}};
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The commands take the source index first and the target second. Splitting rounds the moved half
// down: of 9 herbs 4 move and 5 stay, and a single one has no half to move. Merging moves what
// fits under the limit of 20: from 15 onto 10 go 10 units, leaving 5 behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageItemCommandTest,
    ::testing::Values(
        ItemCase{"StoreIntoAnEmptySlot", {{"Herb", 9}}, {}, [](Player& p) { p.CmdSwapInventoryStorage(0, 1); }, E3,
                 {{"", 0}, {"Herb", 9}, {"", 0}}},
        ItemCase{"StoreOntoAnOccupiedSlotExchanges", {{"Herb", 9}}, {{"Pebble", 3}},
                 [](Player& p) { p.CmdSwapInventoryStorage(0, 0); }, {{"Pebble", 3}, {"", 0}, {"", 0}},
                 {{"Herb", 9}, {"", 0}, {"", 0}}},
        ItemCase{"StoringAnEmptySlotIsRefused", {}, {{"Pebble", 3}}, [](Player& p) { p.CmdSwapInventoryStorage(0, 0); },
                 kNone, kNone},
        ItemCase{"TakeOutOntoAnOccupiedSlotExchanges", {{"Herb", 9}}, {{"Pebble", 3}},
                 [](Player& p) { p.CmdSwapStorageInventory(0, 0); }, {{"Pebble", 3}, {"", 0}, {"", 0}},
                 {{"Herb", 9}, {"", 0}, {"", 0}}},
        ItemCase{"TakeOutIntoAnEmptySlot", {}, {{"Relic", 1}}, [](Player& p) { p.CmdSwapStorageInventory(0, 2); },
                 {{"", 0}, {"", 0}, {"Relic", 1}}, E3},
        ItemCase{"StorageSlotsExchange", {}, {{"Relic", 1}, {"", 0}, {"Herb", 4}},
                 [](Player& p) { p.CmdSwapStorageStorage(0, 2); }, E3, {{"Herb", 4}, {"", 0}, {"Relic", 1}}},
        ItemCase{"ASlotDoesNotExchangeWithItself", {}, {{"Relic", 1}}, [](Player& p) { p.CmdSwapStorageStorage(0, 0); },
                 kNone, kNone},
        ItemCase{"SplittingNineLeavesFiveAndMovesFour", {}, {{"Herb", 9}}, [](Player& p) { p.CmdStorageSplit(0, 2); },
                 E3, {{"Herb", 5}, {"", 0}, {"Herb", 4}}},
        ItemCase{"SplittingOntoAnOccupiedSlotIsRefused", {}, {{"Herb", 9}, {"Pebble", 1}},
                 [](Player& p) { p.CmdStorageSplit(0, 1); }, kNone, kNone},
        ItemCase{"AStackOfOneDoesNotSplit", {}, {{"Herb", 1}}, [](Player& p) { p.CmdStorageSplit(0, 1); }, kNone, kNone},
        ItemCase{"MergingFillsUpToTheStackLimit", {}, {{"Herb", 15}, {"Herb", 10}},
                 [](Player& p) { p.CmdStorageMerge(0, 1); }, E3, {{"Herb", 5}, {"Herb", 20}, {"", 0}}},
        ItemCase{"MergingOntoAnotherItemDoesNothing", {}, {{"Pebble", 3}, {"Herb", 4}},
                 [](Player& p) { p.CmdStorageMerge(0, 1); }, kNone, kNone},
        ItemCase{"MergingOntoAFullStackDoesNothing", {}, {{"Herb", 3}, {"Herb", 20}},
                 [](Player& p) { p.CmdStorageMerge(0, 1); }, kNone, kNone},
        ItemCase{"NegativeIndicesAreRefused", {{"Herb", 9}}, {{"Pebble", 3}},
                 [](Player& p) {
                     // Source and target are tried in turn, with the other index valid, so that a
                     // check on only one of them would be noticed. All the commands run in one
                     // case, as none may change or send anything.
                     p.CmdSwapInventoryStorage(-1, 0);
                     p.CmdSwapInventoryStorage(0, -1);
                     p.CmdSwapStorageInventory(-1, 0);
                     p.CmdSwapStorageInventory(0, -1);
                     p.CmdSwapStorageStorage(-1, 0);
                     p.CmdStorageSplit(0, -1);
                     p.CmdStorageMerge(-1, 0);
                 },
                 kNone, kNone},
        ItemCase{"IndicesPastTheEndAreRefused", {{"Herb", 9}}, {{"Pebble", 3}},
                 [](Player& p) {
                     // With three slots on each side, 3 is the first index past the end, where a
                     // check written with <= instead of < would let it through.
                     p.CmdSwapInventoryStorage(0, 3);
                     p.CmdSwapInventoryStorage(3, 0);
                     p.CmdSwapStorageInventory(3, 0);
                     // The largest index the type can hold, against a check that adds to the index
                     // before comparing.
                     p.CmdSwapStorageInventory(0, kMax);
                     p.CmdSwapStorageStorage(0, 3);
                     p.CmdStorageSplit(kMax, 1);
                     p.CmdStorageMerge(0, kMax);
                 },
                 kNone, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, ANewAccountHasNoSlotsSoNothingCanBeStored) {
    // With a storage of no slots even index 0 is past the end, so the refusal needs no rule of its
    // own.
    Player& p = Spawn({{"Herb", 9}}, {}, 0);
    Hush(p);
    p.CmdSwapInventoryStorage(0, 0);
    EXPECT_TRUE(Silent(p));
}

// Storing a pet's item while the pet is out would lose the pet's state; taking a storage item out onto
// such an item would put it into the storage all the same.
TEST_F(StorageTest, AnItemWhoseCreatureIsOutStaysInTheInventoryEitherWay) {
    // Storage slot 0 holds pebbles and slot 1 is empty, so the commands below can try the item
    // against both.
    Player& p = Spawn({}, {{"Pebble", 3}});
    TestCreature& pet = SpawnCreature({3, 0, 0});
    Item whistle(ItemNamed("Relic"));
    // Any item whose summoned id names a living object will do; the Relic is no pet item itself,
    // and the id is written in by hand.
    whistle.summoned = pet.id();
    p.inventory.Set(0, ItemSlot(whistle, 1));
    Hush(p);
    p.CmdSwapInventoryStorage(0, 1);
    p.CmdSwapStorageInventory(0, 0);
    // The source slot is empty here. An exchange would still carry the item into the storage, so
    // this way has to be refused as well.
    p.CmdSwapStorageInventory(1, 0);
    EXPECT_TRUE(Silent(p));
    // Once the creature is gone the item may go.
    h.objects.Destroy(pet.id());
    // The test does not clear the id in the item. What frees it is that the id no longer finds a
    // creature once the step has run.
    h.Step();
    p.CmdSwapInventoryStorage(0, 1);
    EXPECT_EQ(p.storage[1].amount, 1);
}

TEST_F(StorageTest, NoStorageCommandRunsWhileTradingOrDead) {
    for (const std::string& state : {states::kTrading, states::kDead, states::kStunned}) {
        // The contents are chosen so that each command below would work for an idle player:
        // storage slot 2 and bag slot 1 are empty, 9 herbs can be split, and 4 more fit onto 9.
        // Only the state is left as a reason to refuse.
        Player& p = Spawn({{"Herb", 9}}, {{"Herb", 9}, {"Herb", 4}}, 3);
        p._state = state;
        Hush(p);
        p.CmdSwapInventoryStorage(0, 2);
        p.CmdSwapStorageInventory(0, 1);
        p.CmdSwapStorageStorage(0, 1);
        p.CmdStorageSplit(0, 2);
        p.CmdStorageMerge(1, 0);
        EXPECT_TRUE(Silent(p)) << state;
        // The player goes before the next state spawns another one.
        h.objects.Destroy(p.id());
        h.Step();
    }
}

// Random commands with random (also bad) indices never make or lose a unit.
TEST_F(StorageTest, InventoryAndStorageTogetherKeepEveryUnit) {
    Player& p = Spawn({{"Herb", 17}, {"Pebble", 10}, {"Relic", 1}}, {{"Herb", 13}, {"", 0}, {"Pebble", 4}}, 3);
    // Adds up the units by item name over both lists, in 64 bits. Empty slots are left out, so an
    // emptied slot leaves no entry to upset the comparison. At the start this gives 30 herbs, 14
    // pebbles and 1 relic.
    const auto totals = [&] {
        std::map<std::string, int64_t> sum;
        for (const auto* list : {&p.inventory, &p.storage})
            for (const ItemSlot& s : *list)
                if (s.amount > 0) sum[s.item.data().Name()] += s.amount;
        return sum;
    };
    const auto before = totals();
    // The seed is fixed, so a failure comes back with the same commands on the next run.
    std::mt19937 random(26);
    // The range reaches one index past either end of the three slots, which mixes refused commands
    // with working ones. Equal source and target occur too.
    std::uniform_int_distribution<int32_t> index(-1, 3), which(0, 4);
    for (int i = 0; i < 2000; ++i) {
        const int32_t a = index(random), b = index(random);
        switch (which(random)) {
            case 0: p.CmdSwapInventoryStorage(a, b); break;
            case 1: p.CmdSwapStorageInventory(a, b); break;
            case 2: p.CmdSwapStorageStorage(a, b); break;
            case 3: p.CmdStorageSplit(a, b); break;
            default: p.CmdStorageMerge(a, b); break;
        }
    }
    EXPECT_EQ(totals(), before);
}

// Random transfers, most of them refused, never make or lose a coin, and never pass the ceiling.
TEST_F(StorageTest, GoldAndStorageGoldTogetherKeepEveryCoin) {
    // Five slots are given; the gold set below adds up to 1500 + 200 = 1700, the total that must
    // hold after every transfer.
    Player& p = Spawn({}, {}, 5);
    p.SetGold(1500);
    p.goldInStorage = 200;
    std::mt19937 random(26);
    // Reaches below zero and above the total, so requests with a negative side are among those
    // tried.
    std::uniform_int_distribution<int64_t> value(-100, 1800);
    for (int i = 0; i < 2000; ++i) {
        const int64_t inventory = value(random);
        // Two random numbers hardly ever add up to 1700, so every other round makes the sum right.
        // That alone is not enough: 900 and 800 pass, while 600 and 1100 break the ceiling of
        // 1000.
        const int64_t stored = i % 2 ? 1700 - inventory : value(random);
        p.CmdStorageGoldTransfer(inventory, stored);
        // ASSERT stops at the first bad transfer instead of reporting every round that follows it.
        ASSERT_EQ(p.gold() + p.goldInStorage.get(), 1700);
        ASSERT_LE(p.goldInStorage.get(), 1000);
        ASSERT_GE(p.gold(), 0);
    }
}

// ---- buying room ----

struct BuyCase {
    const char* name;
    int64_t gold;
    int32_t size;  // slots bought before
    // What the client claims to buy and pay. The server has to compare both with its own table and
    // not charge what it is told.
    int32_t cells, price;
    bool bought;
};

class StorageBuyTest : public StorageTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(StorageBuyTest, BuysTheNextStepAtItsPriceWithMoreGoldThanThat) {
    const BuyCase& c = GetParam();
    Player& p = Spawn({}, {}, c.size);
    p.SetGold(c.gold);
    p.CmdStorageBuy(c.cells, c.price);
    // A purchase adds one step of five slots; a refusal leaves the size, the slots and the gold
    // alone.
    const int32_t size = c.bought ? c.size + 5 : c.size;
    EXPECT_EQ(p.storageSize.get(), size);
    EXPECT_EQ(p.storage.Count(), size);
    EXPECT_EQ(p.gold(), c.bought ? c.gold - c.price : c.gold);
    for (const ItemSlot& s : p.storage) EXPECT_EQ(s.amount, 0);
}

// The slots already bought choose the price: 0 gives the first, 5 the second, 10 the third, and 15
// is past the end of the table. The gold must be more than the price, so 1001 buys the first step
// and leaves 1, while exactly 1000 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageBuyTest,
    ::testing::Values(BuyCase{"TheFirstStepCosts1000AndGivesFive", 1001, 0, 5, 1000, true},
                      BuyCase{"TheSecondCosts5000", 5001, 5, 5, 5000, true},
                      BuyCase{"TheThirdCosts20000", 20001, 10, 5, 20000, true},
                      BuyCase{"NoStepAfterFifteen", 99999, 15, 5, 20000, false},
                      BuyCase{"GoldEqualToThePriceIsNotEnough", 1000, 0, 5, 1000, false},
                      BuyCase{"AnotherPriceIsRefused", 99999, 0, 5, 5000, false},
                      BuyCase{"ALowerPriceIsRefused", 99999, 5, 5, 1000, false},
                      BuyCase{"ANegativePriceIsRefused", 99999, 0, 5, -1000, false},
                      BuyCase{"AnotherNumberOfCellsIsRefused", 99999, 0, 10, 1000, false},
                      BuyCase{"NegativeCellsAreRefused", 99999, 0, -5, 1000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, MaximumSizeAndNextPriceFollowTheTable) {
    const StorageSettings& s = StorageSettings::Current();
    EXPECT_EQ(s.MaxStorageSize(), 15);
    EXPECT_EQ(s.NextStepPrice(0), 1000);
    EXPECT_EQ(s.NextStepPrice(5), 5000);
    // Fourteen slots hold only two whole steps, so the third price still applies.
    EXPECT_EQ(s.NextStepPrice(14), 20000);
    // -1 stands for no further step.
    EXPECT_EQ(s.NextStepPrice(15), -1);
}

// ---- moving gold ----

struct GoldCase {
    const char* name;
    int64_t gold, stored;
    // The two balances wanted afterwards, not the amount to move: from 500 and 0, asking for 300
    // and 200 deposits 200.
    int64_t newGold, newStored;
    bool accepted;
};

class StorageGoldTest : public StorageTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(StorageGoldTest, MovesGoldThatAddsUpUnderTheCeiling) {
    const GoldCase& c = GetParam();
    Player& p = Spawn({}, {}, 5);
    p.SetGold(c.gold);
    p.goldInStorage = c.stored;
    p.CmdStorageGoldTransfer(c.newGold, c.newStored);
    // Both balances are checked in refused cases too, so a transfer that changes one side before
    // it is turned down would show.
    EXPECT_EQ(p.gold(), c.accepted ? c.newGold : c.gold);
    EXPECT_EQ(p.goldInStorage.get(), c.accepted ? c.newStored : c.stored);
}

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// A request passes if neither side is negative, the sum stays the same and the storage keeps to
// 1000. From 2000 and 0, the request for 1000 and 1000 just passes, while 999 and 1001 has the
// right sum but is over the ceiling.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageGoldTest,
    ::testing::Values(GoldCase{"Deposit", 500, 0, 300, 200, true},
                      GoldCase{"Withdraw", 100, 700, 600, 200, true},
                      GoldCase{"DepositUpToTheCeiling", 2000, 0, 1000, 1000, true},
                      GoldCase{"DepositPastTheCeilingIsRefused", 2000, 0, 999, 1001, false},
                      GoldCase{"MoreInTotalIsRefused", 500, 0, 300, 300, false},
                      GoldCase{"LessInTotalIsRefused", 500, 100, 300, 200, false},
                      GoldCase{"ANegativeGoldIsRefused", 500, 0, -100, 600, false},
                      GoldCase{"ANegativeStorageIsRefused", 500, 100, 700, -100, false},
                      GoldCase{"AWrapAroundIsRefused", 500, 0, kMax64, kMax64 - 500 + 2, false},
                      GoldCase{"ALargeGoldIsRefused", 500, 0, kMax64, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A trade's gold on offer must still be there when it completes: no gold moves while trading.
TEST_F(StorageTest, NoGoldMovesAndNoRoomIsBoughtWhileTrading) {
    Player& p = Spawn({}, {}, 5);
    // Taken one by one, 5000 + 1000 keeps the total and just meets the ceiling, and 6000 is more
    // than the second step's price of 5000. So only the trade can be what stops them.
    p.SetGold(6000);
    p._state = states::kTrading;
    Hush(p);
    p.CmdStorageGoldTransfer(5000, 1000);  // each would be accepted outside a trade
    p.CmdStorageBuy(5, 5000);
    EXPECT_TRUE(Silent(p));
    EXPECT_EQ(p.gold(), 6000);
}

// The window clamps a deposit of all of the gold to the room left under the ceiling; the server keeps
// the ceiling whatever is sent.
TEST_F(StorageTest, StorageGoldAboveTheCeilingMayStillBeWithdrawn) {
    Player& p = Spawn({}, {}, 5);
    p.SetGold(0);
    p.goldInStorage = 1500;  // a ceiling lowered since
    // The sum stays 1500. The new 1400 is still over the ceiling of 1000 but below what lay there,
    // and taking out must stay possible, or the gold would be stuck.
    p.CmdStorageGoldTransfer(100, 1400);
    EXPECT_EQ(p.gold(), 100);
    EXPECT_EQ(p.goldInStorage.get(), 1400);
}

}  // namespace
}  // namespace dm
