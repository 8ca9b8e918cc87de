/*
 * Lets the player pick the ingredients of an upgrade from the inventory, previews the effect and
 * sends the upgrade command. The selection is a list of inventory indices, not items, so each
 * refresh of the open window checks them before reading through them. A click is first checked
 * locally; only then does the command go out, and waiting_ keeps the button off until an open
 * window sees upgradeResults change. That result then drives message, sound and chat announcement.
 */
#include "client/panels/ui_upgrade.h"

#include "client/chat_commands.h"
#include "client/panels/item_slot_view.h"
#include "client/ui/drag_and_drop.h"
#include "engine/audio/synth.h"
#include "world/item_lookup.h"
#include "world/player/player.h"
#include "world/upgrade_rules.h"

namespace dm {

namespace {
// Settings give colours as a list of four numbers; any other length falls back to white.
Color ColourOf(const std::vector<float>& c) {
    return c.size() == 4 ? Color{c[0], c[1], c[2], c[3]} : Color::White();
}
const char* kSoundOn = "SoundOn";
const char* kSoundOff = "SoundOff";
}  // namespace

UIUpgrade::UIUpgrade(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("Upgrade", "Upgrade"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      slots(panel.Add<ui::SlotList>("UpgradeSlots", slot_kinds::kUpgrade, Vector2{44, 44}, 6, 4)),
      sockets(panel.Add<ui::SlotList>("Sockets", "", Vector2{28, 28}, 7, 4)),
      currentEffect(panel.Add<ui::Text>("CurrentEffect")),
      nextEffect(panel.Add<ui::Text>("NextEffect")),
      message(panel.Add<ui::Text>("Message")),
      upgradeButton(panel.Add<ui::Button>("UpgradeButton", "Upgrade")),
      muteButton(panel.Add<ui::Button>("Mute", kSoundOn)) {
    panel.SetAnchor(ui::Anchor::Left);
    panel.position = {330, 0};
    panel.size = {300, 220};
    slots.SetAnchor(ui::Anchor::TopLeft);
    slots.position = {8, 8};
    slots.SetCount(kUpgradeSlots);
    sockets.SetAnchor(ui::Anchor::TopLeft);
    sockets.position = {8, 60};
    sockets.SetCount(kMaxUpgrade);
    for (size_t k = 0; k < sockets.Count(); ++k) {
        sockets.At(k).draggable = false;
        sockets.At(k).droppable = false;
    }
    currentEffect.SetAnchor(ui::Anchor::TopLeft);
    currentEffect.position = {8, 96};
    currentEffect.size = {140, 20};
    nextEffect.SetAnchor(ui::Anchor::TopLeft);
    nextEffect.position = {152, 96};
    nextEffect.size = {140, 20};
    message.SetAnchor(ui::Anchor::TopLeft);
    message.position = {8, 124};
    message.size = {284, 40};
    message.wrap = true;
    message.align = ui::TextAlign::Center;
    upgradeButton.SetAnchor(ui::Anchor::Bottom);
    upgradeButton.position = {0, -10};
    upgradeButton.size = {120, 28};
    muteButton.SetAnchor(ui::Anchor::BottomRight);
    muteButton.position = {-8, -10};
    muteButton.size = {80, 28};
    panel.visible = false;
}

void UIUpgrade::Open() {
    // The selection starts empty, whatever an earlier use left behind.
    std::fill(upgradeIndices.begin(), upgradeIndices.end(), -1);
    panel.Show();
}

void UIUpgrade::Register(DragAndDropHandlers& handlers) {
    // Both handlers hold this, so the panel must live as long as they can be called.
    handlers.RegisterDrop(slot_kinds::kInventory, slot_kinds::kUpgrade, [this](const HudFrame& f, int32_t a, int32_t b) {
        if (f.player()) OnDragAndDrop_InventorySlot_UpgradeSlot(*f.player(), a, b);
    });
    handlers.RegisterClear(slot_kinds::kUpgrade, [this](const HudFrame&, int32_t a) { OnDragAndClear_UpgradeSlot(a); });
}

void UIUpgrade::OnDragAndDrop_InventorySlot_UpgradeSlot(const Player& player, int32_t from, int32_t windowSlot) {
    if (windowSlot < 0 || windowSlot >= kUpgradeSlots) return;
    if (!player.inventory.ValidIndex(from) || IsEmptySlot(player.inventory[from])) return;
    if (!FindItemDefinition(player.inventory[from].item)) return;
    // Only the index is stored; the item stays in the inventory. A refused drop leaves the earlier
    // choice in place.
    if (UpgradeSlotAccepts(windowSlot, player.inventory[from])) upgradeIndices[size_t(windowSlot)] = from;
}

void UIUpgrade::OnDragAndClear_UpgradeSlot(int32_t windowSlot) {
    if (windowSlot >= 0 && windowSlot < kUpgradeSlots) upgradeIndices[size_t(windowSlot)] = -1;
}

std::pair<std::string, std::string> UIUpgrade::EffectTexts(const UpgradeSettings& settings, const Player& player,
                                                           const std::vector<int32_t>& selection) {
    // Slot 0 holds the item and slot 1 the rune; without both there is no effect to show.
    if (selection.size() < 2 || selection[0] < 0 || selection[1] < 0) return {};
    const ItemSlot& item = player.inventory[selection[0]];
    const ItemSlot& rune = player.inventory[selection[1]];
    if (!checkRune(item, rune.item.data())) return {};
    const int32_t r = settings.findRuneID(rune.item.data());
    // Counts the rune about to go in as well: with one rune of this kind already held n is 2, so
    // the first text reads upgradeEffect[1] and the second, if there is one, upgradeEffect[2].
    const int32_t n = amountRunes(item, r) + 1;
    if (r < 0 || n < 1) return {};
    const UpgradeRune& entry = settings.runes[size_t(r)];
    auto text = [&](int32_t held) {
        return "+" + std::to_string(entry.upgradeEffect[size_t(held - 1)]) + " " + entry.textInfo;
    };
    // Both limits must leave room, the item's own maximum and kMaxUpgrade; otherwise n + 1 is not
    // looked up.
    const bool belowMaximum = item.upgrade < settings.MaxUpgradeOf(item) && n < kMaxUpgrade;
    return {text(n), belowMaximum ? text(n + 1) : std::string("Max")};
}

void UIUpgrade::ShowMessage(const std::string& text, bool success, double now) {
    const UpgradeSettings& settings = UpgradeSettings::Current();
    if (!settings.UseTextInfo) return;
    message.text = text;
    message.color = ColourOf(success ? settings.successColor : settings.normalColor);
    // With infoTime 3 a text shown at 10 is cleared by the first open refresh at 13 or later.
    messageEnd_ = now + settings.infoTime;
}

void UIUpgrade::PlayResultSound(Player& player, bool success) const {
    if (UpgradeSettings::Current().useSounds && soundState) player.PlayClip(success ? clips::kLevelUp : clips::kHit);
}

void UIUpgrade::Refresh(const HudFrame& frame) {
    Player& p = *frame.player();
    const UpgradeSettings& settings = UpgradeSettings::Current();
    if (!panel.visible) {
        // Closing the window empties its selection.
        if (wasVisible_) std::fill(upgradeIndices.begin(), upgradeIndices.end(), -1);
        wasVisible_ = false;
        // Kept in step while closed, so opening the window does not replay an old result.
        seenResults_ = p.upgradeResults;
        return;
    }
    // The first refresh after opening takes the sound choice from the settings, so a press of the
    // mute button lasts for one opening.
    if (!wasVisible_) soundState = settings.soundState;
    wasVisible_ = true;

    for (size_t b = 0; b < upgradeIndices.size(); ++b) {
        int32_t& index = upgradeIndices[b];
        // An index whose slot has become invalid or empty is dropped here; the code below reads
        // the inventory without checking again.
        if (index != -1 && (!p.inventory.ValidIndex(index) || IsEmptySlot(p.inventory[index]))) index = -1;
        ui::Slot& view = slots.At(b);
        ShowItemSlot(view, index != -1 ? p.inventory[index] : ItemSlot());
        if (b == 0 && index != -1 && p.inventory[index].upgrade > 0)
            view.labelText = "+" + std::to_string(p.inventory[index].upgrade);
    }

    // The sockets of the selected item: its runes in colour, the free ones grey.
    const ItemSlot* item = upgradeIndices[0] != -1 ? &p.inventory[upgradeIndices[0]] : nullptr;
    // No item shows no sockets. With needHolesForUpgradeItem the item's holes count, capped at
    // kMaxUpgrade, the number of sockets built; otherwise the full row shows.
    const int32_t shown = !item ? 0 : settings.needHolesForUpgradeItem ? std::min(item->upgradeHoles, kMaxUpgrade) : kMaxUpgrade;
    for (int32_t k = 0; k < kMaxUpgrade; ++k) {
        ui::Slot& socket = sockets.At(size_t(k));
        socket.ClearContents();
        socket.visible = k < shown;
        if (!socket.visible) continue;
        // upgrade and the rune list may disagree in length: upgrade 3 with two entries fills only
        // sockets 0 and 1.
        const bool filled = k < item->upgrade && item->upgradeIND && size_t(k) < item->upgradeIND->size();
        const int32_t rune = filled ? (*item->upgradeIND)[size_t(k)] : 0;
        // An id outside the configured runes gives no data, and the socket falls back to the plain
        // picture.
        const ScriptableItem* data =
            rune >= 0 && size_t(rune) < settings.runes.size() ? settings.runes[size_t(rune)].rune.Get() : nullptr;
        socket.icon = data && !data->image.empty() ? data->image : "Socket";
        socket.iconTint = filled ? Color::White() : Color{0.5f, 0.5f, 0.5f, 1};
    }
    const auto [current, next] = EffectTexts(settings, p, upgradeIndices);
    currentEffect.text = current;
    nextEffect.text = next;

    // A changed counter marks a new result, even when its text equals the last one.
    if (p.upgradeResults != seenResults_) {
        seenResults_ = p.upgradeResults;
        waiting_ = false;
        const Player::UpgradeResult& result = p.upgradeResult;
        ShowMessage(result.message, result.success, frame.now);
        PlayResultSound(p, result.success);
        // The announcement reaches the chat exactly as a typed line does.
        if (!result.announcement.empty() && frame.local)
            p.chat.OnSubmit(result.announcement, ClientChatCommands(*frame.local));
    }
    if (!message.text.empty() && frame.now >= messageEnd_) message.text.clear();

    upgradeButton.interactable = !waiting_;
    // Set anew on each open refresh, yet it reads upgradeIndices at the click, so it acts on the
    // current selection.
    upgradeButton.onClick = [this, frame] {
        Player& player = *frame.player();
        upgradeButton.interactable = false;
        const auto at = [&](size_t b) { return upgradeIndices[b] != -1 ? &player.inventory[upgradeIndices[b]] : nullptr; };
        const UpgradeCheck check = IngredientsCheck(UpgradeSettings::Current(), at(0), at(1));
        if (check.outcome == UpgradeCheck::Outcome::Refused) {
            ShowMessage(check.message, false, frame.now);
            PlayResultSound(player, false);
            // A refusal sends nothing, so no result would come to free the button; it is enabled
            // again here.
            upgradeButton.interactable = true;
            return;
        }
        // From here Refresh keeps the button off; without this the next one would enable it again.
        waiting_ = true;
        SendCommand<&Player::CmdUpgradeItem>(frame, upgradeIndices);
    };

    muteButton.visible = settings.useSounds || settings.useMenuAddon;
    muteButton.text = soundState ? kSoundOn : kSoundOff;
    muteButton.onClick = [this] {
        soundState = !soundState;
        muteButton.text = soundState ? kSoundOn : kSoundOff;
    };
}

}  // namespace dm
