// Every panel fits a phone-sized window as well as a desktop one: windows lie inside the screen and
// the HUD pieces, the game panels' and the HUD's own controls, do not cover each other.
#include <gtest/gtest.h>

#include "client/panels/game_panels.h"
#include "engine/ui/ui_scale.h"
#include "panel_fixture.h"

namespace dm {
namespace {

// Lays the panels out at 800x450 and again at 1920x1080 and compares their rectangles. Each round
// shows the windows, updates the panels, forces open those that wait for an event, and only then
// reads positions. Windows need only lie on the screen, while HUD pieces must also stay clear of
// each other. A rectangle without width or height fails, so a collapsed panel does not pass as
// fitting.
bool Inside(const ui::Rect& r, Vector2 screen) {
    return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= screen.x && r.y + r.h <= screen.y;
}
// The comparisons are strict, so pieces that merely touch do not overlap: with one ending at x 10
// and the next starting there, 10 < 10 is false.
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class LayoutTest : public test::PanelTest {};

TEST_F(LayoutTest, WindowsAndHudFitPhoneAndDesktopScreens) {
    Hud hud(ui);
    GamePanels panels(hud);
    Monster& wolf = Wolf({2, 0, 0});
    wolf.inventory.Clear();
    for (int i = 0; i < 4; ++i) wolf.inventory.Add(Slot("SmallHealthPotion", 1));
    wolf.SetGold(5);
    wolf.SetHealth(0);
    player->SetTarget(&wolf);
    const auto& battleCry = dynamic_cast<const BuffSkill&>(SkillData("BattleCry"));
    player->AddOrRefreshBuff(Buff(battleCry, 1, h.world.Now()));
    // A full party: seven others in the party HUD, and an invitation pending besides.
    Party full;
    full.partyId = 1;
    full.members = std::vector<std::string>{"Hero"};
    for (int i = 1; i < Party::Capacity; ++i) full.members->push_back("Mate" + std::to_string(i));
    player->party = full;
    player->partyInviteFrom = std::string("Stranger");

    // A window of 800 x 450 pixels lays the interface out on a larger logical screen (ui_scale.h), the
    // smallest a window gives; windows stay off the controls from there up. On a bare 800 x 450 they
    // still stay inside the screen.
    const Vector2 smallest = ui::LogicalScreenFor({800, 450});
    for (Vector2 screen : {Vector2{800, 450}, smallest, Vector2{1280, 720}, Vector2{1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        ui.SetScreenSize(screen);
        for (ui::Panel* p : {&panels.inventory.panel, &panels.equipment.panel, &panels.skills.panel,
                             &panels.characterInfo.panel, &panels.party.panel})
            p->Show();
        panels.loot.Show();
        hud.Update(Frame());
        // Those that only open on an event, opened by hand and placed as the HUD's update places them.
        for (ui::Widget* w : std::initializer_list<ui::Widget*>{&panels.respawn.panel, &panels.itemPopup.panel,
                                                                  &panels.castBar.panel})
            w->visible = true;
        ui.Layout();
        PlaceWindows(ui.Root(), hud.layer(), hud.controls(), screen);
        ui.Update(0.02);
        for (const ui::Widget* w : std::initializer_list<const ui::Widget*>{
                 &panels.inventory.panel, &panels.equipment.panel, &panels.skills.panel,
                 &panels.characterInfo.panel, &panels.loot.panel, &panels.respawn.panel, &panels.itemPopup.panel,
                 &panels.party.panel, &panels.partyInvitation.panel}) {
            EXPECT_TRUE(Inside(w->ScreenRect(), screen)) << w->Name();
            for (const HudControl& control : hud.controls())
                if (screen.y >= smallest.y && control.widget->VisibleInHierarchy()) {
                    EXPECT_FALSE(Overlap(w->ScreenRect(), control.widget->ScreenRect())) << w->Name() << " " << control.name;
                }
        }

        const ui::Widget* pieces[] = {&panels.portrait.panel,     &panels.healthMana.panel,  &panels.buffs.panel,
                                      &panels.target.panel,       &panels.experience.panel,  &panels.castBar.panel,
                                      &panels.latency.panel,      &hud.attack().button(),    &hud.attack().joystick(),
                                      &hud.skillbar().panel(),    &hud.skillbar().panel2(),  &hud.shortcuts().panel(),
                                      &panels.partyHud.panel};
        for (const ui::Widget* a : pieces) {
            EXPECT_TRUE(a->VisibleInHierarchy()) << a->Name();
            EXPECT_TRUE(Inside(a->ScreenRect(), screen)) << a->Name();
            for (const ui::Widget* b : pieces)
                if (a != b) {
                    EXPECT_FALSE(Overlap(a->ScreenRect(), b->ScreenRect())) << a->Name() << " " << b->Name();
                }
        }
        // The minimap and the map button share the top right corner with the party HUD: below it, or the
        // minimap hidden where there is no room above the attack button.
        ui.Update(0.02);
        hud.Update(Frame());
        ui.Update(0.02);
        for (const ui::Widget* corner :
             std::initializer_list<const ui::Widget*>{&panels.minimap.panel, &panels.mapButton.button}) {
            if (!corner->VisibleInHierarchy()) continue;
            EXPECT_TRUE(Inside(corner->ScreenRect(), screen)) << corner->Name();
            for (const ui::Widget* b : pieces)
                EXPECT_FALSE(Overlap(corner->ScreenRect(), b->ScreenRect())) << corner->Name() << " " << b->Name();
        }
        EXPECT_TRUE(panels.mapButton.button.VisibleInHierarchy());
        if (screen.y >= 1080) {
            EXPECT_TRUE(panels.minimap.panel.VisibleInHierarchy()) << "room enough";
        }
        // Every window is opaque: nothing behind it reads through.
        for (const auto& child : ui.Root().Children())
            if (child->Type() == ui::WidgetType::Panel) {
                EXPECT_EQ(child->color.a, 1.0f) << child->Name();
            }
        // The upgrade window's six slots lie inside it, the last one included.
        panels.upgrade.panel.Show();
        ui.Layout();
        const ui::Rect upgrade = panels.upgrade.panel.ContentRect();
        const ui::Rect sixth = panels.upgrade.slots.At(panels.upgrade.slots.Count() - 1).ScreenRect();
        EXPECT_LE(sixth.x + sixth.w, upgrade.x + upgrade.w - 4);
        panels.upgrade.panel.Hide();
        // The bag's slots all lie inside its window, the last one included.
        const ui::Rect bag = panels.inventory.panel.ScreenRect();
        const ui::Rect last = panels.inventory.slots.At(panels.inventory.slots.Count() - 1).ScreenRect();
        EXPECT_LE(last.y + last.h, bag.y + bag.h);
        EXPECT_LE(last.x + last.w, bag.x + bag.w);
    }
}

}  // namespace
}  // namespace dm
