// The database: the periodic save of every online character, measured beside the physical limit of
// writing the same rows, the load of one character, and a login.
//
// Each character carries 30 inventory, 8 equipment, 10 skill, 5 buff and 10 quest rows, and its account
// 20 storage and 31 daily-reward rows: 115 rows with the character's own. The limit writes exactly those
// rows with one prepared insert per table in one transaction, on a file of the same schema with the same
// journal settings; it does not delete, look up names or build texts.
//
// The periodic save writes only what changed since it last wrote a character, so it is measured three
// ways: after a minute of play (BM_CharacterSaveMany, what a running server does every minute), with
// everything forgotten (BM_CharacterSaveManyWhole: every list deleted and written, as the first save after
// a restart does, the one to compare with the limit), and with every row changed (the worst case of
// writing changes one by one). Each is two figures: the time of the game thread, which records the save
// (the benchmark's time), and the writer thread's, which commits it (writer_ms).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "content/content.h"
#include "content/content_families.h"
#include "content/scriptable_quest.h"
#include "content/scriptable_skill.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "server/database/database.h"
#include "server/database/database_values.h"
#include "world/character_template.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {
namespace {

// Each check refuses and Apply does nothing, so this skill can never be cast. It only gives the
// skill rows a concrete content entry to refer to by name.
class BenchSkill : public ScriptableSkill {
public:
    bool CheckSelf(Entity&, int32_t) const override { return false; }
    bool CheckTarget(Entity&) const override { return false; }
    bool CheckDistance(Entity&, int32_t, Vector3&) const override { return false; }
    void Apply(Entity&, int32_t) const override {}
};
// Derives from BuffSkill because MakePlayer casts the entry it finds to BuffSkill and dereferences
// the result. With ScriptableSkill as its base the cast would give null.
class BenchBuff : public BuffSkill {
public:
    bool CheckSelf(Entity&, int32_t) const override { return false; }
    bool CheckTarget(Entity&) const override { return false; }
    bool CheckDistance(Entity&, int32_t, Vector3&) const override { return false; }
    void Apply(Entity&, int32_t) const override {}
};
// Never fulfilled, however far the play steps raise a quest's progress.
class BenchQuest : public ScriptableQuest {
public:
    bool IsFulfilled(const Player&, const Quest&) const override { return false; }
};

// kStorage must not exceed kItems, because the storage is filled with Item0 to Item19 from the
// same set and the lookup result is dereferenced. The number of equipment rows is not set here: it
// follows the class's equipmentInfo.
constexpr int kItems = 30, kSkills = 10, kBuffs = 5, kQuests = 10, kStorage = 20, kDays = 31;

// Builds the content from JSON held in memory, so the database benchmarks do not depend on the
// game's data folder. The kinds are registered first, since each JSON entry names its class by
// "kind". The caller makes the result current.
std::shared_ptr<Content> BenchContent() {
    RegisterContentFamilies();
    RegisterPlayerKinds();
    Kinds().Add<ScriptableSkill, BenchSkill>("BenchSkill");
    Kinds().Add<ScriptableSkill, BenchBuff>("BenchBuff");
    Kinds().Add<ScriptableQuest, BenchQuest>("BenchQuest");
    auto source = std::make_shared<MemorySource>();
    std::string skills;
    for (int i = 0; i < kItems; ++i)
        source->Add("items/Item" + std::to_string(i) + ".json", R"({"kind": "ScriptableItem", "maxStack": 100})");
    for (int i = 0; i < kSkills; ++i) {
        source->Add("skills/Skill" + std::to_string(i) + ".json", R"({"kind": "BenchSkill", "maxLevel": 10})");
        // The comma goes before every name but the first, which keeps the list valid JSON: after
        // two rounds it reads "Skill0", "Skill1".
        skills += (i ? ", \"Skill" : "\"Skill") + std::to_string(i) + "\"";
    }
    for (int i = 0; i < kBuffs; ++i)
        source->Add("skills/Buff" + std::to_string(i) + ".json",
                    R"({"kind": "BenchBuff", "maxLevel": 5, "buffTime": 60})");
    for (int i = 0; i < kQuests; ++i)
        source->Add("quests/Quest" + std::to_string(i) + ".json", R"({"kind": "BenchQuest"})");
    // The limits fit what MakePlayer fills in: levels run from 1 to 50 and the inventory holds
    // kItems (30) slots. Only the plain skills are listed as skill templates, so the buffs do not
    // add to the 10 skill rows.
    source->Add("templates/Warrior.json",
                R"({"kind": "Player", "maxLevel": 50, "inventorySize": 30, "skillTemplates": [)" + skills + "]}");
    return std::make_shared<Content>(source);
}

// A server world, a database file in a fresh folder, and `count` online characters with full lists.
class Server {
public:
    // The order matters. The content must be current before the templates are listed, the database
    // must be connected before the logins, and the clock must be set before MakePlayer reads it
    // for cooldowns and buffs.
    explicit Server(int count)
        : folder_(std::filesystem::temp_directory_path() / ("drossmoor-bench-db-" + std::to_string(::getpid()))),
          random_(3),
          objects_(clock_, random_),
          world_(objects_, {true, false}) {
        log::SetLevel(spdlog::level::warn);
        SetCurrentContent(BenchContent());
        // The folder name depends only on the process id, so successive benchmarks in one run
        // share it. Clearing it gives each Server an empty database, and it also means that two
        // Servers must not be alive at once.
        std::filesystem::remove_all(folder_);
        db = std::make_unique<Database>(world_, folder_ / "Database.sqlite");
        if (!db->Connect()) throw std::runtime_error("no database");
        clock_.Set(100);
        // Keeps the templates that describe a character class. MakePlayer creates from the first
        // one, so the list must not be empty, and BM_CharacterLoad passes the whole list to the
        // load.
        for (const auto& t : ObjectTemplate::dict()->All())
            if (auto* c = dynamic_cast<const CharacterTemplate*>(t.get())) classes.push_back(c);
        for (int i = 0; i < count; ++i) players.push_back(MakePlayer(i));
        // The accounts log in here, outside any timed loop. The online list borrows plain pointers
        // to characters that players owns, so it is valid only as long as players keeps them.
        for (auto& p : players) {
            db->TryLogin(p->account, "0C60C80F961F0E71F3A9B524AF6012062FE037A6");
            online.push_back(p.get());
        }
    }
    ~Server() {
        // The database is let go by hand because db is declared before world_ and would otherwise
        // be destroyed after the world it was given. It also has to go before its folder is
        // deleted.
        db.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path Folder() const { return folder_; }

    // A minute of play for every character, as the save at the end of it finds them: moved, hurt, a
    // little experience and gold; every buff renewed and 3 of the 10 skills used (their remaining
    // times differ), 5 of the 30 inventory slots and 2 of the 10 quests changed; one character in 10
    // changed an equipment slot and 2 storage slots, one in 50 claimed a daily reward.
    void PlayOneMinute() {
        // The clock moves first, so the end times set below are measured from the moment of the
        // next save and still lie ahead of it.
        clock_.Advance(60);
        const double now = clock_.Now();
        ++minute_;
        for (size_t i = 0; i < players.size(); ++i) {
            Player& p = *players[i];
            // Adding the minute to the character's index moves the choice of rows along with each
            // call and spreads it over the characters: character 0 has n = 1 in the first minute
            // and n = 2 in the second, when character 1 has 3.
            const auto n = static_cast<int32_t>(i) + minute_;
            p.transform().SetPosition(p.position() + Vector3{1, 0, 0});
            p.SetHealth(p.health() - 1 - n % 7);
            p._experience = p.experience() + 10;
            p.SetGold(p.gold() + 1);
            for (int32_t b = 0; b < p.buffs.Count(); ++b) {
                Buff buff = p.buffs[static_cast<size_t>(b)];
                // The buff ends 20 to 49 seconds from now, so it is still running when the save
                // comes. Each buff is copied, changed and put back with Set, as are the other list
                // entries below.
                buff.buffTimeEnd = now + 20 + (n + b) % 30;
                p.buffs.Set(b, buff);
            }
            for (int32_t k = 0; k < 3; ++k) {
                // Steps of 3 give three different skills out of 10: n = 1 picks 1, 4 and 7, and n
                // = 8 wraps round to 8, 1 and 4.
                const int32_t s = (n + k * 3) % p.skills.Count();
                Skill skill = p.skills[static_cast<size_t>(s)];
                skill.cooldownEnd = now + 1 + (n + k) % 5;
                p.skills.Set(s, skill);
            }
            for (int32_t k = 0; k < 5; ++k) {
                // Picks a block of five neighbouring slots that moves on with n: n = 1 takes slots
                // 5 to 9, and with 30 slots n = 7 comes back to the same block.
                const int32_t s = (n * 5 + k) % p.inventory.Count();
                ItemSlot slot = p.inventory[static_cast<size_t>(s)];
                // Keeps the amount between 1 and 50, below the maximum stack of 100, and always
                // gives a different number: 30 becomes 32, 49 becomes 1 and 50 becomes 2.
                slot.amount = 1 + (slot.amount + 1) % 50;
                p.inventory.Set(s, slot);
            }
            for (int32_t k = 0; k < 2; ++k) {
                // Two quests five apart, so they differ in a list of 10: n = 1 advances quests 1
                // and 6, n = 7 advances 7 and 2.
                const int32_t q = (n + k * 5) % p.quests.Count();
                Quest quest = p.quests[static_cast<size_t>(q)];
                quest.progress += 1;
                p.quests.Set(q, quest);
            }
            // The count is tested before it is used as a divisor, since a class without equipment
            // slots would make the remainder below divide by zero.
            if (n % 10 == 0 && p.equipment.Count() > 0) {
                ItemSlot slot = p.equipment[static_cast<size_t>(n % p.equipment.Count())];
                slot.upgradeHoles = (slot.upgradeHoles + 1) % 4;
                p.equipment.Set(n % p.equipment.Count(), slot);
                for (int32_t k = 0; k < 2; ++k) {
                    const int32_t s = (n + k) % p.storage.Count();
                    ItemSlot stored = p.storage[static_cast<size_t>(s)];
                    // Cycles through 1 to 20 and never repeats the old amount: 5 becomes 6 and 20
                    // becomes 1.
                    stored.amount = 1 + stored.amount % 20;
                    p.storage.Set(s, stored);
                }
                p.goldInStorage = p.goldInStorage.get() + 5;
            }
            if (n % 50 == 0) {
                // The index starts at 0 while the days start at 1. For n = 50 and 31 days it is
                // 19, which is day 20; MakePlayer left even days at 0, so the row changes to 1. A
                // day that is already 1 keeps its value.
                const int32_t d = n % p.dailyRewards.Count();
                p.dailyRewards.Set(d, {p.dailyRewards[static_cast<size_t>(d)].day, 1});
            }
        }
    }

    // Every row of every character different from the last save.
    void ChangeEverything() {
        // Moving the clock by a second is what makes the skills' new cooldown end differ from the
        // one set by the previous call, as it is always three seconds from now.
        clock_.Advance(1);
        ++minute_;
        for (auto& p : players) {
            // Gives every slot of a list the same new values. The amount alternates between 2 and
            // 1 from call to call, so each slot differs from the previous call even where other
            // fields agree.
            auto touch = [&](SyncList<ItemSlot>& list) {
                for (int32_t s = 0; s < list.Count(); ++s) {
                    ItemSlot slot = list[static_cast<size_t>(s)];
                    slot.upgradeHoles = minute_ % 5;
                    slot.amount = 1 + minute_ % 2;
                    list.Set(s, slot);
                }
            };
            touch(p->inventory);
            touch(p->equipment);
            touch(p->storage);
            for (int32_t s = 0; s < p->skills.Count(); ++s) {
                Skill skill = p->skills[static_cast<size_t>(s)];
                skill.cooldownEnd = clock_.Now() + 3;
                p->skills.Set(s, skill);
            }
            for (int32_t b = 0; b < p->buffs.Count(); ++b) {
                Buff buff = p->buffs[static_cast<size_t>(b)];
                // The end time cannot repeat between two calls: the clock adds 1 second and the
                // remainder adds 1 or takes away 6, so the end moves by +2 or -5 seconds.
                buff.buffTimeEnd = clock_.Now() + 30 + minute_ % 7;
                p->buffs.Set(b, buff);
            }
            for (int32_t q = 0; q < p->quests.Count(); ++q) {
                Quest quest = p->quests[static_cast<size_t>(q)];
                ++quest.progress;
                p->quests.Set(q, quest);
            }
            // The claimed value follows the parity of the minute, so it flips for all days on each
            // call.
            for (int32_t d = 0; d < p->dailyRewards.Count(); ++d)
                p->dailyRewards.Set(d, {p->dailyRewards[static_cast<size_t>(d)].day, minute_ % 2});
            p->goldInStorage = p->goldInStorage.get() + 1;
        }
    }
    // A file with the schema Connect makes.
    void CreateSchema(const std::filesystem::path& file) {
        // The Database object lives only for this call. It leaves the tables behind in the file,
        // which the caller then opens with its own connection.
        Database schema(world_, file);
        if (!schema.Connect()) throw std::runtime_error("no schema");
    }

    std::unique_ptr<Database> db;
    std::vector<const CharacterTemplate*> classes;
    // Owns the characters. They are made straight from the template and are not spawned into
    // world_ here.
    std::vector<std::unique_ptr<Player>> players;
    std::vector<Player*> online;

private:
    // Everything about a character follows from its index and the clock, so each run saves the
    // same data. The steps look up content by name and dereference the result, so they need the
    // entries BenchContent made.
    std::unique_ptr<Player> MakePlayer(int i) {
        std::unique_ptr<WorldObject> object = classes.front()->Create();
        // The downcast is unchecked and relies on the first class being the Warrior template,
        // whose kind is "Player". Releasing the first pointer inside the expression leaves exactly
        // one owner.
        auto p = std::unique_ptr<Player>(static_cast<Player*>(object.release()));
        char name[32];
        // Zero padding keeps the names equally long, as in Hero00042, so the size of the text in
        // the rows does not vary with the index.
        snprintf(name, sizeof name, "Hero%05d", i);
        p->SetName(name);
        p->account = std::string("acct-") + name;
        // Lays the characters out 100 to a row, one unit apart: number 250 stands at x = 50, z =
        // 2.
        p->transform().SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        p->level = 1 + i % 50;
        p->SetGold(1000 + i);
        const auto* items = ScriptableItem::dict();
        for (int s = 0; s < kItems; ++s)
            p->inventory.Add(ItemSlot(Item(*items->FindByName("Item" + std::to_string(s))), 1 + s, 2, s % 3,
                                      std::vector<int32_t>{1, 2, 0, 0, 0, 0, 0}));
        // One item for each slot the class defines, taken from Item0 upwards, so the class may not
        // have more slots than there are items.
        for (size_t s = 0; s < p->equipmentInfo.size(); ++s)
            p->equipment.Add(ItemSlot(Item(*items->FindByName("Item" + std::to_string(s))), 1, 3, 1,
                                      std::vector<int32_t>{2, 0, 0, 0, 0, 0, 0}));
        for (const auto& ref : p->skillTemplates) {
            Skill skill(*ref.Get(), clock_.Now());
            skill.level = 3;
            // The remaining 2.5 seconds are the value RowsOf writes for each skill in the limit
            // benchmark; the two should be changed together.
            skill.cooldownEnd = clock_.Now() + 2.5;
            p->skills.Add(skill);
        }
        const auto* skills = ScriptableSkill::dict();
        for (int b = 0; b < kBuffs; ++b)
            p->buffs.Add(
                Buff(*dynamic_cast<const BuffSkill*>(skills->FindByName("Buff" + std::to_string(b))), 2, clock_.Now()));
        for (int q = 0; q < kQuests; ++q) {
            Quest quest(*ScriptableQuest::dict()->FindByName("Quest" + std::to_string(q)));
            quest.progress = q;
            p->quests.Add(quest);
        }
        p->storageSize = kStorage;
        for (int s = 0; s < kStorage; ++s)
            p->storage.Add(
                ItemSlot(Item(*items->FindByName("Item" + std::to_string(s))), 5, 0, 0, std::vector<int32_t>(7, 0)));
        for (int d = 1; d <= kDays; ++d) p->dailyRewards.Add({d, d % 2});
        return p;
    }

    std::filesystem::path folder_;
    int32_t minute_ = 0;
    ManualClock clock_;
    Random random_;
    World objects_;
    GameWorld world_;
};

// The smoke run uses 10 characters instead of 1,000. MeasureSaveMany reads this both for its
// server and for its rows counter, so the two agree.
int Count() { return bench::Smoke() ? 10 : 1000; }

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

enum class Between { kOneMinute, kForgotten, kEverythingChanged };

// The periodic save of every character, after `between` happened to them since the last one, as the
// server does it: recorded on the game thread (the time measured: what a frame pays) and committed by
// the writer thread (writer_ms: from the hand-over to the commit, which the next save waits for here
// only so that the saves do not overlap).
void MeasureSaveMany(benchmark::State& state, Between between) {
    Server server(Count());
    // The rows exist from here on, as in a running server.
    server.db->QueueSaveMany(server.online, true);
    server.db->Flush(std::chrono::minutes(5));
    double writer = 0;
    for (auto _ : state) {
        state.PauseTiming();
        switch (between) {
            case Between::kOneMinute:
                server.PlayOneMinute();
                break;
            case Between::kForgotten:
                server.db->ForgetSavedRows();
                break;
            case Between::kEverythingChanged:
                server.ChangeEverything();
                break;
        }
        state.ResumeTiming();
        const auto handedOver = std::chrono::steady_clock::now();
        if (!server.db->QueueSaveMany(server.online, true)) state.SkipWithError("save not recorded");
        state.PauseTiming();
        if (!server.db->Flush(std::chrono::minutes(5)).empty()) state.SkipWithError("save not written");
        writer += Seconds(handedOver, std::chrono::steady_clock::now());
        state.ResumeTiming();
    }
    state.counters["writer_ms"] = benchmark::Counter(writer * 1000, benchmark::Counter::kAvgIterations);
    state.counters["rows"] =
        static_cast<double>(Count()) * (1 + kItems + 8 + kSkills + kBuffs + kQuests + kStorage + kDays);
}

// Target: at most 5 ms on the game thread for 1,000 characters (the writer's commit shown beside it).
void BM_CharacterSaveMany(benchmark::State& state) { MeasureSaveMany(state, Between::kOneMinute); }
// Target: writer_ms at most 1.5 times BM_BulkInsertLimit.
void BM_CharacterSaveManyWhole(benchmark::State& state) { MeasureSaveMany(state, Between::kForgotten); }
// Shown: the worst case of writing changed rows one by one.
void BM_CharacterSaveManyAllChanged(benchmark::State& state) { MeasureSaveMany(state, Between::kEverythingChanged); }

// The same rows as plain values, ready to bind.
struct Rows {
    struct Character {
        std::string name, account;
        float x, z;
        int32_t level;
        int64_t gold;
    };
    // One shape for the three item tables. The owner is the character's name for inventory and
    // equipment, but the account for storage.
    struct Slot {
        std::string owner, item, upgradeInd;
        int32_t slot, amount, holes, upgrade;
    };
    // Shared by skills, buffs and quests. For a quest, level carries the progress; a and b are the
    // times: 0 and 2.5 for a skill, 60 in a for a buff.
    struct Named {
        std::string owner, name;
        int32_t level;
        float a, b;
    };
    std::vector<Character> characters;
    std::vector<Slot> inventory, equipment, storage;
    std::vector<Named> skills, buffs, quests;
    std::vector<std::pair<std::string, DailyRewardsStruct>> days;
};

// Does the name lookups and text building ahead of the timed loop and copies the results, so the
// limit measures only binding and writing. The rows must outlive the inserts, which bind their
// strings without copying them.
Rows RowsOf(const Server& server) {
    Rows rows;
    const auto* items = ScriptableItem::dict();
    const auto* skills = ScriptableSkill::dict();
    for (const auto& p : server.players) {
        rows.characters.push_back({p->name(), p->account, p->position().x, p->position().z, p->level, p->gold()});
        auto slots = [&](const SyncList<ItemSlot>& list, const std::string& owner, std::vector<Rows::Slot>& out) {
            for (int32_t i = 0; i < list.Count(); ++i) {
                const ItemSlot& s = list[static_cast<size_t>(i)];
                out.push_back({owner, items->Find(s.item.hash)->Name(), UpgradeIndicesText(s), i, s.amount,
                               s.upgradeHoles, s.upgrade});
            }
        };
        slots(p->inventory, p->name(), rows.inventory);
        slots(p->equipment, p->name(), rows.equipment);
        slots(p->storage, p->account, rows.storage);
        for (const Skill& s : p->skills)
            rows.skills.push_back({p->name(), skills->Find(s.hash)->Name(), s.level, 0, 2.5f});
        for (const Buff& b : p->buffs) rows.buffs.push_back({p->name(), skills->Find(b.hash)->Name(), b.level, 60, 0});
        for (const Quest& q : p->quests)
            rows.quests.push_back({p->name(), ScriptableQuest::dict()->Find(q.hash)->Name(), q.progress, 0, 0});
        for (const DailyRewardsStruct& d : p->dailyRewards) rows.days.emplace_back(p->account, d);
    }
    return rows;
}

// Three codes count as success: OK from most calls, DONE from a finished statement and ROW from
// one that has a row ready. The message is read from the connection, so this must directly follow
// the call it checks.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

// One prepared insert per table, reused row after row.
class BulkInsert {
public:
    // If preparing fails this throws and the destructor does not run. Nothing leaks, because
    // SQLite leaves the statement null on an error.
    BulkInsert(sqlite3* db, const char* sql) : db_(db) { Check(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr), db); }
    ~BulkInsert() { sqlite3_finalize(stmt_); }
    BulkInsert& Text(int i, const std::string& v) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the string must stay
        // alive and unchanged until Run has stepped the statement. Parameter numbers start at 1.
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        return *this;
    }
    BulkInsert& Int(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    BulkInsert& Real(int i, double v) {
        sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    // The reset makes the statement ready for the next row. It does not clear the bound values, so
    // each row has to bind every parameter or it would inherit the previous row's.
    void Run() {
        Check(sqlite3_step(stmt_), db_);
        sqlite3_reset(stmt_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The physical limit: the same rows into empty tables of the same schema, with the same settings.
void BM_BulkInsertLimit(benchmark::State& state) {
    // This server only supplies the characters' values and a folder; its own database is not saved
    // to here.
    Server server(Count());
    const Rows rows = RowsOf(server);
    const auto file = server.Folder() / "Limit.sqlite";
    server.CreateSchema(file);
    sqlite3* db = nullptr;
    Check(sqlite3_open(file.string().c_str(), &db), db);
    sqlite3_busy_timeout(db, Database::kBusyTimeoutMs);
    // With a write-ahead log, NORMAL does not sync on each commit but at checkpoints, so the
    // commit time measured below is mostly writing. A negative cache size is in KiB: 65,536 KiB is
    // 64 MiB.
    Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-65536", nullptr,
                       nullptr, nullptr),
          db);
    double commit = 0;
    {
        // The inserts live in an inner block so that their statements are finalized before
        // sqlite3_close, which refuses to close a connection that still has prepared statements.
        BulkInsert characters(db,
                              "INSERT INTO characters VALUES (?1, ?2, 'Warrior', ?3, 0, ?4, ?5, 100, 100, 0, 0, 0, 0, "
                              "?6, 0, 1, '2024-01-01 00:00:00', 0, -1)");
        BulkInsert inventory(db, "INSERT INTO character_inventory VALUES (?1, ?2, ?3, ?4, 0, 0, 0, ?5, ?6, ?7)");
        BulkInsert equipment(db, "INSERT INTO character_equipment VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        BulkInsert skills(db, "INSERT INTO character_skills VALUES (?1, ?2, ?3, ?4, ?5)");
        BulkInsert buffs(db, "INSERT INTO character_buffs VALUES (?1, ?2, ?3, ?4)");
        BulkInsert quests(db, "INSERT INTO character_quests VALUES (?1, ?2, ?3, 0)");
        BulkInsert storage(db, "INSERT INTO character_storage VALUES (?1, ?2, ?3, ?4, 0, 0, 0, ?5, ?6, ?7)");
        BulkInsert days(db, "INSERT INTO character_dailyRewards VALUES (?1, ?2, ?3)");
        // Works for all three item tables because their inserts number the parameters alike; the
        // extra columns of inventory and storage are constants in the SQL.
        auto slots = [](BulkInsert& insert, const std::vector<Rows::Slot>& list) {
            for (const auto& r : list)
                insert.Text(1, r.owner)
                    .Int(2, r.slot)
                    .Text(3, r.item)
                    .Int(4, r.amount)
                    .Int(5, r.holes)
                    .Int(6, r.upgrade)
                    .Text(7, r.upgradeInd)
                    .Run();
        };
        for (auto _ : state) {
            // The tables are emptied with the timer stopped, so each iteration writes into empty
            // tables and the deletes do not count towards the limit.
            state.PauseTiming();
            Check(sqlite3_exec(
                      db,
                      "DELETE FROM characters; DELETE FROM character_inventory; DELETE FROM character_equipment; "
                      "DELETE FROM character_skills; DELETE FROM character_buffs; DELETE FROM character_quests; "
                      "DELETE FROM character_storage; DELETE FROM character_dailyRewards",
                      nullptr, nullptr, nullptr),
                  db);
            state.ResumeTiming();
            // Takes the write lock at once rather than at the first insert. Without one
            // transaction around the inserts, each row would be committed on its own.
            Check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
            for (const auto& c : rows.characters)
                characters.Text(1, c.name)
                    .Text(2, c.account)
                    .Real(3, c.x)
                    .Real(4, c.z)
                    .Int(5, c.level)
                    .Int(6, c.gold)
                    .Run();
            slots(inventory, rows.inventory);
            slots(equipment, rows.equipment);
            for (const auto& r : rows.skills)
                skills.Text(1, r.owner).Text(2, r.name).Int(3, r.level).Real(4, r.a).Real(5, r.b).Run();
            for (const auto& r : rows.buffs) buffs.Text(1, r.owner).Text(2, r.name).Int(3, r.level).Real(4, r.a).Run();
            for (const auto& r : rows.quests) quests.Text(1, r.owner).Text(2, r.name).Int(3, r.level).Run();
            slots(storage, rows.storage);
            for (const auto& [account, d] : rows.days) days.Text(1, account).Int(2, d.day).Int(3, d.get).Run();
            // The commit is timed separately but stays part of the iteration's time, so it can be
            // set beside the commit_ms of the periodic save.
            const auto t = std::chrono::steady_clock::now();
            Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
            commit += Seconds(t, std::chrono::steady_clock::now());
        }
    }
    sqlite3_close(db);
    state.counters["commit_ms"] = benchmark::Counter(commit * 1000, benchmark::Counter::kAvgIterations);
    // Counts the rows actually collected, so it can be checked against the calculated counter of
    // the saves.
    state.counters["rows"] = static_cast<double>(rows.characters.size() + rows.inventory.size() +
                                                 rows.equipment.size() + rows.skills.size() + rows.buffs.size() +
                                                 rows.quests.size() + rows.storage.size() + rows.days.size());
}

// Target: under 1 ms for a character with all its rows (the load into the world, which marks it online).
void BM_CharacterLoad(benchmark::State& state) {
    Server server(Count());
    // Writes the rows the load is going to read; the constructor only makes the characters in
    // memory and logs their accounts in.
    server.db->CharacterSaveMany(server.online, false);
    // A character from the middle of the list, Hero00500 of 1,000 or Hero00005 in a smoke run, so
    // the lookup is not that of the first or last row.
    const std::string name = server.players[server.players.size() / 2]->name();
    for (auto _ : state) {
        auto p = server.db->CharacterLoad(name, server.classes, false);
        if (!p) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(p.get());
    }
}

// Target: well under 1 ms on the main thread (the salted hash of an existing account, and the row update).
void BM_TryLogin(benchmark::State& state) {
    // The constructor has already logged this account in once, so even the first timed login meets
    // an account known to the database.
    Server server(1);
    for (auto _ : state)
        if (!server.db->TryLogin(server.players[0]->account, "0C60C80F961F0E71F3A9B524AF6012062FE037A6"))
            state.SkipWithError("login failed");
}

// These benchmarks report wall-clock time, because waiting for the disk does not show up as CPU
// time of the process.
BENCHMARK(BM_CharacterSaveMany)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CharacterSaveManyWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CharacterSaveManyAllChanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BulkInsertLimit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CharacterLoad)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_TryLogin)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace dm

// Stands outside the namespaces because it defines main, which has to be a global function.
BENCHMARK_MAIN();
