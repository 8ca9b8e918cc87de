#pragma once
// UIPlayerTrading: the trade between the local player and its target, shown while the local player is
// "TRADING" with a player. Each side has its status ("[LOCKED]", "[ACCEPTED]"), its gold and six offer
// slots; the own slots take inventory slots dropped on them (TradingSlot) and give them back when dragged
// away, and the own gold field is editable, both only while the own offer is free. Lock, accept and
// cancel send their commands; accept only once the own offer is locked and the partner's is not free.
#include <string>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIPlayerTrading : public HudPanel {
public:
    explicit UIPlayerTrading(ui::Widget& parent);

    // "[LOCKED]", "[ACCEPTED]" or empty.
    static std::string StatusText(TradeStatus status);
    // The typed gold as a number between 0 and `gold`; anything else than digits reads as 0.
    static int64_t ClampedGold(const std::string& typed, int64_t gold);

    ui::Panel& panel;
    ui::Text& partnerName;
    ui::Text& partnerStatus;
    ui::Text& partnerGold;
    ui::SlotList& partnerSlots;
    ui::Text& ownStatus;
    ui::InputField& ownGold;
    ui::SlotList& ownSlots;
    ui::Button& lockButton;
    ui::Button& acceptButton;
    ui::Button& cancelButton;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
