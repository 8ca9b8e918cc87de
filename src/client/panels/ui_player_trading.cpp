/*
 * Presents both sides of a trade from the two players' records, and exists on screen only while
 * TradingPartner finds a partner. Refresh clears leftovers when there is none; otherwise it fills
 * the partner's half, then the own half, then the buttons. The own TradeStatus governs editing:
 * while it is Free, gold and items can change, and afterwards they are fixed. Input leaves as
 * commands, and the status texts change only when the records do.
 */
#include "client/panels/ui_player_trading.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "client/panels/item_slot_view.h"
#include "client/panels/panel_text.h"
#include "client/ui/drag_and_drop.h"

namespace dm {

namespace {

// Null covers a player who is not trading, has no target, or whose target is no player.
Player* TradingPartner(const Player& p) {
    if (p.state() != states::kTrading || !p.target()) return nullptr;
    return p.target()->AsPlayer();
}

void Place(ui::Widget& w, float x, float y, float width, float height) {
    w.SetAnchor(ui::Anchor::TopLeft);
    w.position = {x, y};
    w.size = {width, height};
}

}  // namespace

UIPlayerTrading::UIPlayerTrading(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("PlayerTrading", "Trade"), Shown::WithPlayer),
      panel(Root<ui::Panel>()),
      partnerName(panel.Add<ui::Text>("PartnerName")),
      partnerStatus(panel.Add<ui::Text>("PartnerStatus")),
      partnerGold(panel.Add<ui::Text>("PartnerGold")),
      partnerSlots(panel.Add<ui::SlotList>("PartnerSlots", "TradingPartnerSlot", Vector2{40, 40}, 6, 4)),
      ownStatus(panel.Add<ui::Text>("OwnStatus")),
      ownGold(panel.Add<ui::InputField>("OwnGold")),
      ownSlots(panel.Add<ui::SlotList>("OwnSlots", slot_kinds::kTrading, Vector2{40, 40}, 6, 4)),
      lockButton(panel.Add<ui::Button>("Lock", "Lock")),
      acceptButton(panel.Add<ui::Button>("Accept", "Accept")),
      cancelButton(panel.Add<ui::Button>("Cancel", "Cancel")) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.position = {-150, 0};
    panel.size = {276, 300};
    panel.closable = false;
    Place(partnerName, 10, 8, 160, 20);
    Place(partnerStatus, 170, 8, 96, 20);
    Place(partnerGold, 10, 30, 256, 20);
    partnerGold.color = Color::Hex(0xF1C40FFF);
    Place(partnerSlots, 8, 54, 260, 44);
    partnerSlots.prototype.draggable = false;
    partnerSlots.prototype.droppable = false;
    Place(ownStatus, 170, 110, 96, 20);
    Place(ownGold, 10, 134, 256, 24);
    ownGold.text = "0";
    Place(ownSlots, 8, 164, 260, 44);
    Place(lockButton, 8, 222, 80, 28);
    Place(acceptButton, 98, 222, 80, 28);
    Place(cancelButton, 188, 222, 80, 28);
    panel.Add<ui::Text>("You", "You").position = {10, 110};
    // Both lists get their fixed size once, which lets Refresh index every offer slot without
    // resizing.
    partnerSlots.SetCount(Player::kTradeOfferSlots);
    ownSlots.SetCount(Player::kTradeOfferSlots);
    panel.visible = false;
}

std::string UIPlayerTrading::StatusText(TradeStatus status) {
    if (status == TradeStatus::Locked) return "[LOCKED]";
    if (status == TradeStatus::Accepted) return "[ACCEPTED]";
    return "";
}

