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
    METHOD(1, TargetShowNarrativeText, Target, Narrative, &Narrative::TargetShowNarrativeText)   \
    METHOD(2, RpcDailyRewardComplete, Broadcast, Player, &Player::RpcDailyRewardComplete)       \
    METHOD(3, CmdUpdateDailyReward, Command, Player, &Player::CmdUpdateDailyReward)             \
    METHOD(4, CmdRespawnUpdate, Command, Player, &Player::CmdRespawnUpdate)                    \
    METHOD(5, CmdSwapInventoryStorage, Command, Player, &Player::CmdSwapInventoryStorage)       \
    METHOD(6, CmdSwapStorageInventory, Command, Player, &Player::CmdSwapStorageInventory)       \
    METHOD(7, CmdSwapStorageStorage, Command, Player, &Player::CmdSwapStorageStorage)           \
    METHOD(8, CmdStorageSplit, Command, Player, &Player::CmdStorageSplit)                       \
    METHOD(9, CmdStorageMerge, Command, Player, &Player::CmdStorageMerge)                       \
    METHOD(10, CmdStorageBuy, Command, Player, &Player::CmdStorageBuy)                          \
    METHOD(11, CmdStorageGoldTransfer, Command, Player, &Player::CmdStorageGoldTransfer)        \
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
    METHOD(31, CmdNpcBuyItem, Command, Player, &Player::CmdNpcBuyItem)                          \
    METHOD(32, CmdNpcSellItem, Command, Player, &Player::CmdNpcSellItem)                        \
    METHOD(33, CmdNpcTeleport, Command, Player, &Player::CmdNpcTeleport)                        \
    METHOD(34, CmdTradeRequestSend, Command, Player, &Player::CmdTradeRequestSend)              \
    METHOD(35, CmdTradeRequestAccept, Command, Player, &Player::CmdTradeRequestAccept)          \
    METHOD(36, CmdTradeRequestDecline, Command, Player, &Player::CmdTradeRequestDecline)        \
    METHOD(37, CmdTradeCancel, Command, Player, &Player::CmdTradeCancel)                        \
    METHOD(38, CmdTradeOfferLock, Command, Player, &Player::CmdTradeOfferLock)                  \
    METHOD(39, CmdTradeOfferGold, Command, Player, &Player::CmdTradeOfferGold)                  \
    METHOD(40, CmdTradeOfferItem, Command, Player, &Player::CmdTradeOfferItem)                  \
    METHOD(41, CmdTradeOfferItemClear, Command, Player, &Player::CmdTradeOfferItemClear)        \
    METHOD(42, CmdTradeOfferAccept, Command, Player, &Player::CmdTradeOfferAccept)              \
    METHOD(43, CmdCraft, Command, Player, &Player::CmdCraft)                                    \
    METHOD(44, TargetCraftingSuccess, Target, Player, &Player::TargetCraftingSuccess)           \
    METHOD(45, TargetCraftingFailed, Target, Player, &Player::TargetCraftingFailed)             \
    METHOD(46, CmdEnterCoupon, Command, Player, &Player::CmdEnterCoupon)                        \
    METHOD(47, CmdUnlockItem, Command, Player, &Player::CmdUnlockItem)                          \
    METHOD(48, CmdGuildInviteTarget, Command, Player, &Player::CmdGuildInviteTarget)            \
    METHOD(49, CmdGuildInviteAccept, Command, Player, &Player::CmdGuildInviteAccept)            \
    METHOD(50, CmdGuildInviteDecline, Command, Player, &Player::CmdGuildInviteDecline)          \
    METHOD(51, CmdGuildKick, Command, Player, &Player::CmdGuildKick)                            \
    METHOD(52, CmdGuildPromote, Command, Player, &Player::CmdGuildPromote)                      \
    METHOD(53, CmdGuildDemote, Command, Player, &Player::CmdGuildDemote)                        \
    METHOD(54, CmdSetGuildNotice, Command, Player, &Player::CmdSetGuildNotice)                  \
    METHOD(55, CmdTerminateGuild, Command, Player, &Player::CmdTerminateGuild)                  \
    METHOD(56, CmdCreateGuild, Command, Player, &Player::CmdCreateGuild)                        \
    METHOD(57, CmdLeaveGuild, Command, Player, &Player::CmdLeaveGuild)                          \
    METHOD(58, CmdPartyInvite, Command, Player, &Player::CmdPartyInvite)                        \
    METHOD(59, CmdPartyInviteAccept, Command, Player, &Player::CmdPartyInviteAccept)            \
    METHOD(60, CmdPartyInviteDecline, Command, Player, &Player::CmdPartyInviteDecline)          \
    METHOD(61, CmdPartyKick, Command, Player, &Player::CmdPartyKick)                            \
    METHOD(62, CmdPartyLeave, Command, Player, &Player::CmdPartyLeave)                          \
    METHOD(63, CmdPartyDismiss, Command, Player, &Player::CmdPartyDismiss)                      \
    METHOD(64, CmdPartySetExperienceShare, Command, Player, &Player::CmdPartySetExperienceShare) \
    METHOD(65, CmdPartySetGoldShare, Command, Player, &Player::CmdPartySetGoldShare)            \
    METHOD(66, CmdPetSetAutoAttack, Command, Player, &Player::CmdPetSetAutoAttack)              \
    METHOD(67, CmdPetSetDefendOwner, Command, Player, &Player::CmdPetSetDefendOwner)            \
    METHOD(68, CmdPetUnsummon, Command, Player, &Player::CmdPetUnsummon)                        \
    METHOD(69, CmdNpcReviveSummonable, Command, Player, &Player::CmdNpcReviveSummonable)        \
    METHOD(70, CmdSetTarget, Command, Player, &Player::CmdSetTarget)                            \
    RESERVED(71, TargetNearest, Target, Player)                                                 \
    METHOD(72, RpcClientOnDeath, Broadcast, Player, &Player::RpcClientOnDeath)                  \
    METHOD(73, RpcClientOnLevelup, Broadcast, Player, &Player::RpcClientOnLevelup)              \
    METHOD(74, RpcOnDamageReceived, Broadcast, Entity, &Entity::RpcOnDamageReceived)            \
    METHOD(75, RpcSkillCastStarted, Broadcast, Entity, &Entity::RpcSkillCastStarted)            \
    METHOD(76, RpcSkillCastFinished, Broadcast, Entity, &Entity::RpcSkillCastFinished)          \
    METHOD(77, CmdMsgLocal, Command, PlayerChat, &PlayerChat::CmdMsgLocal)                      \
    METHOD(78, CmdMsgAll, Command, PlayerChat, &PlayerChat::CmdMsgAll)                          \
    METHOD(79, CmdMsgParty, Command, PlayerChat, &PlayerChat::CmdMsgParty)                      \
    METHOD(80, CmdMsgGuild, Command, PlayerChat, &PlayerChat::CmdMsgGuild)                      \
    METHOD(81, CmdMsgWhisper, Command, PlayerChat, &PlayerChat::CmdMsgWhisper)                  \
    METHOD(82, TargetMsgWhisperFrom, Target, PlayerChat, &PlayerChat::TargetMsgWhisperFrom)     \
    METHOD(83, TargetMsgWhisperTo, Target, PlayerChat, &PlayerChat::TargetMsgWhisperTo)         \
    METHOD(84, RpcMsgLocal, Broadcast, PlayerChat, &PlayerChat::RpcMsgLocal)                    \
    METHOD(85, TargetMsgGuild, Target, PlayerChat, &PlayerChat::TargetMsgGuild)                 \
    METHOD(86, TargetMsgParty, Target, PlayerChat, &PlayerChat::TargetMsgParty)                 \
    METHOD(87, TargetMsgInfo, Target, PlayerChat, &PlayerChat::TargetMsgInfo)                   \
    METHOD(88, TargetMsgGlobal, Target, PlayerChat, &PlayerChat::TargetMsgGlobal)               \
    METHOD(89, RpcWarp, Broadcast, Monster, &NetworkNavMeshAgentCarrier::RpcWarp)               \
    METHOD(90, CmdMoved, Command, Player, &Player::CmdMoved)                                    \
    METHOD(91, RpcWarpRubberbanding, Broadcast, Player, &Player::RpcWarp)                       \
    METHOD(92, TargetResetMovement, Target, Player, &Player::TargetResetMovement)               \
    METHOD(93, CmdUpgradeItem, Command, Player, &Player::CmdUpgradeItem)                        \
    METHOD(94, TargetUpgradeResult, Target, Player, &Player::TargetUpgradeResult)               \
    METHOD(260, TargetTradePartnerOffer, Target, Player, &Player::TargetTradePartnerOffer)
