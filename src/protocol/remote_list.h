#pragma once
// Every command and call of the game, declared once; the ids, the names, the kinds and the method table
// all come from this list. An id is fixed for good: a retired id is never reused, and an id is reserved
// here before its method exists, so that the numbering never shifts.
//
//   METHOD(id, Name, Kind, Class, &Type::Method)   wired: the method runs when the id arrives
//   RESERVED(id, Name, Kind, Class)                 no method yet: the id counts as unknown on the wire
//
// Kind is Command (client to server), Broadcast (to every observer) or Target (to the owner). Class is
// the networked class the method belongs to, as docs/protocol.md names it; Name is the wire name, which
// differs from the method's own name only where two classes have a method of the same name (RpcWarp).
// A list entry's tokens are only expanded where the table is built, so this header includes nothing.

#define DM_REMOTE_METHODS(METHOD, RESERVED) \
    RESERVED(1, TargetShowNarrativeText, Target, Narrative)                                     \
    RESERVED(2, RpcDailyRewardComplete, Broadcast, Player)                                      \
    RESERVED(3, CmdUpdateDailyReward, Command, Player)                                          \
    RESERVED(4, CmdRespawnUpdate, Command, Player)                                              \
    RESERVED(5, CmdSwapInventoryStorage, Command, Player)                                       \
    RESERVED(6, CmdSwapStorageInventory, Command, Player)                                       \
    RESERVED(7, CmdSwapStorageStorage, Command, Player)                                         \
    RESERVED(8, CmdStorageSplit, Command, Player)                                               \
    RESERVED(9, CmdStorageMerge, Command, Player)                                               \
    RESERVED(10, CmdStorageBuy, Command, Player)                                                \
    RESERVED(11, CmdStorageGoldTransfer, Command, Player)                                       \
    METHOD(12, CmdRespawn, Command, Player, &Player::CmdRespawn)                                \
    METHOD(13, CmdCancelAction, Command, Player, &Player::CmdCancelAction)                      \
    METHOD(14, CmdIncreaseStrength, Command, Player, &Player::CmdIncreaseStrength)              \
    METHOD(15, CmdIncreaseIntelligence, Command, Player, &Player::CmdIncreaseIntelligence)      \
    METHOD(16, CmdIncreaseExpMultiplier, Command, Player, &Player::CmdIncreaseExpMultiplier)    \
    METHOD(17, CmdTakeLootGold, Command, Player, &Player::CmdTakeLootGold)                      \
    METHOD(18, CmdTakeLootItem, Command, Player, &Player::CmdTakeLootItem)                      \
    METHOD(19, CmdSwapInventoryTrash, Command, Player, &Player::CmdSwapInventoryTrash)          \
    METHOD(20, CmdSwapTrashInventory, Command, Player, &Player::CmdSwapTrashInventory)          \
    METHOD(21, CmdSwapInventoryInventory, Command, Player, &Player::CmdSwapInventoryInventory)  \
    METHOD(22, CmdInventorySplit, Command, Player, &Player::CmdInventorySplit)                  \
    METHOD(23, CmdInventoryMerge, Command, Player, &Player::CmdInventoryMerge)                  \
    METHOD(24, RpcUsedItem, Broadcast, Player, &Player::RpcUsedItem)                            \
    METHOD(25, CmdUseInventoryItem, Command, Player, &Player::CmdUseInventoryItem)              \
    METHOD(26, CmdSwapInventoryEquip, Command, Player, &Player::CmdSwapInventoryEquip)          \
    METHOD(27, CmdUseSkill, Command, Player, &Player::CmdUseSkill)                              \
    METHOD(28, CmdUpgradeSkill, Command, Player, &Player::CmdUpgradeSkill)                      \
    METHOD(29, CmdAcceptQuest, Command, Player, &Player::CmdAcceptQuest)                        \
    METHOD(30, CmdCompleteQuest, Command, Player, &Player::CmdCompleteQuest)                    \
    RESERVED(31, CmdNpcBuyItem, Command, Player)                                                \
    RESERVED(32, CmdNpcSellItem, Command, Player)                                               \
    RESERVED(33, CmdNpcTeleport, Command, Player)                                               \
    RESERVED(34, CmdTradeRequestSend, Command, Player)                                          \
    RESERVED(35, CmdTradeRequestAccept, Command, Player)                                        \
    RESERVED(36, CmdTradeRequestDecline, Command, Player)                                       \
    RESERVED(37, CmdTradeCancel, Command, Player)                                               \
    RESERVED(38, CmdTradeOfferLock, Command, Player)                                            \
    RESERVED(39, CmdTradeOfferGold, Command, Player)                                            \
    RESERVED(40, CmdTradeOfferItem, Command, Player)                                            \
    RESERVED(41, CmdTradeOfferItemClear, Command, Player)                                       \
    RESERVED(42, CmdTradeOfferAccept, Command, Player)                                          \
    RESERVED(43, CmdCraft, Command, Player)                                                     \
    RESERVED(44, TargetCraftingSuccess, Target, Player)                                         \
    RESERVED(45, TargetCraftingFailed, Target, Player)                                          \
    RESERVED(46, CmdEnterCoupon, Command, Player)                                               \
    RESERVED(47, CmdUnlockItem, Command, Player)                                                \
    RESERVED(48, CmdGuildInviteTarget, Command, Player)                                         \
    RESERVED(49, CmdGuildInviteAccept, Command, Player)                                         \
    RESERVED(50, CmdGuildInviteDecline, Command, Player)                                        \
    RESERVED(51, CmdGuildKick, Command, Player)                                                 \
    RESERVED(52, CmdGuildPromote, Command, Player)                                              \
    RESERVED(53, CmdGuildDemote, Command, Player)                                               \
    RESERVED(54, CmdSetGuildNotice, Command, Player)                                            \
    RESERVED(55, CmdTerminateGuild, Command, Player)                                            \
    RESERVED(56, CmdCreateGuild, Command, Player)                                               \
    RESERVED(57, CmdLeaveGuild, Command, Player)                                                \
    RESERVED(58, CmdPartyInvite, Command, Player)                                               \
    RESERVED(59, CmdPartyInviteAccept, Command, Player)                                         \
    RESERVED(60, CmdPartyInviteDecline, Command, Player)                                        \
    RESERVED(61, CmdPartyKick, Command, Player)                                                 \
    RESERVED(62, CmdPartyLeave, Command, Player)                                                \
    RESERVED(63, CmdPartyDismiss, Command, Player)                                              \
    RESERVED(64, CmdPartySetExperienceShare, Command, Player)                                   \
    RESERVED(65, CmdPartySetGoldShare, Command, Player)                                         \
    RESERVED(66, CmdPetSetAutoAttack, Command, Player)                                          \
    RESERVED(67, CmdPetSetDefendOwner, Command, Player)                                         \
    RESERVED(68, CmdPetUnsummon, Command, Player)                                               \
    RESERVED(69, CmdNpcReviveSummonable, Command, Player)                                       \
    METHOD(70, CmdSetTarget, Command, Player, &Player::CmdSetTarget)                            \
    RESERVED(71, TargetNearest, Target, Player)                                                 \
    METHOD(72, RpcClientOnDeath, Broadcast, Player, &Player::RpcClientOnDeath)                  \
    METHOD(73, RpcClientOnLevelup, Broadcast, Player, &Player::RpcClientOnLevelup)              \
    METHOD(74, RpcOnDamageReceived, Broadcast, Entity, &Entity::RpcOnDamageReceived)            \
    METHOD(75, RpcSkillCastStarted, Broadcast, Entity, &Entity::RpcSkillCastStarted)            \
    METHOD(76, RpcSkillCastFinished, Broadcast, Entity, &Entity::RpcSkillCastFinished)          \
    RESERVED(77, CmdMsgLocal, Command, PlayerChat)                                              \
    RESERVED(78, CmdMsgAll, Command, PlayerChat)                                                \
    RESERVED(79, CmdMsgParty, Command, PlayerChat)                                              \
    RESERVED(80, CmdMsgGuild, Command, PlayerChat)                                              \
    RESERVED(81, CmdMsgWhisper, Command, PlayerChat)                                            \
    RESERVED(82, TargetMsgWhisperFrom, Target, PlayerChat)                                      \
    RESERVED(83, TargetMsgWhisperTo, Target, PlayerChat)                                        \
    RESERVED(84, RpcMsgLocal, Broadcast, PlayerChat)                                            \
    RESERVED(85, TargetMsgGuild, Target, PlayerChat)                                            \
    RESERVED(86, TargetMsgParty, Target, PlayerChat)                                            \
    RESERVED(87, TargetMsgInfo, Target, PlayerChat)                                             \
    RESERVED(88, TargetMsgGlobal, Target, PlayerChat)                                           \
    METHOD(89, RpcWarp, Broadcast, Monster, &NetworkNavMeshAgentCarrier::RpcWarp)               \
    METHOD(90, CmdMoved, Command, Player, &Player::CmdMoved)                                    \
    METHOD(91, RpcWarpRubberbanding, Broadcast, Player, &Player::RpcWarp)                       \
    METHOD(92, TargetResetMovement, Target, Player, &Player::TargetResetMovement)               \
    RESERVED(93, CmdUpgradeItem, Command, Player)                                               \
    RESERVED(94, TargetUpgradeResult, Target, Player)                                          
