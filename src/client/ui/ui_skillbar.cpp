/*
 * Builds the two halves of the bar once and then fills the same slots again on every refresh.
 * Refresh sets up both lists and hands each index to ShowEntry, which resolves the entry's
 * reference, acts on its hot key and rewrites the slot. Entry and slot are paired by index alone,
 * through SlotOf. Clicks arrive later, through handlers that ShowEntry leaves in the slots.
 */
#include "client/ui/ui_skillbar.h"

#include <cmath>

#include "client/local_player.h"
#include "client/ui/drag_and_drop.h"
#include "client/ui/ui_utils.h"
#include "world/player/player.h"

namespace dm {

namespace {

// kSize has to be even. With 11, kHalf would be 5 and SlotOf(10) would ask the second list for
// slot 5, one past the slots Refresh sets up.
constexpr int kHalf = Skillbar::kSize / 2;

ui::Widget& MakeHalf(ui::Widget& parent, const char* name, float x) {
    auto& half = parent.Add<ui::Widget>(name);
    half.SetAnchor(ui::Anchor::Bottom);
    half.position = {x, -26};  // above the experience bar
    half.layout = ui::Layout::Horizontal;
    half.fitContent = true;
    half.size = {0, 56};
    return half;
}

ui::SlotList& MakeContent(ui::Widget& half, const char* name) {
    auto& list = half.Add<ui::SlotList>(name, slot_kinds::kSkillbar, Vector2{52, 52}, kHalf, 4);
    list.prototype.tag = slot_kinds::kSkillbar;
    return list;
}

// Takes off the handler and drag flag that an earlier skill or item left in the reused slot, so an
// emptied slot neither acts on a click nor starts a drag. It is made interactable again because an
// unusable skill may have turned that off.
void ShowEmpty(ui::Slot& slot) {
    slot.ClearContents();
    slot.onClick = nullptr;
    slot.draggable = false;
    slot.iconTint = Color::Clear();
    slot.interactable = true;
}

}  // namespace

// The members are references into the widget tree, set in the order the class declares them: the
// halves must come before the lists, which are added under them.
UISkillbar::UISkillbar(ui::Widget& parent)
    : HudPanel(UIUtils::ScreenWide(parent, "Skillbars"), Shown::WithPlayer),
      panel_(MakeHalf(root(), "Skillbar", -142)),
      panel2_(MakeHalf(root(), "Skillbar2", 142)),
      content_(MakeContent(panel_, "SkillbarContent")),
      content2_(MakeContent(panel2_, "SkillbarContent2")) {}

std::string UISkillbar::HotKeyLabel(ui::KeyCode key) {
    std::string name(ui::KeyName(key));
    // "Alpha1" becomes "1"; a name without "Alpha" is kept whole.
    if (auto at = name.find("Alpha"); at != std::string::npos) name.erase(at, 5);
    return name;
}

// Index 7 is slot 2 of the second list. The index is not checked here, and a negative one would
// turn into a huge size_t.
ui::Slot& UISkillbar::SlotOf(int index) const {
    return index < kHalf ? content_.At(size_t(index)) : content2_.At(size_t(index - kHalf));
}

void UISkillbar::Refresh(const HudFrame& frame) {
    content_.SetCount(kHalf);
    content2_.SetCount(kHalf);
    for (int i = 0; i < Skillbar::kSize; ++i) {
        ui::Slot& slot = SlotOf(i);
        // The numbering runs on over both halves: the second half's first slot is "5", not "0".
        slot.SetName(std::to_string(i));
        slot.tag = slot_kinds::kSkillbar;
        ShowEntry(frame, i);
    }
}

void UISkillbar::ShowEntry(const HudFrame& frame, int index) {
    LocalPlayer& local = *frame.local;
    Player& player = local.player();
    SkillbarEntry& entry = local.skillbar()[index];
    ui::Slot& slot = SlotOf(index);
    const SkillbarResolution found = ResolveSkillbarReference(player, entry.reference);
    const bool keyPressed = frame.KeyDown(entry.hotKey);

    switch (found.kind) {
        case SkillbarTarget::Skill: {
            // A copy, so the slot shows the skill as it was before the key press below is acted
            // on.
            const Skill skill = player.skills[found.index];
            const bool usable = player.CastCheckSelf(skill, true);
            const int32_t skillIndex = found.index;
            // The key press does not pass through the slot, so it needs its own check of `usable`.
            if (keyPressed && usable) local.input().TryUseSkill(skillIndex, false);
            slot.ClearContents();
            slot.interactable = usable;
            slot.onClick = [&local, skillIndex] { local.input().TryUseSkill(skillIndex, false); };
            slot.tooltip = skill.ToolTip();
            slot.icon = skill.image().empty() ? skill.name() : skill.image();
            slot.draggable = true;
            const float remaining = skill.CooldownRemaining(frame.now);
            const float cooldown = skill.cooldown();
            if (remaining > 0) slot.cooldownText = std::to_string(std::lround(remaining));
            // The share still to wait: 3 seconds left of 12 give 0.25. A skill without a cooldown
            // would divide by zero.
            slot.cooldown = cooldown > 0 ? remaining / cooldown : 0;
            break;
        }
        case SkillbarTarget::InventoryItem:
        case SkillbarTarget::EquipmentItem: {
            const bool inInventory = found.kind == SkillbarTarget::InventoryItem;
            const ItemSlot& item = inInventory ? player.inventory[found.index] : player.equipment[found.index];
            const int32_t slotIndex = found.index;
            if (inInventory && keyPressed) local.input().Command<&Player::CmdUseInventoryItem>(slotIndex);
            slot.ClearContents();
            slot.interactable = true;
            // The two branches need one common type, hence the explicit std::function; the empty
            // one leaves equipment without a click action.
            slot.onClick = inInventory ? std::function<void()>([&local, slotIndex] {
                                             local.input().Command<&Player::CmdUseInventoryItem>(slotIndex);
                                         })
                                       : std::function<void()>();
            slot.tooltip = item.ToolTip();
            slot.icon = item.item.image().empty() ? item.item.name() : item.item.image();
            slot.draggable = true;
            if (item.amount > 1) slot.amountText = std::to_string(item.amount);
            break;
        }
        case SkillbarTarget::None:
            // `entry` refers to the skillbar's own data, so the reference is gone for good: an
            // item that comes back later does not reappear here by itself.
            entry.reference.clear();
            ShowEmpty(slot);
            break;
    }
    // Set after the switch so that empty slots show their key too.
    slot.labelText = HotKeyLabel(entry.hotKey);
}

}  // namespace dm
