#include "protocol/remote_methods.h"

#include <stdexcept>
#include <string>

#include "world/entity.h"
#include "world/movement_nav_agent.h"
#include "world/player/player.h"

namespace dm {

const char* Describe(RemoteKind kind) {
    switch (kind) {
        case RemoteKind::Command:
            return "command";
        case RemoteKind::Broadcast:
            return "broadcast call";
        case RemoteKind::Target:
            return "target call";
    }
    return "unknown kind";
}

void RemoteMethodTable::Add(const RemoteMethod& method) {
    auto refuse = [&](const char* what) {
        throw std::logic_error(std::string("remote method ") + method.name + ": its " + what + " is taken");
    };
    if (method.id == RemoteId::None) throw std::logic_error(std::string("remote method ") + method.name + " has no id");
    if (byId_.count(method.WireId())) refuse("id");
    if (byKey_.count(method.key)) refuse("method");
    if (byName_.count(method.name)) refuse("name");
    byId_[method.WireId()] = rows_.size();
    byKey_[method.key] = rows_.size();
    byName_[method.name] = rows_.size();
    rows_.push_back(method);
}

const RemoteMethod* RemoteMethodTable::ById(net::RemoteMethodId id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &rows_[it->second];
}

const RemoteMethod* RemoteMethodTable::ByKey(const void* key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : &rows_[it->second];
}

const RemoteMethod* RemoteMethodTable::ByName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &rows_[it->second];
}

namespace {

RemoteMethodTable MakeGameTable() {
    using K = RemoteKind;
    RemoteMethodTable t;
    // Entity
    t.Add(Remote<&Entity::RpcOnDamageReceived>(RemoteId::RpcOnDamageReceived, "RpcOnDamageReceived", K::Broadcast));
    t.Add(Remote<&Entity::RpcSkillCastStarted>(RemoteId::RpcSkillCastStarted, "RpcSkillCastStarted", K::Broadcast));
    t.Add(Remote<&Entity::RpcSkillCastFinished>(RemoteId::RpcSkillCastFinished, "RpcSkillCastFinished", K::Broadcast));
    // Player
    t.Add(Remote<&Player::CmdRespawn>(RemoteId::CmdRespawn, "CmdRespawn", K::Command));
    t.Add(Remote<&Player::CmdCancelAction>(RemoteId::CmdCancelAction, "CmdCancelAction", K::Command));
    t.Add(Remote<&Player::CmdIncreaseStrength>(RemoteId::CmdIncreaseStrength, "CmdIncreaseStrength", K::Command));
    t.Add(Remote<&Player::CmdIncreaseIntelligence>(RemoteId::CmdIncreaseIntelligence, "CmdIncreaseIntelligence",
                                                   K::Command));
    t.Add(Remote<&Player::CmdIncreaseExpMultiplier>(RemoteId::CmdIncreaseExpMultiplier, "CmdIncreaseExpMultiplier",
                                                    K::Command));
    t.Add(Remote<&Player::CmdUseSkill>(RemoteId::CmdUseSkill, "CmdUseSkill", K::Command));
    t.Add(Remote<&Player::CmdUpgradeSkill>(RemoteId::CmdUpgradeSkill, "CmdUpgradeSkill", K::Command));
    t.Add(Remote<&Player::CmdSetTarget>(RemoteId::CmdSetTarget, "CmdSetTarget", K::Command));
    t.Add(Remote<&Player::CmdTakeLootGold>(RemoteId::CmdTakeLootGold, "CmdTakeLootGold", K::Command));
    t.Add(Remote<&Player::CmdTakeLootItem>(RemoteId::CmdTakeLootItem, "CmdTakeLootItem", K::Command));
    t.Add(Remote<&Player::CmdSwapInventoryTrash>(RemoteId::CmdSwapInventoryTrash, "CmdSwapInventoryTrash", K::Command));
    t.Add(Remote<&Player::CmdSwapTrashInventory>(RemoteId::CmdSwapTrashInventory, "CmdSwapTrashInventory", K::Command));
    t.Add(Remote<&Player::CmdSwapInventoryInventory>(RemoteId::CmdSwapInventoryInventory, "CmdSwapInventoryInventory",
                                                     K::Command));
    t.Add(Remote<&Player::CmdInventorySplit>(RemoteId::CmdInventorySplit, "CmdInventorySplit", K::Command));
    t.Add(Remote<&Player::CmdInventoryMerge>(RemoteId::CmdInventoryMerge, "CmdInventoryMerge", K::Command));
    t.Add(Remote<&Player::RpcUsedItem>(RemoteId::RpcUsedItem, "RpcUsedItem", K::Broadcast));
    t.Add(Remote<&Player::CmdUseInventoryItem>(RemoteId::CmdUseInventoryItem, "CmdUseInventoryItem", K::Command));
    t.Add(Remote<&Player::CmdSwapInventoryEquip>(RemoteId::CmdSwapInventoryEquip, "CmdSwapInventoryEquip", K::Command));
    t.Add(Remote<&Player::RpcClientOnDeath>(RemoteId::RpcClientOnDeath, "RpcClientOnDeath", K::Broadcast));
    t.Add(Remote<&Player::RpcClientOnLevelup>(RemoteId::RpcClientOnLevelup, "RpcClientOnLevelup", K::Broadcast));
    // Movement: the server-driven agent of monsters (and NPCs and pets), and the player's rubber band
    t.Add(Remote<&NetworkNavMeshAgentCarrier::RpcWarp>(RemoteId::RpcWarp, "RpcWarp", K::Broadcast));
    t.Add(Remote<&Player::CmdMoved>(RemoteId::CmdMoved, "CmdMoved", K::Command));
    t.Add(Remote<&Player::RpcWarp>(RemoteId::RpcWarpRubberbanding, "RpcWarpRubberbanding", K::Broadcast));
    t.Add(Remote<&Player::TargetResetMovement>(RemoteId::TargetResetMovement, "TargetResetMovement", K::Target));
    return t;
}

}  // namespace

const RemoteMethodTable& GameRemoteMethods() {
    static const RemoteMethodTable table = MakeGameTable();
    return table;
}

}  // namespace dm
