// Characters: the queries of the lobby and the load that rebuilds a player from its rows.
#include <algorithm>

#include "content/name_hash.h"
#include "content/quest_record.h"
#include "content/scriptable_quest.h"
#include "server/database/database_batch.h"
#include "server/database/database_internal.h"
#include "server/database/database_saved_rows.h"
#include "server/database/database_slots.h"
#include "world/character_template.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

namespace {

// How far a stored position may lie from the navigation mesh and still count as on it.
constexpr float kOnMeshTolerance = 0.1f;

const char* kContentFolderHint = " Make sure that its definition is still in the content folder.";

// The columns of "SELECT * FROM characters" by position.
enum CharacterColumn {
    kName,
    kAccount,
    kClass,
    kX,
    kY,
    kZ,
    kLevel,
    kHealth,
    kMana,
    kStrength,
    kIntelligence,
    kExperience,
    kSkillExperience,
    kGold,
    kCoins,
    kOnline,
    kLastSaved,
    kDeleted,
    kRespawn
};

// Adds the slots of one stored list (inventory or equipment) into `list`, which already holds `size`
// empty slots. `list` names the list in the warnings ("LoadInventory").
void LoadSlots(db::Statement& s, const std::string& playerName, SyncList<ItemSlot>& list, int32_t size,
               const char* what, bool keepSummoned) {
    const auto* items = ScriptableItem::dict();
    while (s.Step()) {
        const std::string itemName = s.Text(0);
        const int64_t slot = s.Int(1);
        if (slot >= size) {
            log::Warning("{}: skipped slot {} for {} because it's bigger than size {}", what, slot, playerName, size);
            continue;
        }
        if (slot < 0) {
            log::Warning("{}: skipped slot {} for {} because it's negative", what, slot, playerName);
            continue;
        }
        const ScriptableItem* definition = items ? items->FindByName(itemName) : nullptr;
        if (!definition) {
            log::Warning("{}: skipped item {} for {} because it doesn't exist anymore.{}", what, itemName, playerName,
                         kContentFolderHint);
            continue;
        }
        StoredSlot stored;
        stored.amount = NarrowToInt32(s.Int(2));
        int column = 3;
        if (keepSummoned) {
            stored.summonedHealth = NarrowToInt32(s.Int(column++));
            stored.summonedLevel = NarrowToInt32(s.Int(column++));
            stored.summonedExperience = s.Int(column++);
        }
        stored.upgradeHoles = NarrowToInt32(s.Int(column++));
        stored.upgrade = NarrowToInt32(s.Int(column++));
        stored.upgradeInd = s.Text(column);
        list.Set(static_cast<int32_t>(slot), BuildSlot(*definition, stored, keepSummoned));
    }
}

// Remaining seconds are stored in single precision and never below zero.
double RemainingSeconds(double stored) { return std::max(0.0, static_cast<double>(static_cast<float>(stored))); }

}  // namespace

// ---- lobby queries ----

DbResult<bool> Database::CharacterExists(const std::string& characterName) {
    bool exists = false;
    DbStatus status = Guarded("CharacterExists", [&] {
        auto count =
            Sql().ExecuteScalar("SELECT Count(*) FROM characters WHERE name=@name", {{"@name", characterName}});
        exists = count && std::holds_alternative<int64_t>(*count) && std::get<int64_t>(*count) == 1;
    });
    if (!status) return status;
    return exists;
}

DbStatus Database::CharacterDelete(const std::string& characterName) {
    return Guarded("CharacterDelete", [&] {
        savedRows_->ForgetCharacter(characterName);
        Sql().ExecuteNonQuery("UPDATE characters SET deleted=1 WHERE name=@character", {{"@character", characterName}});
    });
}

DbResult<std::vector<std::string>> Database::CharactersForAccount(const std::string& account) {
    std::vector<std::string> names;
    DbStatus status = Guarded("CharactersForAccount", [&] {
        // By name: the lobby's list, and so the indices a client sends, follow this order.
        db::Statement s = Sql().Prepare(
            "SELECT name FROM characters WHERE account=@account AND deleted=0 ORDER BY name COLLATE NOCASE");
        s.Bind("@account", account);
        while (s.Step()) names.push_back(s.Text(0));
    });
    if (!status) return status;
    return names;
}

// ---- load ----

