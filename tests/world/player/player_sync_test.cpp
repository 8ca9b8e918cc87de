// Player's synchronized fields own the bits the wire layout gives them, after Entity's eight.
#include <gtest/gtest.h>

#include <functional>

#include "world/player/player.h"

namespace dm {
namespace {

// Checks how writes to a player's synchronized fields show up in the dirty mask. A table pairs
// each field with its bit and a function that changes it; the test applies the change to a fresh
// player, compares the mask, clears it and applies the same change again. A second test does this
// for whole guild records, where equality depends on the contents.
struct BitCase {
    const char* field;
    int bit;
    std::function<void(Player&)> change;
};

TEST(PlayerSyncTest, EachFieldMarksItsOwnBit) {
    // These records are captured by reference in the table below, so they have to live as long as
    // it does.
    Party party;
    party.partyId = 2;
    Guild guild;
    guild.name = "Wardens";
    ItemSlot trash;
    trash.amount = 1;
    // The bits run from 8 to 29 without a gap. Each value must differ from a new player's, or the
    // first write would mark nothing.
    const BitCase cases[] = {
        {"respawnLocation", 8, [](Player& p) { p.respawnLocation = 2; }},
        {"goldInStorage", 9, [](Player& p) { p.goldInStorage = 5; }},
        {"storageSize", 10, [](Player& p) { p.storageSize = 10; }},
        {"strength", 11, [](Player& p) { p.strength = 1; }},
        {"intelligence", 12, [](Player& p) { p.intelligence = 1; }},
        {"expMultiplier", 13, [](Player& p) { p.expMultiplier = 2; }},
        {"experience", 14, [](Player& p) { p.SetExperience(5); }},
        {"skillExperience", 15, [](Player& p) { p.skillExperience = 5; }},
        {"trash", 16, [&](Player& p) { p.trash = trash; }},
        {"tradeRequestFrom", 17, [](Player& p) { p.tradeRequestFrom = std::string("Bram"); }},
        {"tradeStatus", 18, [](Player& p) { p.tradeStatus = TradeStatus::Locked; }},
        {"tradeOfferGold", 19, [](Player& p) { p.tradeOfferGold = 3; }},
        {"craftingTimeEnd", 20, [](Player& p) { p.craftingTimeEnd = 4.5; }},
        {"coins", 21, [](Player& p) { p.coins = 9; }},
        {"guildInviteFrom", 22, [](Player& p) { p.guildInviteFrom = std::string("Cato"); }},
        {"guild", 23, [&](Player& p) { p.guild = guild; }},
        {"party", 24, [&](Player& p) { p.party = party; }},
        {"partyInviteFrom", 25, [](Player& p) { p.partyInviteFrom = std::string("Dara"); }},
        {"activePet", 26, [](Player& p) { p._activePet = ObjectId{7}; }},
        {"activeMount", 27, [](Player& p) { p._activeMount = ObjectId{8}; }},
        {"nextRiskyActionTime", 28, [](Player& p) { p.nextRiskyActionTime = 1.5; }},
        {"nextTarget", 29, [](Player& p) { p._nextTarget = ObjectId{9}; }},
    };
    for (const BitCase& c : cases) {
        Player p;
        c.change(p);
        // Compares the whole mask, so a write that marks a second field fails too. For tradeStatus
        // it must be exactly 1 << 18.
        EXPECT_EQ(p.sync.DirtyMask(), uint64_t{1} << c.bit) << c.field;
        p.sync.ClearDirty();
        c.change(p);  // the same value again sends nothing
        EXPECT_EQ(p.sync.DirtyMask(), 0u) << c.field;
    }
}

TEST(PlayerSyncTest, RecordsCompareFieldByField) {
    Player p;
    Guild guild;
    guild.name = "Wardens";
    guild.members = std::vector<GuildMember>{{"Ayla", 3, true, GuildRank::Master}};
    p.guild = guild;
    p.sync.ClearDirty();
    Guild same = guild;
    p.guild = same;
    EXPECT_EQ(p.sync.DirtyMask(), 0u);
    // Changes the local copy alone. The player keeps its own, so the next assignment finds a
    // difference deep inside the member list.
    same.members->at(0).online = false;
    p.guild = same;
    EXPECT_TRUE(p.sync.IsDirty(Player::kGuild));
    // No members and an empty member list are different records on the wire.
    p.sync.ClearDirty();
    Guild none = guild, empty = guild;
    none.members.reset();
    empty.members.emplace();
    p.guild = none;
    // Cleared in between, so that the bit can come only from replacing the absent list with an
    // empty one.
    p.sync.ClearDirty();
    p.guild = empty;
    EXPECT_TRUE(p.sync.IsDirty(Player::kGuild));
}

}  // namespace
}  // namespace dm
