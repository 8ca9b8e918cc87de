/*
 * Counts kills in the progress of the player's own quest entry. OnKilled asks CountedTarget and
 * CountedAmount what to count and where to stop, which is all MultiKillQuest has to override.
 * Fulfilment and tooltip are inherited and go by killTarget and killAmount.
 */
#include "world/quests/kill_quest.h"

#include <algorithm>
#include <limits>

#include "content/field_reader.h"
#include "content/quest_record.h"
#include "content/text_format.h"
#include "content/value_limits.h"
#include "world/player/player.h"

namespace dm {

void KillQuest::Read(FieldReader& r) {
    ScriptableQuest::Read(r);
    r.Read("killTarget", killTarget);
    r.Read("killAmount", killAmount);
    RequireAtLeast(r, "killAmount", killAmount, 1);
}

void KillQuest::OnKilled(Player& player, int32_t questIndex, Entity& victim) const {
    if (!player.quests.ValidIndex(questIndex)) return;
    // This is a copy: without the Set below, the raised progress would never reach the player's
    // list.
    Quest quest = player.quests[questIndex];
    const DefinitionRef<MonsterTemplate>& target = CountedTarget();
    // The cap is tested before adding, so progress ends exactly at CountedAmount and later kills
    // write nothing.
    if (!target.IsSet() || quest.progress >= CountedAmount() || victim.name() != target.Name()) return;
    quest.progress += 1;
    player.quests.Set(questIndex, quest);
}

bool KillQuest::IsFulfilled(const Player&, const Quest& quest) const { return quest.progress >= killAmount; }

std::string KillQuest::ToolTip(const Player& player, const Quest& quest) const {
    std::string tip = ScriptableQuest::ToolTip(player, quest);
    ReplaceAll(tip, "{KILLTARGET}", killTarget.IsSet() ? killTarget.Name() : "");
    ReplaceAll(tip, "{KILLAMOUNT}", std::to_string(killAmount));
    // Shows raw progress. In a multi-kill quest with killAmount 3 and a counted sum of 5, it can
    // read 5.
    ReplaceAll(tip, "{KILLED}", std::to_string(quest.progress));
    return tip;
}

void MultiKillQuest::Read(FieldReader& r) {
    KillQuest::Read(r);
    r.Read("killTarget1", killTarget1);
    r.Read("killAmount1", killAmount1);
    r.Read("killTarget2", killTarget2);
    r.Read("killAmount2", killAmount2);
    // Zero is allowed here, unlike for killAmount, so one of the two amounts can be left out of
    // the sum.
    RequireAtLeast(r, "killAmount1", killAmount1, 0);
    RequireAtLeast(r, "killAmount2", killAmount2, 0);
    // Progress stops at the sum of both amounts: a larger killAmount could never be reached.
    if (int64_t{killAmount} > int64_t{killAmount1} + killAmount2)
        r.Fail("killAmount", "is " + std::to_string(killAmount) + ", more than killAmount1 + killAmount2 (" +
                                 std::to_string(int64_t{killAmount1} + killAmount2) +
                                 "), the most kills this quest counts");
}

int32_t MultiKillQuest::CountedAmount() const {
    // Added in 64 bits because two large amounts overflow 32: 2,000,000,000 twice gives
    // 4,000,000,000, which is then cut to 2,147,483,647.
    const int64_t sum = int64_t{killAmount1} + killAmount2;
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

}  // namespace dm
