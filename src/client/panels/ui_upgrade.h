#pragma once
// UIUpgrade: the item upgrade window, opened at an NPC with the upgrade service. Six slots take inventory
// slots dropped on them (0 the item, 1 the rune, 2 ... 5 gems of types 1 ... 4); the button runs the
// ingredient check and sends the attempt; a row of seven sockets shows the item's runes with the
// current and the next effect of the selected rune; the server's answer shows as a message for a while,
// plays a sound unless muted, and its announcement goes to the chat input as if typed.
#include <cstdint>
#include <vector>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class DragAndDropHandlers;
class Player;
class UpgradeSettings;

class UIUpgrade : public HudPanel {
public:
    explicit UIUpgrade(ui::Widget& parent);

    // Opens the window empty.
    void Open();
    // The drag and drop handlers: inventory onto an upgrade slot, and clearing one by a click.
    void Register(DragAndDropHandlers& handlers);

    // Entry `windowSlot` takes inventory slot `from` when its item fits the slot's rules.
    void OnDragAndDrop_InventorySlot_UpgradeSlot(const Player& player, int32_t from, int32_t windowSlot);
    void OnDragAndClear_UpgradeSlot(int32_t windowSlot);
    // The current-effect and next-effect texts for the selection (both empty when no rune counts).
    static std::pair<std::string, std::string> EffectTexts(const UpgradeSettings& settings, const Player& player,
                                                           const std::vector<int32_t>& selection);

    std::vector<int32_t> upgradeIndices = std::vector<int32_t>(6, -1);
    bool soundState = true;  // the mute toggle; starts from the settings

    ui::Panel& panel;
    ui::SlotList& slots;
    ui::SlotList& sockets;
    ui::Text& currentEffect;
    ui::Text& nextEffect;
    ui::Text& message;
    ui::Button& upgradeButton;
    ui::Button& muteButton;

private:
    void Refresh(const HudFrame& frame) override;
    void ShowMessage(const std::string& text, bool success, double now);
    void PlayResultSound(Player& player, bool success) const;

    uint64_t seenResults_ = 0;
    bool waiting_ = false;  // a request is out: the button waits for its answer
    bool wasVisible_ = false;
    double messageEnd_ = 0;
};

}  // namespace dm
