// The lobby requests of NetworkManagerMMO: the character list, creation, deletion and the selection
// that puts a character into the world.
#include <algorithm>
#include <memory>
#include <utility>

#include "content/object_template.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "server/database/database.h"
#include "server/database/database_values.h"
#include "server/lobby/network_manager_mmo.h"
#include "server/replication/server_replication.h"
#include "world/character_template.h"
#include "world/game_world.h"
#include "world/guild_system.h"
#include "world/player/player.h"

namespace dm {

namespace {

constexpr const char* kHookClass = NetworkManagerMMO::kClassName;
// What a request that failed on the server's side (the world, a character that does not load) answers:
// the client's screens stop waiting and show it. A failed write is kServerCannotSave.
constexpr const char* kCreateFailed = "character could not be created";
constexpr const char* kSelectFailed = "character could not be loaded";

// A slot holding a new character's default item: no upgrade holes, no upgrade, no runes.
ItemSlot DefaultSlot(const ScriptableItem& item, int32_t amount) {
    return ItemSlot(Item(item), amount, 0, 0, std::vector<int32_t>(kMaxUpgrade, 0));
}

}  // namespace

std::vector<const CharacterTemplate*> NetworkManagerMMO::GetPlayerClasses() const {
    std::vector<const CharacterTemplate*> classes;
    const auto* templates = ObjectTemplate::dict();
    if (!templates) return classes;
    for (const std::string& name : settings.spawnableTemplates)
        if (const auto* c = dynamic_cast<const CharacterTemplate*>(templates->FindByName(name))) classes.push_back(c);
    return classes;
}

const StartPosition* NetworkManagerMMO::GetStartPositionFor(const std::string& className) {
    const auto& starts = world_.startPositions();
    for (const StartPosition& start : starts)
        if (start.className == className) return &start;
    if (starts.empty()) return nullptr;
    // In turn among all of them, the way new characters spread over the unmarked starts.
    return &starts[nextStartPosition_++ % starts.size()];
}

// ---- the character list ----

CharactersAvailableMsg NetworkManagerMMO::MakeCharactersAvailableMessage(const std::string& account) {
    return MakeCharacterList(account, nullptr);
}

CharactersAvailableMsg NetworkManagerMMO::MakeCharacterList(const std::string& account,
                                                            std::vector<std::string>* shown) {
    CharactersAvailableMsg message;
    if (shown) shown->clear();
    const std::vector<const CharacterTemplate*> classes = GetPlayerClasses();
    std::vector<std::unique_ptr<Player>> loaded;
    for (const std::string& name : database_.CharactersForAccount(account).value_or({})) {
        // A preview load leaves the row offline; the object never enters a world. A character that does
        // not load is left out, so the list's indices are the shown ones only.
        std::unique_ptr<Player> player = database_.CharacterLoad(name, classes, true);
        if (!player) continue;
        CharacterPreview preview{player->name(), player->className, {}};
        for (const ItemSlot& slot : player->equipment) preview.equipment.push_back(slot);
        message.characters.push_back(std::move(preview));
        if (shown) shown->push_back(name);
        loaded.push_back(std::move(player));
    }
    // Features add to the previews here, with the loaded characters in list order.
    std::vector<Player*> players;
    for (const auto& p : loaded) players.push_back(p.get());
    Hooks().InvokeMany<CharactersAvailableMsg, const std::vector<Player*>&>(CharactersAvailableMsg::kName, message,
                                                                           "Load_", players);
    return message;
}

void NetworkManagerMMO::SendCharacterList(net::Connection& connection, const std::string& account) {
    connection.Send(MakeCharacterList(account, &shownCharacters_[connection.Id()]));
}

const std::string* NetworkManagerMMO::ShownCharacter(net::ConnectionId connection, const std::string& account,
                                                     int32_t index, std::string* failure) {
    auto it = shownCharacters_.find(connection);
    if (it == shownCharacters_.end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) {
        log::Warning("invalid character index: {} {}", account, index);
        *failure = "invalid character index";
        return nullptr;
    }
    const std::string& name = it->second[static_cast<size_t>(index)];
    // Still the account's: the list shown may be older than the database.
    DbResult<std::vector<std::string>> names = database_.CharactersForAccount(account);
    if (!names.ok()) {
        *failure = "";
        return nullptr;
    }
    const std::vector<std::string>& current = names.value();
    if (std::find(current.begin(), current.end(), name) == current.end()) {
        log::Warning("invalid character index: {} {} ({} is gone)", account, index, name);
        *failure = "invalid character index";
        return nullptr;
    }
    return &name;
}

// ---- creation ----

void NetworkManagerMMO::OnServerCharacterCreate(net::Connection& connection, const CharacterCreateMsg& message) {
    const std::string* found = AccountOf(connection.Id());
    if (!found) {
        log::Warning("CharacterCreate: not in lobby: {} ({})", connection.Id(), connection.Address());
        return ServerSendError(connection, "CharacterCreate: not in lobby", true);
    }
    const std::string account = *found;
    // The new character's first save writes the account's storage as the file has it now.
    if (database_.HasQueuedSaves(account)) return ServerSendError(connection, kStillSaving, false);
    if (!DatabaseUsable()) return ServerSendError(connection, kServerCannotSave, false);
    if (!IsAllowedCharacterName(message.name)) return ServerSendError(connection, "character name not allowed", false);
    // Every database failure below is logged by the database; nothing was made, and the client hears that
    // the server could not save.
    DbResult<bool> exists = database_.CharacterExists(message.name);
    if (!exists.ok()) return ServerSendError(connection, kServerCannotSave, false);
    if (exists.value()) return ServerSendError(connection, "name already exists", false);
    DbResult<std::vector<std::string>> names = database_.CharactersForAccount(account);
    if (!names.ok()) return ServerSendError(connection, kServerCannotSave, false);
    if (static_cast<int64_t>(names.value().size()) >= settings.characterLimit)
        return ServerSendError(connection, "character limit reached", false);
    const std::vector<const CharacterTemplate*> classes = GetPlayerClasses();
    if (message.classIndex < 0 || static_cast<size_t>(message.classIndex) >= classes.size())
        return ServerSendError(connection, "character invalid class", false);

    std::unique_ptr<Player> player = BuildNewCharacter(*classes[static_cast<size_t>(message.classIndex)], message.name,
                                                       account);
    if (!player) return ServerSendError(connection, kCreateFailed, false);
    Hooks().InvokeMany<NetworkManagerMMO, const CharacterCreateMsg&, Player&>(
        kHookClass, *this, "OnServerCharacterCreate_", message, *player);
    // Without the account's rows the first save would overwrite its storage and daily rewards.
    if (!database_.LoadAccountRows(*player).ok()) return ServerSendError(connection, kServerCannotSave, false);
    if (!database_.CharacterSave(*player, false, true).ok())
        return ServerSendError(connection, kServerCannotSave, false);
    log::Info("character created: {} ({}) of account {}", player->name(), player->className, account);
    SendCharacterList(connection, account);
}

std::unique_ptr<Player> NetworkManagerMMO::BuildNewCharacter(const CharacterTemplate& classTemplate,
                                                             const std::string& name, const std::string& account) {
    std::unique_ptr<WorldObject> object = classTemplate.Create();
    auto* made = dynamic_cast<Player*>(object.get());
    if (!made) {
        log::Error("CharacterCreate: the class template {} makes no player", classTemplate.Name());
        return nullptr;
    }
    object.release();
    std::unique_ptr<Player> player(made);
    player->SetName(name);
    player->account = account;
    player->className = classTemplate.Name();
    if (const StartPosition* start = GetStartPositionFor(player->className))
        player->transform().SetPosition(start->position);
    else
        log::Warning("CharacterCreate: the world has no start position; {} starts at the origin", name);

    for (int32_t i = 0; i < player->inventorySize; ++i) {
        const auto index = static_cast<size_t>(i);
        const ScriptableItem* item = index < classTemplate.defaultItems.size()
                                         ? classTemplate.defaultItems[index].item.Get()
                                         : nullptr;
        player->inventory.Add(item ? DefaultSlot(*item, classTemplate.defaultItems[index].amount) : ItemSlot{});
    }
    for (const EquipmentInfo& info : player->equipmentInfo) {
        const ScriptableItem* item = info.defaultItem ? info.defaultItem->item.Get() : nullptr;
        player->equipment.Add(item ? DefaultSlot(*item, info.defaultItem->amount) : ItemSlot{});
    }
    // The maxima include the equipment just put on.
    player->SetHealth(player->healthMax());
    player->SetMana(player->manaMax());
    return player;
}

// ---- deletion ----

void NetworkManagerMMO::OnServerCharacterDelete(net::Connection& connection, const CharacterDeleteMsg& message) {
    const std::string* found = AccountOf(connection.Id());
    if (!found) {
        log::Warning("CharacterDelete: not in lobby: {} ({})", connection.Id(), connection.Address());
        return ServerSendError(connection, "CharacterDelete: not in lobby", true);
    }
    const std::string account = *found;
    // A queued logout save would write the character back undeleted.
    if (database_.HasQueuedSaves(account)) return ServerSendError(connection, kStillSaving, false);
    if (!DatabaseUsable()) return ServerSendError(connection, kServerCannotSave, false);
    // By the list this connection was shown: a character left out of it (its preview did not load) is
    // never what an index means.
    std::string failure;
    const std::string* shown = ShownCharacter(connection.Id(), account, message.index, &failure);
    if (!shown) return ServerSendError(connection, failure.empty() ? kServerCannotSave : failure, false);
    const std::string name = *shown;
    const std::vector<std::string>& list = shownCharacters_[connection.Id()];
    log::Info("delete character: {}", name);
    for (size_t i = 0; i < list.size(); ++i) log::Info("Character {} is named {}", i, list[i]);
    log::Info("Deleting character with index: {}", message.index);
    if (!database_.CharacterDelete(name).ok()) return ServerSendError(connection, kServerCannotSave, false);
    // No save of the character will ever rewrite its guild rows: it leaves the guild now.
    world_.guilds().RemoveDeletedCharacter(name);
    Hooks().InvokeMany<NetworkManagerMMO, const CharacterDeleteMsg&>(kHookClass, *this, "OnServerCharacterDelete_",
                                                                     message);
    SendCharacterList(connection, account);
}

// ---- selection ----

void NetworkManagerMMO::OnServerAddPlayer(net::Connection& connection, int32_t characterIndex) {
    const std::string* found = AccountOf(connection.Id());
    if (!found) {
        log::Warning("AddPlayer: not in lobby: {} ({})", connection.Id(), connection.Address());
        return ServerSendError(connection, "AddPlayer: not in lobby", true);
    }
    const std::string account = *found;
    // The load would read what the file held before the account's last logout.
    if (database_.HasQueuedSaves(account)) return ServerSendError(connection, kStillSaving, false);
    // A character that entered now could not be saved.
    if (!DatabaseUsable()) return ServerSendError(connection, kServerCannotSave, false);
    std::string failure;
    const std::string* shown = ShownCharacter(connection.Id(), account, characterIndex, &failure);
    if (!shown) return ServerSendError(connection, failure.empty() ? kSelectFailed : failure, false);
    const std::vector<const CharacterTemplate*> classes = GetPlayerClasses();
    std::unique_ptr<Player> loaded = database_.CharacterLoad(*shown, classes, false);
    if (!loaded) return RefuseSelection(connection, account);  // the database logged why
    const CharacterTemplate* classTemplate = nullptr;
    for (const CharacterTemplate* c : classes)
        if (c->Name() == loaded->className) classTemplate = c;
    loaded->combatLogoutDelay = settings.combatLogoutDelay;
    const Vector3 at = loaded->position();
    std::unique_ptr<Player> unplaced = std::move(loaded);
    Player* player =
        classTemplate ? static_cast<Player*>(world_.SpawnMadeFrom(std::move(unplaced), *classTemplate, at)) : nullptr;
    if (!player) {
        // The load marked the row online; nobody plays it now.
        if (unplaced) database_.QueueSave(*unplaced, false);
        return RefuseSelection(connection, account);  // the engine world logged why
    }
    if (!replication_.AddPlayer(connection.Id(), *player)) {
        database_.QueueSave(*player, false);
        world_.objects().Destroy(player->id());
        return RefuseSelection(connection, account);
    }
    inWorld_[connection.Id()] = InWorld{player->id(), account, false};
    log::Info("{} of account {} entered the world", player->name(), account);
    Hooks().InvokeMany<NetworkManagerMMO, net::ConnectionId, Player&>(kHookClass, *this, "OnPlayerAdded_",
                                                                      connection.Id(), *player);
    lobby_.erase(connection.Id());
    shownCharacters_.erase(connection.Id());
}

void NetworkManagerMMO::RefuseSelection(net::Connection& connection, const std::string& account) {
    ServerSendError(connection, kSelectFailed, false);
    // The screens cleared their previews when they asked: a fresh list brings them back.
    SendCharacterList(connection, account);
}

}  // namespace dm
