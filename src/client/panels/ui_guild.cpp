/*
 * Shows the guild data held by the local player and turns clicks into player commands. Refresh
 * rewrites the texts, button states and click handlers from that data, then matches the scroll
 * view's rows to the member count, using rowPrototype_ as the pattern. The row accessors find
 * widgets by child index, so they depend on the order in which the constructor fills the
 * prototype. editing_ is the panel's own state: it decides whether the notice field follows the
 * guild or keeps what is being typed.
 */
#include "client/panels/ui_guild.h"

#include <algorithm>
#include <cctype>

#include "world/guild_system.h"

namespace dm {

namespace {

constexpr float kWidth = 420;

ui::Text& Line(ui::Panel& panel, const char* name, float y) {
    auto& text = panel.Add<ui::Text>(name);
    text.SetAnchor(ui::Anchor::TopLeft);
    text.position = {10, y};
    text.size = {kWidth - 20, 20};
    return text;
}

ui::Button& SmallButton(ui::Widget& parent, const char* name, const char* label, float width = 70) {
    auto& button = parent.Add<ui::Button>(name, label);
    button.size = {width, 24};
    return button;
}

// An empty text counts as blank, since all_of is true for an empty range. The lambda takes
// unsigned char because std::isspace is undefined for negative char values, which bytes beyond
// ASCII can be.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

UIGuild::UIGuild(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("Guild", "Guild"), Shown::WhenOpened, ui::KeyCode::G),
      panel(Root<ui::Panel>()),
      nameText(Line(panel, "GuildName", 6)),
      masterText(Line(panel, "Master", 28)),
      countText(Line(panel, "MemberCount", 50)),
      noticeInput(panel.Add<ui::InputField>("Notice")),
      editButton(panel.Add<ui::Button>("EditNotice", "Edit")),
      setButton(panel.Add<ui::Button>("SetNotice", "Set")),
      leaveButton(panel.Add<ui::Button>("Leave", "Leave")),
      members(panel.Add<ui::ScrollView>("Members")) {
    panel.SetAnchor(ui::Anchor::Center);
    // The list starts at y = 106 and shows ten rows of 26 plus a gap of 2, so the height is 106 +
    // 280 + 40 = 426. The list's own position and size below use the same numbers and must change
    // with them.
    panel.size = {kWidth, 106 + 10 * (kRowHeight + 2) + 40};
    noticeInput.SetAnchor(ui::Anchor::TopLeft);
    noticeInput.position = {10, 74};
    noticeInput.size = {kWidth - 180, 24};
    // Takes the limit from GuildSystem, so the field's limit follows that constant.
    noticeInput.characterLimit = static_cast<int>(GuildSystem::NoticeMaxLength);
    noticeInput.placeholder = "Notice";
    editButton.SetAnchor(ui::Anchor::TopLeft);
    editButton.position = {kWidth - 164, 74};
    editButton.size = {50, 24};
    setButton.SetAnchor(ui::Anchor::TopLeft);
    setButton.position = {kWidth - 110, 74};
    setButton.size = {50, 24};
    leaveButton.SetAnchor(ui::Anchor::TopLeft);
    leaveButton.position = {kWidth - 84, 6};
    leaveButton.size = {74, 24};
    members.SetAnchor(ui::Anchor::TopLeft);
    members.position = {10, 106};
    members.size = {kWidth - 20, 10 * (kRowHeight + 2)};
    members.layout = ui::Layout::Vertical;
    members.spacing = 2;

    rowPrototype_.size = {kWidth - 20, kRowHeight};
    rowPrototype_.layout = ui::Layout::Horizontal;
    rowPrototype_.spacing = 4;
    // The order of the Add calls fixes the child indices: mark 0, name 1, level 2, rank 3, promote
    // 4, demote 5, kick 6. Inserting or moving one means changing the accessors below, whose
    // static_casts check nothing.
    auto& mark = rowPrototype_.Add<ui::Image>("Online");
    mark.size = {12, 12};
    auto& name = rowPrototype_.Add<ui::Text>("Name");
    name.size = {110, kRowHeight};
    auto& level = rowPrototype_.Add<ui::Text>("Level");
    level.size = {34, kRowHeight};
    auto& rank = rowPrototype_.Add<ui::Text>("Rank");
    rank.size = {54, kRowHeight};
    SmallButton(rowPrototype_, "Promote", "+", 30);
    SmallButton(rowPrototype_, "Demote", "-", 30);
    SmallButton(rowPrototype_, "Kick", "Kick", 50);
    panel.visible = false;
}

// The accessors need a row below the count that the last Refresh gave to members.
ui::Image& UIGuild::OnlineMark(size_t row) const { return static_cast<ui::Image&>(members.Child(row).Child(0)); }
ui::Text& UIGuild::NameText(size_t row) const { return static_cast<ui::Text&>(members.Child(row).Child(1)); }
ui::Text& UIGuild::LevelText(size_t row) const { return static_cast<ui::Text&>(members.Child(row).Child(2)); }
ui::Text& UIGuild::RankText(size_t row) const { return static_cast<ui::Text&>(members.Child(row).Child(3)); }
ui::Button& UIGuild::PromoteButton(size_t row) const {
    return static_cast<ui::Button&>(members.Child(row).Child(4));
}
ui::Button& UIGuild::DemoteButton(size_t row) const { return static_cast<ui::Button&>(members.Child(row).Child(5)); }
ui::Button& UIGuild::KickButton(size_t row) const { return static_cast<ui::Button&>(members.Child(row).Child(6)); }

void UIGuild::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    const Guild& guild = p.guild.get();
    const std::string& self = p.name();

