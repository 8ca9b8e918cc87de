/*
 * Mirrors the party record into a column of reusable rows. Refresh first brings the number of rows
 * in line with the member count, then fills each one through RefreshRow, and last sets the share
 * toggles and the panel height. The row accessors find a part by its child position, so they work
 * only for rows that already exist and only while the prototype keeps its order. Clicks send
 * commands and change nothing locally; the result appears when a later refresh reads the changed
 * record.
 */
#include "client/panels/ui_party.h"

#include "client/panels/party_member_view.h"
#include "client/panels/ui_portrait.h"

namespace dm {

namespace {
// The values are child positions in a row and must follow the order of the Add calls on
// rowPrototype_. The accessors use static_cast, so a mismatch would treat one widget type as
// another without an error.
enum RowPart : size_t { kIcon, kName, kDetails, kHealth, kMana, kAction };
}

UIParty::UIParty(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("Party", "Party"), Shown::WhenOpened, ui::KeyCode::P),
      panel(Root<ui::Panel>()),
      countText(panel.Add<ui::Text>("Count")),
      members(panel.Add<ui::Widget>("Members")),
      experienceShareToggle(panel.Add<ui::Toggle>("ShareExperience", "Share experience")),
      goldShareToggle(panel.Add<ui::Toggle>("ShareGold", "Share gold")) {
    panel.SetAnchor(ui::Anchor::Left);
    panel.position = {20, 0};
    // The height stays 0 until Refresh computes it from the member count.
    panel.size = {320, 0};
    countText.SetAnchor(ui::Anchor::TopLeft);
    countText.position = {10, 6};
    countText.size = {300, 18};
    members.SetAnchor(ui::Anchor::TopLeft);
    members.position = {10, 28};
    members.size = {300, 0};
    members.layout = ui::Layout::Vertical;
    members.spacing = 4;
    members.fitContent = true;
    experienceShareToggle.SetAnchor(ui::Anchor::BottomLeft);
    experienceShareToggle.position = {10, -36};
    experienceShareToggle.size = {300, 24};
    goldShareToggle.SetAnchor(ui::Anchor::BottomLeft);
    goldShareToggle.position = {10, -8};
    goldShareToggle.size = {300, 24};

    // Compact rows, so that a full party fits a phone's screen.
    rowPrototype_.size = {300, kRowHeight};
    auto& icon = rowPrototype_.Add<ui::Image>("Icon");
    icon.size = {30, 30};
    icon.SetAnchor(ui::Anchor::Left);
    auto& name = rowPrototype_.Add<ui::Text>("Name");
    name.SetAnchor(ui::Anchor::TopLeft);
    name.position = {36, 1};
    name.size = {110, 14};
    auto& details = rowPrototype_.Add<ui::Text>("Details");
    details.SetAnchor(ui::Anchor::TopLeft);
    details.position = {146, 1};
    details.size = {76, 14};
    details.align = ui::TextAlign::Right;
    details.scale = 0.85f;
    auto& health = rowPrototype_.Add<ui::Bar>("Health");
    health.SetAnchor(ui::Anchor::TopLeft);
    health.position = {36, 18};
    health.size = {186, 6};
    auto& mana = rowPrototype_.Add<ui::Bar>("Mana");
    mana.SetAnchor(ui::Anchor::TopLeft);
    mana.position = {36, 26};
    mana.size = {186, 6};
    mana.fillColor = Color::Hex(0x2E86C1FF);
    auto& action = rowPrototype_.Add<ui::Button>("Action");
    action.SetAnchor(ui::Anchor::Right);
    action.size = {70, 26};
    panel.visible = false;
}

// These accessors need a row below the current number of children of members; they do no check of
// their own.
ui::Image& UIParty::ClassIcon(size_t row) const { return static_cast<ui::Image&>(members.Child(row).Child(kIcon)); }
ui::Text& UIParty::NameText(size_t row) const { return static_cast<ui::Text&>(members.Child(row).Child(kName)); }
ui::Text& UIParty::DetailsText(size_t row) const {
    return static_cast<ui::Text&>(members.Child(row).Child(kDetails));
}
ui::Bar& UIParty::HealthBar(size_t row) const { return static_cast<ui::Bar&>(members.Child(row).Child(kHealth)); }
ui::Bar& UIParty::ManaBar(size_t row) const { return static_cast<ui::Bar&>(members.Child(row).Child(kMana)); }
ui::Button& UIParty::ActionButton(size_t row) const {
    return static_cast<ui::Button&>(members.Child(row).Child(kAction));
}

void UIParty::Refresh(const HudFrame& frame) {
    const Player& me = *frame.player();
    const Party& party = me.party.get();
    const size_t count = static_cast<size_t>(party.MemberCount());
    countText.text = "Members: " + std::to_string(count) + " / " + std::to_string(Party::Capacity);
    // Must come before the loop, since RefreshRow reaches into rows that have to exist.
    ui::BalanceChildren(members, count, rowPrototype_);
    for (size_t row = 0; row < count; ++row) RefreshRow(frame, party, row);

    // Membership is checked as well as the name, so a player outside a party cannot operate the
    // toggles.
    const bool master = me.InParty() && party.master() == me.name();
    // Set without notifying: only the player's own click sends a command.
    experienceShareToggle.SetOn(party.shareExperience, false);
    goldShareToggle.SetOn(party.shareGold, false);
    experienceShareToggle.interactable = master;
    goldShareToggle.interactable = master;
    experienceShareToggle.onChange = [frame](bool on) { SendCommand<&Player::CmdPartySetExperienceShare>(frame, on); };
    goldShareToggle.onChange = [frame](bool on) { SendCommand<&Player::CmdPartySetGoldShare>(frame, on); };
    // 28 is where the rows start and 64 leaves room for the two toggles at the bottom. Each row
    // takes 34 + 4, so three members need 28 + 114 + 64 = 206 on top of the title height.
    panel.size.y = panel.titleHeight + 28 + float(count) * (kRowHeight + members.spacing) + 64;
}

void UIParty::RefreshRow(const HudFrame& frame, const Party& party, size_t row) {
    const Player& me = *frame.player();
    const PartyMemberView member = PartyMemberView::Of(me, party, row);
    NameText(row).text = member.Label();
    const Player* seen = member.seen;
    // Only the name comes from the party record; the other parts need the member's Player object,
    // which is null when this client does not see it. They are hidden then, so that a reused row
    // does not show old values.
    ClassIcon(row).visible = seen != nullptr;
    DetailsText(row).visible = seen != nullptr;
    HealthBar(row).visible = seen != nullptr;
    ManaBar(row).visible = seen != nullptr;
    if (seen) {
        ClassIcon(row).icon = PortraitIcon(*seen);
        // A member without a guild yields an empty string, which also drops the separating space:
        // "Lv.12" instead of "Lv.12 Wolves".
        const std::string guild = seen->guild.get().name.value_or("");
        DetailsText(row).text = "Lv." + std::to_string(seen->level.get()) + (guild.empty() ? "" : " " + guild);
        HealthBar(row).value = seen->HealthPercent();
        ManaBar(row).value = seen->ManaPercent();
    }

    ui::Button& action = ActionButton(row);
    const bool mine = member.name == me.name();
    const bool iAmMaster = party.master() == me.name();
    action.visible = true;
    // The branches rely on the master being in row 0: the own row there dismisses, the own row
    // elsewhere leaves. Own rows are tested before the kick case, so the master gets no kick
    // button for itself.
    if (mine && row == 0) {
        action.text = "Dismiss";
        action.onClick = [frame] { SendCommand<&Player::CmdPartyDismiss>(frame); };
    } else if (mine) {
        action.text = "Leave";
        action.onClick = [frame] { SendCommand<&Player::CmdPartyLeave>(frame); };
    } else if (iAmMaster && row > 0) {
        action.text = "Kick";
        // The name is copied into the handler because member ends with this call. Kicking by name
        // also keeps the click on the intended player if the rows shift before it.
        action.onClick = [frame, name = member.name] { SendCommand<&Player::CmdPartyKick>(frame, name); };
    } else {
        action.visible = false;
        // Rows are reused, so a handler from an earlier role or member has to be removed.
        action.onClick = nullptr;
    }
}

}  // namespace dm
