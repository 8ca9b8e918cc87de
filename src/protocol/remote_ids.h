#pragma once
// The stable id of every command and call of the game, fixed for good: a retired id is never reused.
// An id is reserved here before its method exists, so that the numbering never shifts; the table in
// remote_methods.cpp wires those whose methods exist. The comment names the class the method belongs to.
#include <cstdint>

namespace dm {

enum class RemoteId : uint16_t {
    None = 0,
    TargetShowNarrativeText = 1,      // Narrative, target call
    RpcDailyRewardComplete = 2,       // Player, broadcast call
    CmdUpdateDailyReward = 3,         // Player, command
    CmdRespawnUpdate = 4,             // Player, command
    CmdSwapInventoryStorage = 5,      // Player, command
    CmdSwapStorageInventory = 6,      // Player, command
    CmdSwapStorageStorage = 7,        // Player, command
    CmdStorageSplit = 8,              // Player, command
    CmdStorageMerge = 9,              // Player, command
    CmdStorageBuy = 10,               // Player, command
    CmdStorageGoldTransfer = 11,      // Player, command
    CmdRespawn = 12,                  // Player, command
    CmdCancelAction = 13,             // Player, command
    CmdIncreaseStrength = 14,         // Player, command
    CmdIncreaseIntelligence = 15,     // Player, command
    CmdIncreaseExpMultiplier = 16,    // Player, command
    CmdTakeLootGold = 17,             // Player, command
    CmdTakeLootItem = 18,             // Player, command
    CmdSwapInventoryTrash = 19,       // Player, command
    CmdSwapTrashInventory = 20,       // Player, command
    CmdSwapInventoryInventory = 21,   // Player, command
    CmdInventorySplit = 22,           // Player, command
    CmdInventoryMerge = 23,           // Player, command
    RpcUsedItem = 24,                 // Player, broadcast call
    CmdUseInventoryItem = 25,         // Player, command
    CmdSwapInventoryEquip = 26,       // Player, command
    CmdUseSkill = 27,                 // Player, command
    CmdUpgradeSkill = 28,             // Player, command
    CmdAcceptQuest = 29,              // Player, command
    CmdCompleteQuest = 30,            // Player, command
    CmdNpcBuyItem = 31,               // Player, command
    CmdNpcSellItem = 32,              // Player, command
    CmdNpcTeleport = 33,              // Player, command
    CmdTradeRequestSend = 34,         // Player, command
    CmdTradeRequestAccept = 35,       // Player, command
    CmdTradeRequestDecline = 36,      // Player, command
    CmdTradeCancel = 37,              // Player, command
    CmdTradeOfferLock = 38,           // Player, command
    CmdTradeOfferGold = 39,           // Player, command
    CmdTradeOfferItem = 40,           // Player, command
    CmdTradeOfferItemClear = 41,      // Player, command
    CmdTradeOfferAccept = 42,         // Player, command
    CmdCraft = 43,                    // Player, command
    TargetCraftingSuccess = 44,       // Player, target call
    TargetCraftingFailed = 45,        // Player, target call
    CmdEnterCoupon = 46,              // Player, command
    CmdUnlockItem = 47,               // Player, command
    CmdGuildInviteTarget = 48,        // Player, command
    CmdGuildInviteAccept = 49,        // Player, command
    CmdGuildInviteDecline = 50,       // Player, command
    CmdGuildKick = 51,                // Player, command
    CmdGuildPromote = 52,             // Player, command
    CmdGuildDemote = 53,              // Player, command
    CmdSetGuildNotice = 54,           // Player, command
    CmdTerminateGuild = 55,           // Player, command
    CmdCreateGuild = 56,              // Player, command
    CmdLeaveGuild = 57,               // Player, command
    CmdPartyInvite = 58,              // Player, command
    CmdPartyInviteAccept = 59,        // Player, command
    CmdPartyInviteDecline = 60,       // Player, command
    CmdPartyKick = 61,                // Player, command
    CmdPartyLeave = 62,               // Player, command
    CmdPartyDismiss = 63,             // Player, command
    CmdPartySetExperienceShare = 64,  // Player, command
    CmdPartySetGoldShare = 65,        // Player, command
    CmdPetSetAutoAttack = 66,         // Player, command
    CmdPetSetDefendOwner = 67,        // Player, command
    CmdPetUnsummon = 68,              // Player, command
    CmdNpcReviveSummonable = 69,      // Player, command
    CmdSetTarget = 70,                // Player, command
    TargetNearest = 71,               // Player, target call
    RpcClientOnDeath = 72,            // Player, broadcast call
    RpcClientOnLevelup = 73,          // Player, broadcast call
    RpcOnDamageReceived = 74,         // Entity, broadcast call
    RpcSkillCastStarted = 75,         // Entity, broadcast call
    RpcSkillCastFinished = 76,        // Entity, broadcast call
    CmdMsgLocal = 77,                 // PlayerChat, command
    CmdMsgAll = 78,                   // PlayerChat, command
    CmdMsgParty = 79,                 // PlayerChat, command
    CmdMsgGuild = 80,                 // PlayerChat, command
    CmdMsgWhisper = 81,               // PlayerChat, command
    TargetMsgWhisperFrom = 82,        // PlayerChat, target call
    TargetMsgWhisperTo = 83,          // PlayerChat, target call
    RpcMsgLocal = 84,                 // PlayerChat, broadcast call
    TargetMsgGuild = 85,              // PlayerChat, target call
    TargetMsgParty = 86,              // PlayerChat, target call
    TargetMsgInfo = 87,               // PlayerChat, target call
    TargetMsgGlobal = 88,             // PlayerChat, target call
    RpcWarp = 89,                     // NetworkNavMeshAgent, broadcast call
    CmdMoved = 90,                    // NetworkNavMeshAgentRubberbanding, command
    RpcWarpRubberbanding = 91,        // NetworkNavMeshAgentRubberbanding, broadcast call
    TargetResetMovement = 92,         // NetworkNavMeshAgentRubberbanding, target call
    CmdUpgradeItem = 93,              // Player, command
    TargetUpgradeResult = 94,         // Player, target call
};

}  // namespace dm
