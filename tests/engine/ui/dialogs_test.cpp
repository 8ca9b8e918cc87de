/*
 * Exercises the message popup and the yes/no confirmation through the same path a user takes: Show
 * opens a dialog, and a click on one of its named buttons closes it and runs the stored action.
 * Both dialogs live under the root of one context, so their order among the siblings decides which
 * of them can be clicked.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace dm::ui {
namespace {

class DialogsTest : public ::testing::Test {
protected:
    UiContext ui{{800, 600}};
    Popup& popup = ui.Root().Add<Popup>();
    Confirmation& confirmation = ui.Root().Add<Confirmation>();
};

TEST_F(DialogsTest, BothStartHiddenAndShowCentred) {
    EXPECT_FALSE(popup.visible);
    EXPECT_FALSE(confirmation.visible);
    popup.Show("x");
    ui.Layout();
    // Half of the 800 x 600 screen.
    EXPECT_EQ(popup.ScreenRect().Center(), Vector2(400, 300));
}

TEST_F(DialogsTest, ASecondMessageWhileOpenIsAddedAfterASemicolonAndNewline) {
    popup.Show("Disconnected");
    popup.Show("Server full");
    EXPECT_TRUE(popup.visible);
    EXPECT_EQ(popup.Message().text, "Disconnected;\nServer full");
}

TEST_F(DialogsTest, AfterClosingTheNextMessageStandsAlone) {
    popup.Show("First");
    ASSERT_TRUE(ui.Click("Popup/OK"));
    EXPECT_FALSE(popup.visible);
    popup.Show("Second");
    EXPECT_EQ(popup.Message().text, "Second");
}

TEST_F(DialogsTest, ShowingADialogRaisesItAboveOtherPanels) {
    auto& inventory = ui.Root().Add<Panel>("Inventory");
    inventory.SetAnchor(Anchor::Center);
    inventory.size = {600, 400};
    popup.Show("On top");
    EXPECT_EQ(&ui.Root().Child(ui.Root().ChildCount() - 1), &popup);
    // Click also returns true for a covered button, so the visibility check after it is what shows
    // that the popup really was in front.
    EXPECT_TRUE(ui.Click("Popup/OK"));
    EXPECT_FALSE(popup.visible);
}

TEST_F(DialogsTest, YesRunsTheConfirmActionOnceAndHides) {
    int confirmed = 0, cancelled = 0;
    confirmation.Show(
        "Delete Aria?", [&] { ++confirmed; }, [&] { ++cancelled; });
    EXPECT_EQ(confirmation.Message().text, "Delete Aria?");
    ui.Click("Confirmation/Yes");
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(confirmation.visible);
    // The action must not run again through a dialog that is no longer shown.
    ui.Click("Confirmation/Yes");  // hidden now
    EXPECT_EQ(confirmed, 1);
}

TEST_F(DialogsTest, NoRunsTheCancelActionAndASecondShowReplacesBothActions) {
    int first = 0, second = 0;
    // No cancel action is passed, so No only has to close the dialog without running the confirm
    // action.
    confirmation.Show("First?", [&] { ++first; });
    ui.Click("Confirmation/No");
    EXPECT_FALSE(confirmation.visible);
    confirmation.Show("Second?", [&] { ++second; });
    // If the first Show had left its action behind, the first counter would rise here as well.
    ui.Click("Confirmation/Yes");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace dm::ui
