#pragma once
// UISkillbar: the local player's skillbar at the bottom of the screen, in two halves of five slots
// (`content` holds entries 0 to 4, `content2` entries 5 to 9) under one screen-wide container
// "Skillbars". Each frame every entry is resolved against the player (a skill first, then an inventory
// item, then an equipment item; an entry that names nothing is emptied) and shown: icon, hot key,
// tooltip, cooldown for skills, amount for stacks. A skill is used by its hot key or a click while the
// player could cast it; an inventory item is used the same way; an equipment item is only shown. Hot
// keys wait while a text field has focus. Slots are "SkillbarSlot"s named by their entry, so entries
// drag to each other and off the bar (see drag_and_drop.h).
#include <string>

#include "client/ui/hud_panel.h"
#include "engine/ui/slots.h"
#include "engine/ui/widget.h"

namespace dm {

class UISkillbar : public HudPanel {
public:
    explicit UISkillbar(ui::Widget& parent);

    ui::Widget& panel() const { return panel_; }
    ui::Widget& panel2() const { return panel2_; }
    ui::SlotList& content() const { return content_; }
    ui::SlotList& content2() const { return content2_; }
    // The slot of entry `index` (0 to 9).
    ui::Slot& SlotOf(int index) const;

    // The hot key as the slot shows it: the key's name without "Alpha" (the digit keys show as 1 to 0).
    static std::string HotKeyLabel(ui::KeyCode key);

private:
    void Refresh(const HudFrame& frame) override;
    void ShowEntry(const HudFrame& frame, int index);

    ui::Widget& panel_;
    ui::Widget& panel2_;
    ui::SlotList& content_;
    ui::SlotList& content2_;
};

}  // namespace dm
