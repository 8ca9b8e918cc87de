#pragma once
// UIGuild: the local player's guild (toggled with G): its name, master and size, the notice with its
// edit and set buttons, leave, and one row per member in join order with the online mark, name, level,
// rank and the promote, demote and kick buttons, each interactable by the same permission test the
// server applies. The notice input shows the guild's notice until "Edit" opens it for typing; "Set"
// closes it again and sends the text only when it is not blank and differs from the notice.
#include <string>

#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class UIGuild : public HudPanel {
public:
    explicit UIGuild(ui::Widget& parent);

    // Row i's widgets.
    ui::Image& OnlineMark(size_t row) const;
    ui::Text& NameText(size_t row) const;
    ui::Text& LevelText(size_t row) const;
    ui::Text& RankText(size_t row) const;
    ui::Button& PromoteButton(size_t row) const;
    ui::Button& DemoteButton(size_t row) const;
    ui::Button& KickButton(size_t row) const;
    bool editingNotice() const { return editing_; }

    static constexpr float kRowHeight = 26;
    Color onlineColor = Color::Hex(0x2ECC71FF);
    Color offlineColor = Color::Gray(0.5f);

    ui::Panel& panel;
    ui::Text& nameText;
    ui::Text& masterText;
    ui::Text& countText;
    ui::InputField& noticeInput;
    ui::Button& editButton;
    ui::Button& setButton;
    ui::Button& leaveButton;
    ui::ScrollView& members;  // ten rows in view, the rest by scrolling

private:
    void Refresh(const HudFrame& frame) override;

    ui::Widget rowPrototype_;
    bool editing_ = false;
};

}  // namespace dm