std::unique_ptr<Player> Database::CharacterLoad(const std::string& characterName,
                                                const std::vector<const CharacterTemplate*>& classTemplates,
                                                bool isPreview) {
    std::unique_ptr<Player> player;
    Guarded("CharacterLoad", [&] {
        db::Statement row = Sql().Prepare("SELECT * FROM characters WHERE name=@name AND deleted=0");
        row.Bind("@name", characterName);
        if (!row.Step()) return;
        const std::string className = row.Text(kClass);
        auto found = std::find_if(classTemplates.begin(), classTemplates.end(),
                                  [&](const CharacterTemplate* t) { return t && t->Name() == className; });
        if (found == classTemplates.end()) {
            log::Error("CharacterLoad: no class template named {} for the character {}", className, characterName);
            return;
        }
        std::unique_ptr<WorldObject> object = (*found)->Create();
        auto* made = dynamic_cast<Player*>(object.get());
        if (!made) {
            log::Error("CharacterLoad: the class template {} makes no player", className);
            return;
        }
        object.release();
        auto p = std::unique_ptr<Player>(made);

        p->SetName(row.Text(kName));
        p->account = row.Text(kAccount);
        p->className = className;
        p->level = std::clamp(NarrowToInt32(row.Int(kLevel)), 1, std::max(p->maxLevel, 1));
        p->strength = NarrowToInt32(row.Int(kStrength));
        p->intelligence = NarrowToInt32(row.Int(kIntelligence));
        p->_experience = std::max<int64_t>(row.Int(kExperience), 0);
        p->skillExperience = std::max<int64_t>(row.Int(kSkillExperience), 0);
        p->SetGold(row.Int(kGold));
        p->coins = row.Int(kCoins);
        // A file from before the respawn column has one more column once migrated; a row read while it
        // is missing keeps the default.
        if (row.ColumnCount() > kRespawn) p->respawnLocation = NarrowToInt32(row.Int(kRespawn));
        const int32_t health = NarrowToInt32(row.Int(kHealth));
        const int32_t mana = NarrowToInt32(row.Int(kMana));
        const auto x = static_cast<float>(row.Real(kX));
        const auto y = static_cast<float>(row.Real(kY));
        const auto z = static_cast<float>(row.Real(kZ));
        row.Reset();
        // Entering the world: the first periodic save writes everything, whatever an earlier stay left.
        if (!isPreview) savedRows_->Forget(p->name(), p->account);

        PlaceLoaded(*p, x, y, z);
        LoadInventory(*p);
        LoadEquipment(*p);
        LoadSkills(*p);
        LoadBuffs(*p);
        LoadQuests(*p);
        LoadGuildOf(*p);
        // The maxima depend on the equipment and buffs just loaded; the setters clamp to them.
        p->SetHealth(health);
        p->SetMana(mana);

        if (!isPreview) {
            // Informational, and behind any save still queued: the writer thread writes it.
            auto mark = std::make_unique<SaveBatch>();
            mark->Add("UPDATE characters SET online=1, lastsaved=@lastsaved WHERE name=@name")
                .Bind("@lastsaved", UtcNowText())
                .Bind("@name", characterName);
            if (!Queue("CharacterLoad", std::move(mark), {})) return;
        }
        InvokeHooks("CharacterLoad_", *p);
        player = std::move(p);
    });
    return player;
}

void Database::PlaceLoaded(Player& player, float x, float y, float z) {
    const Vector3 stored{x, y, z};
    Vector3 at = stored;
    // Without a mesh there is nothing to judge the position by, and it is kept.
    if (const auto& mesh = world_.navMesh(); mesh && !mesh->SamplePosition(stored, kOnMeshTolerance)) {
        if (const StartPosition* start = Player::NearestStartPosition(world_.startPositions(), stored)) {
            at = start->position;
        } else {
            log::Warning("CharacterLoad: {} stands off the navigation mesh and there is no start position",
                         player.name());
        }
    }
    player.agent.SetNavMesh(world_.navMesh());
    player.Warp(at);
}

void Database::LoadInventory(Player& player) {
    const int32_t size = std::max(player.inventorySize, 0);
    for (int32_t i = 0; i < size; ++i) player.inventory.Add(ItemSlot{});
    db::Statement s = Sql().Prepare(
        "SELECT name, slot, amount, summonedHealth, summonedLevel, summonedExperience, upgradeHoles, upgrade, "
        "upgradeInd FROM character_inventory WHERE character=@character");
    s.Bind("@character", player.name());
    LoadSlots(s, player.name(), player.inventory, size, "LoadInventory", true);
}