// Anything but plain digits offers 0, including a sign or a space. Otherwise the result is capped
// by the gold owned: "500" with 120 gold becomes 120.
int64_t UIPlayerTrading::ClampedGold(const std::string& typed, int64_t gold) {
    // The lambda takes unsigned char because std::isdigit is undefined for negative char values.
    if (typed.empty() || !std::all_of(typed.begin(), typed.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    int64_t value = 0;
    for (char c : typed) {
        // Tests before multiplying, as signed overflow is undefined. At 922337203685477580 a
        // further 7 just fits int64_t, while a further 8 does not; such a number exceeds any
        // balance, so the full gold is returned.
        if (value > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10) return std::max<int64_t>(gold, 0);
        value = value * 10 + (c - '0');
    }
    // The upper bound is raised to at least 0 because std::clamp needs its low bound not above its
    // high one.
    return std::clamp<int64_t>(value, 0, std::max<int64_t>(gold, 0));
}

void UIPlayerTrading::Refresh(const HudFrame& frame) {
    Player& p = *frame.player();
    const Player* partner = TradingPartner(p);
    panel.visible = partner != nullptr;
    if (!partner) {
        ownGold.text = "0";
        // The partner's items are stored on the local player, so they are wiped here to keep them
        // out of the next trade.
        std::fill(p.tradePartnerOffer.begin(), p.tradePartnerOffer.end(), ItemSlot());
        return;
    }
    const bool free = p.tradeStatus.get() == TradeStatus::Free;

    partnerName.text = partner->name();
    partnerStatus.text = StatusText(partner->tradeStatus.get());
    partnerGold.text = "Gold: " + GroupedDigits(partner->tradeOfferGold.get());
    for (int32_t i = 0; i < Player::kTradeOfferSlots; ++i) {
        // The partner's bag is not sent here: the server shows each entry as it is offered and locked.
        const bool offered = partner->tradeOfferItems.ValidIndex(i) && partner->tradeOfferItems[i] != -1;
        // tradeOfferItems holds bag indexes with -1 for no item, whereas tradePartnerOffer is
        // addressed by the offer slot itself.
        ShowItemSlot(partnerSlots.At(size_t(i)), offered ? p.tradePartnerOffer[size_t(i)] : ItemSlot());
    }

    ownStatus.text = StatusText(p.tradeStatus.get());
    ownGold.interactable = free;
    // Fixed, it shows what is on offer (the typed text while the offer is open).
    if (!free) ownGold.text = std::to_string(p.tradeOfferGold.get());
    // The gold is read when the player types, not at the refresh. Only the sent amount is clamped;
    // the typed text stays as it is while the offer is open.
    ownGold.onChange = [this, frame](const std::string& typed) {
        const int64_t amount = ClampedGold(typed, frame.player()->gold());
        SendCommand<&Player::CmdTradeOfferGold>(frame, amount);
    };
    for (int32_t i = 0; i < Player::kTradeOfferSlots; ++i) {
        // The own offer stores bag indexes too, so the item is looked up in the inventory, and an
        // index no longer valid shows an empty slot.
        const int32_t index = p.tradeOfferItems.ValidIndex(i) ? p.tradeOfferItems[i] : -1;
        const bool shown = index != -1 && p.inventory.ValidIndex(index);
        ui::Slot& view = ownSlots.At(size_t(i));
        ShowItemSlot(view, shown ? p.inventory[index] : ItemSlot());
        // An empty slot has nothing to drag but still takes drops; once the offer is locked,
        // neither works.
        view.draggable = free && shown;
        view.droppable = free;
    }

    lockButton.interactable = free;
    lockButton.onClick = [frame] { SendCommand<&Player::CmdTradeOfferLock>(frame); };
    // Accepting needs the own offer locked and the partner's locked or accepted. After the own
    // acceptance the status is no longer Locked, so the button turns off.
    acceptButton.interactable =
        p.tradeStatus.get() == TradeStatus::Locked && partner->tradeStatus.get() != TradeStatus::Free;
    acceptButton.onClick = [frame] { SendCommand<&Player::CmdTradeOfferAccept>(frame); };
    cancelButton.onClick = [frame] { SendCommand<&Player::CmdTradeCancel>(frame); };
}

}  // namespace dm
