#pragma once
// StorageHelper: the account storage window, opened at a storage keeper (the NPC dialogue's
// Update_Storage member calls Open). Three pages: the start page ("Buy" room or "Open" the storage), the
// buy page (the price, the player's gold, "OK" and "Cancel" with the buy message) and the storage page
// (the slots, "Slots: n/max", expanding, the storage gold with deposit and withdraw). Storage slots drag
// onto the inventory and onto each other; inventory slots drag onto them (ItemDragAndDrop). The server
// checks every command again; the window only keeps its page, its gold mode and its message timer.
#include <cstdint>
#include <string>

#include "client/panels/ui_inventory.h"
#include "client/panels/ui_item_popup.h"
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class StorageSettings;

class StorageHelper : public HudPanel {
public:
    enum class State { goldToStorage = 0, goldFromStorage = 1 };

    StorageHelper(ui::Widget& parent, UIInventory& inventory, UIItemPopup& popup);

    // Opens the window on its start page at the next update.
    void Open() { openRequested_ = true; }
    bool IsOpen() const { return panel.visible; }

    // The amount typed into the gold field, clamped for the mode: a deposit to the gold carried and to the
    // room left under the ceiling, a withdrawal to the storage gold. Unreadable text is 0.
    static int64_t ClampedAmount(const std::string& text, State mode, const Player& player,
                                 const StorageSettings& settings);

    ui::Panel& panel;
    // The start page.
    ui::Widget& startPage;
    ui::Button& buyButton;
    ui::Button& openButton;
    // The buy page.
    ui::Widget& buyPage;
    ui::Text& priceText;
    ui::Text& buyGoldText;
    ui::Text& buyMessage;
    ui::Button& okButton;
    ui::Button& cancelButton;
    // The storage page.
    ui::Widget& storagePage;
    ui::Text& slotsText;
    ui::SlotList& slots;
    ui::Button& expandButton;
    ui::Text& storageGoldText;
    ui::Button& depositButton;
    ui::Button& withdrawButton;
    ui::InputField& amountField;
    ui::Button& confirmButton;

    State state = State::goldToStorage;
    bool HotKeyConfirmAmount(const HudFrame& frame) const;

private:
    void Refresh(const HudFrame& frame) override;
    bool OpenRequested(const HudFrame& frame) override;
    void OnOpened(const Player& player, const StorageSettings& settings);
    void RefreshBuyPage(const HudFrame& frame, const StorageSettings& settings);
    void RefreshStoragePage(const HudFrame& frame, const StorageSettings& settings);
    void StartGoldMode(State mode);
    void ConfirmAmount(const HudFrame& frame);

    UIInventory& inventory_;
    UIItemPopup& popup_;
    bool openRequested_ = false;
    bool wasOpen_ = false;
    int64_t shownPrice_ = 0;
    double messageUntil_ = -1;  // network time the buy message goes; -1: none shown
    double time_ = 0;           // this frame's network time
};

}  // namespace dm
