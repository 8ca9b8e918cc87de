#include "client/panels/buff_list.h"

#include "client/panels/record_view.h"

namespace dm {

BuffList::BuffList(ui::Widget& parent, std::string name) : row(parent.Add<ui::Widget>(std::move(name))) {
    // Rows of six: many buffs grow the list downwards, not into the panels beside it.
    row.layout = ui::Layout::Grid;
    row.columns = 6;
    row.spacing = 4;
    row.fitContent = true;
    row.size = {0, 40};

    prototype_.size = {32, 40};
    prototype_.layout = ui::Layout::Vertical;
    prototype_.spacing = 2;
    auto& icon = prototype_.Add<ui::Image>("Icon");
    icon.size = {32, 32};
    auto& time = prototype_.Add<ui::Bar>("Time");
    time.size = {32, 5};
    time.fillColor = Color::Hex(0x27AE60FF);
}

ui::Image& BuffList::Icon(size_t index) const { return static_cast<ui::Image&>(row.Child(index).Child(0)); }
ui::Bar& BuffList::Time(size_t index) const { return static_cast<ui::Bar&>(row.Child(index).Child(1)); }

void BuffList::Refresh(const Entity& entity, double now) {
    const size_t count = size_t(entity.buffs.Count());
    ui::BalanceChildren(row, count, prototype_);
    for (size_t i = 0; i < count; ++i) {
        const Buff& buff = entity.buffs[int32_t(i)];
        const RecordView view = ViewOfBuff(buff);
        ui::Image& icon = Icon(i);
        icon.icon = view.icon;
        icon.tooltip = view.tooltip;
        // Bar of maximum buffTime and value remaining, as a fraction of the full time. A buff this
        // client does not know has no full time: its bar stays full while it lasts.
        const float remaining = buff.BuffTimeRemaining(now);
        const float total = view.known ? buff.buffTime() : 0.0f;
        Time(i).value = total > 0 ? remaining / total : (!view.known && remaining > 0 ? 1.0f : 0.0f);
    }
}

}  // namespace dm
