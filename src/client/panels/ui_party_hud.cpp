/*
 * Shows the other party members as a grid of small clickable slots. Refresh hides the grid outside
 * a party; otherwise it collects the others in party order, matches the slot count to them, and
 * fills the slots. Distance is turned into opacity by MemberAlpha and FadeAlpha, which hold no
 * state. The accessors address slot parts by child position and therefore need the slots to be
 * balanced first.
 */
#include "client/panels/ui_party_hud.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "client/panels/party_member_view.h"
#include "client/panels/ui_portrait.h"

namespace dm {

namespace {
// Child positions in a slot, in the order of the Add calls on slotPrototype_; the accessors cast
// by them unchecked.
enum SlotPart : size_t { kButton, kIcon, kName, kHealth, kMana };

Color WithAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}
}  // namespace

UIPartyHUD::UIPartyHUD(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Widget>("PartyHUD"), Shown::WithPlayer), panel(root()) {
    // Two columns under the latency, clear of the target panel in the middle and the attack button below,
    // so that seven others fit a phone's screen.
    panel.SetAnchor(ui::Anchor::TopRight);
    panel.position = {-8, 32};
    panel.size = {0, 0};
    panel.layout = ui::Layout::Grid;
    panel.columns = 2;
    panel.spacing = 4;
    panel.fitContent = true;

    slotPrototype_.size = {118, 34};
    auto& button = slotPrototype_.Add<ui::Button>("Select");
    button.fillParent = true;
    auto& icon = slotPrototype_.Add<ui::Image>("Icon");
    icon.SetAnchor(ui::Anchor::Left);
    icon.position = {2, 0};
    icon.size = {30, 30};
    auto& name = slotPrototype_.Add<ui::Text>("Name");
    name.SetAnchor(ui::Anchor::TopLeft);
    name.position = {34, 1};
    name.size = {82, 14};
    name.scale = 0.85f;
    auto& health = slotPrototype_.Add<ui::Bar>("Health");
    health.SetAnchor(ui::Anchor::TopLeft);
    health.position = {34, 17};
    health.size = {82, 6};
    auto& mana = slotPrototype_.Add<ui::Bar>("Mana");
    mana.SetAnchor(ui::Anchor::TopLeft);
    mana.position = {34, 25};
    mana.size = {82, 6};
    mana.fillColor = Color::Hex(0x2E86C1FF);
    panel.visible = false;
}

float UIPartyHUD::FadeAlpha(float t) {
    if (!(t > 0.5f)) return 1.0f;
    if (t >= 1.0f) return 0.25f;
    return 1.0f - 1.5f * (t - 0.5f);
}

float UIPartyHUD::MemberAlpha(float distance, float range) {
    // With a range of 100, a distance of 75 gives 0.625. A range of 0 or below skips the division
    // and is handled as t = 1, which gives 0.25.
    return FadeAlpha(range > 0 ? distance / range : 1.0f);
}

ui::Button& UIPartyHUD::SlotButton(size_t s) const { return static_cast<ui::Button&>(panel.Child(s).Child(kButton)); }
ui::Image& UIPartyHUD::ClassIcon(size_t s) const { return static_cast<ui::Image&>(panel.Child(s).Child(kIcon)); }
ui::Text& UIPartyHUD::NameText(size_t s) const { return static_cast<ui::Text&>(panel.Child(s).Child(kName)); }
ui::Bar& UIPartyHUD::HealthBar(size_t s) const { return static_cast<ui::Bar&>(panel.Child(s).Child(kHealth)); }
ui::Bar& UIPartyHUD::ManaBar(size_t s) const { return static_cast<ui::Bar&>(panel.Child(s).Child(kMana)); }

void UIPartyHUD::Refresh(const HudFrame& frame) {
    const Player& me = *frame.player();
    const Party& party = me.party.get();
    panel.visible = me.InParty();
    if (!panel.visible) return;
    std::vector<PartyMemberView> others;
    for (size_t i = 0; i < static_cast<size_t>(party.MemberCount()); ++i) {
        PartyMemberView view = PartyMemberView::Of(me, party, i);
        // The local player is recognised by name, so slot numbers here differ from party row
        // numbers after that entry.
        if (view.name != me.name()) others.push_back(view);
    }
    ui::BalanceChildren(panel, others.size(), slotPrototype_);
    for (size_t s = 0; s < others.size(); ++s) {
        const PartyMemberView& member = others[s];
        const Player* seen = member.seen;
        NameText(s).text = member.Label();
        // Infinity divided by a positive range stays infinite, so an unseen member lands in the
        // last branch of FadeAlpha.
        const float distance = seen ? Distance(me.position(), seen->position()) : std::numeric_limits<float>::infinity();
        const float alpha = MemberAlpha(distance, visibilityRange);
        ClassIcon(s).visible = HealthBar(s).visible = ManaBar(s).visible = seen != nullptr;
        ClassIcon(s).color = WithAlpha(Color::White(), alpha);
        // Alpha is replaced, not multiplied, so repeated refreshes do not fade the bars further
        // and the colour itself is kept.
        HealthBar(s).color = WithAlpha(HealthBar(s).color, alpha);
        HealthBar(s).fillColor = WithAlpha(HealthBar(s).fillColor, alpha);
        ManaBar(s).color = WithAlpha(ManaBar(s).color, alpha);
        ManaBar(s).fillColor = WithAlpha(ManaBar(s).fillColor, alpha);
        ui::Button& select = SlotButton(s);
        select.interactable = seen != nullptr;
        if (seen) {
            ClassIcon(s).icon = PortraitIcon(*seen);
            HealthBar(s).value = seen->HealthPercent();
            ManaBar(s).value = seen->ManaPercent();
            // The handler holds the id and not the pointer, because the player object may be gone
            // by the time of the click.
            const ObjectId id = seen->id();
            select.onClick = [frame, id] { SendCommand<&Player::CmdSetTarget>(frame, id); };
        } else {
            // The slot may have belonged to a visible member before; its old target must not
            // remain.
            select.onClick = nullptr;
        }
    }
}

}  // namespace dm
