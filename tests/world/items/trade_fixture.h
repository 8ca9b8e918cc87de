#pragma once
// Two players side by side for trading and crafting: Ada and Bob with bags of their own size, the item
// fixture's content plus tradable items (Gem stacks to 10, Cloak and Charm to 1, Leash a tradable pet
// item), crafting materials (Wood, Iron, Stone) and recipes.
#include <map>
#include <string>

#include "items_fixture.h"
#include "world/scriptable_recipe.h"

namespace dm::test {

// The item fixture's files with the trade and crafting items and these recipes:
//   Planks: 2 Wood + 1 Iron -> Sword, 2 s, always.        Gamble: 1 Stone -> Gem, chance 0.5.
//   EarlyCharm and LateCharm: 1 Gem + 1 Pebble -> Charm and -> Cloak (the first loaded wins).
inline std::map<std::string, std::string> TradeFixtureFiles() {
    std::map<std::string, std::string> files = ItemFixtureFiles();
    files["items/Gem.json"] = R"({"kind": "ScriptableItem", "maxStack": 10, "tradable": true, "destroyable": true})";
    files["items/Cloak.json"] = R"({"kind": "ScriptableItem", "maxStack": 1, "tradable": true})";
    files["items/Charm.json"] = R"({"kind": "ScriptableItem", "maxStack": 1, "tradable": true})";
    files["items/Leash.json"] = R"({"kind": "PetItem", "maxStack": 1, "summonTemplate": "Wolf", "tradable": true})";
    files["items/Wood.json"] = R"({"kind": "ScriptableItem", "maxStack": 20, "tradable": true})";
    files["items/Iron.json"] = R"({"kind": "ScriptableItem", "maxStack": 20, "tradable": true})";
    files["items/Stone.json"] = R"({"kind": "ScriptableItem", "maxStack": 20, "tradable": true})";
    files["recipes/Planks.json"] = R"({"kind": "ScriptableRecipe", "result": "Sword", "craftingTime": 2,
        "ingredients": [{"item": "Wood", "amount": 2}, {"item": "Iron", "amount": 1}]})";
    files["recipes/Gamble.json"] = R"({"kind": "ScriptableRecipe", "result": "Gem", "craftingTime": 0.1,
        "probability": 0.5, "ingredients": [{"item": "Stone", "amount": 1}]})";
    files["recipes/EarlyCharm.json"] = R"({"kind": "ScriptableRecipe", "result": "Charm",
        "ingredients": [{"item": "Gem", "amount": 1}, {"item": "Pebble", "amount": 1}]})";
    files["recipes/LateCharm.json"] = R"({"kind": "ScriptableRecipe", "result": "Cloak",
        "ingredients": [{"item": "Pebble", "amount": 1}, {"item": "Gem", "amount": 1}]})";
    return files;
}

class TradeTest : public ItemsTest {
public:
    explicit TradeTest(GameWorld::Roles roles = {true, false}) : ItemsTest(roles) {
        RegisterRecipeKinds();
        SetCurrentContent(ItemTestContent(TradeFixtureFiles()));
    }

    Player& SpawnNamed(const std::string& name, Vector3 at, int32_t bagSize = 6) {
        return SpawnPlayer(at, bagSize, [&](Player& p) { p.SetName(name); });
    }

    // Ada invites Bob, Bob accepts, and a frame later both are "TRADING".
    void StartTrade(Player& a, Player& b) {
        a.SetTarget(&b);
        a.CmdTradeRequestSend();
        b.CmdTradeRequestAccept();
        h.Step();
    }

    // Both lock and accept, `a` last.
    static void LockAndAccept(Player& a, Player& b) {
        a.CmdTradeOfferLock();
        b.CmdTradeOfferLock();
        b.CmdTradeOfferAccept();
        a.CmdTradeOfferAccept();
    }

    void Step(int frames = 1) { h.Step(frames); }
};

}  // namespace dm::test