    nameText.text = guild.InUse() ? *guild.name : "No guild";
    masterText.text = "Master: " + guild.master();
    countText.text = "Members: " + std::to_string(guild.MemberCount()) + " / " + std::to_string(GuildSystem::Capacity);

    const bool mayNotify = guild.CanNotify(self);
    // Losing the right to notify ends an edit in progress; the next line then puts the guild's
    // notice back over the typed text.
    if (!mayNotify) editing_ = false;
    // Skipped while editing, otherwise a refresh would overwrite the player's typing.
    if (!editing_) noticeInput.text = guild.notice.value_or("");
    noticeInput.interactable = editing_;
    editButton.interactable = mayNotify && !editing_;
    editButton.onClick = [this] { editing_ = true; };
    // Set also waits for nextRiskyActionTime, while Edit does not, so typing can start during the
    // wait.
    setButton.interactable = mayNotify && editing_ && frame.now >= p.nextRiskyActionTime.get();
    // The notice is copied into the handler, so the typed text is compared with the notice as it
    // stood at the last Refresh.
    setButton.onClick = [this, frame, current = guild.notice.value_or("")] {
        // With editing_ off, the next Refresh shows the guild's notice again, so the new text
        // appears once guild.notice itself has changed.
        editing_ = false;
        const std::string text = noticeInput.text;
        if (!Blank(text) && text != current) SendCommand<&Player::CmdSetGuildNotice>(frame, text);
    };
    leaveButton.interactable = guild.CanLeave(self);
    leaveButton.onClick = [frame] { SendCommand<&Player::CmdLeaveGuild>(frame); };

    const size_t count = guild.MemberCount();
    ui::BalanceChildren(members, count, rowPrototype_);
    for (size_t row = 0; row < count; ++row) {
        // The members list is dereferenced only inside the loop, so a count of 0 never touches it.
        const GuildMember& m = (*guild.members)[row];
        OnlineMark(row).color = m.online ? onlineColor : offlineColor;
        NameText(row).text = m.name;
        LevelText(row).text = std::to_string(m.level);
        RankText(row).text = GuildRankName(m.rank);
        ui::Button& promote = PromoteButton(row);
        promote.interactable = guild.CanPromote(self, m.name);
        // The handler keeps the member's name and not the row number, because a row can stand for
        // someone else once the list changes. Demote and kick do the same.
        promote.onClick = [frame, name = m.name] { SendCommand<&Player::CmdGuildPromote>(frame, name); };
        ui::Button& demote = DemoteButton(row);
        demote.interactable = guild.CanDemote(self, m.name);
        demote.onClick = [frame, name = m.name] { SendCommand<&Player::CmdGuildDemote>(frame, name); };
        ui::Button& kick = KickButton(row);
        kick.interactable = guild.CanKick(self, m.name);
        kick.onClick = [frame, name = m.name] { SendCommand<&Player::CmdGuildKick>(frame, name); };
    }
}

}  // namespace dm