void Database::LoadEquipment(Player& player) {
    const auto size = static_cast<int32_t>(player.equipmentInfo.size());
    for (int32_t i = 0; i < size; ++i) player.equipment.Add(ItemSlot{});
    db::Statement s = Sql().Prepare(
        "SELECT name, slot, amount, upgradeHoles, upgrade, upgradeInd FROM character_equipment "
        "WHERE character=@character");
    s.Bind("@character", player.name());
    LoadSlots(s, player.name(), player.equipment, size, "LoadEquipment", false);
}

void Database::LoadSkills(Player& player) {
    const double now = world_.Now();
    for (const auto& ref : player.skillTemplates)
        if (const ScriptableSkill* definition = ref.Get()) player.skills.Add(Skill(*definition, now));
    db::Statement s =
        Sql().Prepare("SELECT name, level, castTimeEnd, cooldownEnd FROM character_skills WHERE character=@character");
    s.Bind("@character", player.name());
    while (s.Step()) {
        // A skill the class no longer has is dropped without a word.
        const int32_t hash = GetStableHashCode(s.Text(0));
        int32_t index = -1;
        for (int32_t i = 0; i < player.skills.Count() && index < 0; ++i)
            if (player.skills[static_cast<size_t>(i)].hash == hash) index = i;
        if (index < 0) continue;
        Skill skill = player.skills[static_cast<size_t>(index)];
        skill.level = std::clamp(NarrowToInt32(s.Int(1)), 1, std::max(skill.data().maxLevel, 1));
        skill.castTimeEnd = now + RemainingSeconds(s.Real(2));
        skill.cooldownEnd = now + RemainingSeconds(s.Real(3));
        player.skills.Set(index, skill);
    }
}

void Database::LoadBuffs(Player& player) {
    const double now = world_.Now();
    const auto* skills = ScriptableSkill::dict();
    db::Statement s = Sql().Prepare("SELECT name, level, buffTimeEnd FROM character_buffs WHERE character=@character");
    s.Bind("@character", player.name());
    while (s.Step()) {
        const std::string name = s.Text(0);
        const ScriptableSkill* definition = skills ? skills->FindByName(name) : nullptr;
        if (!definition) {
            log::Warning("LoadBuffs: skipped buff {} for {} because it doesn't exist anymore.{}", name, player.name(),
                         kContentFolderHint);
            continue;
        }
        const auto* buffSkill = dynamic_cast<const BuffSkill*>(definition);
        if (!buffSkill) {
            log::Warning("LoadBuffs: skipped buff {} for {} because it is no buff skill anymore.", name, player.name());
            continue;
        }
        Buff buff(*buffSkill, std::clamp(NarrowToInt32(s.Int(1)), 1, std::max(buffSkill->maxLevel, 1)), now);
        buff.buffTimeEnd = now + RemainingSeconds(s.Real(2));
        player.buffs.Add(buff);
    }
}

void Database::LoadQuests(Player& player) {
    const auto* quests = ScriptableQuest::dict();
    db::Statement s =
        Sql().Prepare("SELECT name, progress, completed FROM character_quests WHERE character=@character");
    s.Bind("@character", player.name());
    while (s.Step()) {
        const ScriptableQuest* definition = quests ? quests->FindByName(s.Text(0)) : nullptr;
        if (!definition) continue;  // a removed quest is dropped without a word
        Quest quest(*definition);
        quest.progress = NarrowToInt32(s.Int(1));
        quest.completed = s.Int(2) != 0;
        player.quests.Add(quest);
    }
}

void Database::LoadGuildOf(Player& player) {
    auto guildName = Sql().ExecuteScalar("SELECT guild FROM character_guild WHERE character=@character",
                                         {{"@character", player.name()}});
    if (!guildName || !std::holds_alternative<std::string>(*guildName)) return;
    const std::string& name = std::get<std::string>(*guildName);
    auto it = guilds_->find(name);
    if (it == guilds_->end()) it = guilds_->emplace(name, ReadGuild(name)).first;
    // A member kicked (or who left) while the guild's rows were not saved again still has its row; the
    // guild in use no longer lists it, and a record the character is not in would leave it stuck in it.
    if (!it->second.Find(player.name())) return;
    player.guild = it->second;
}

}  // namespace dm
