// The app's test panel: its button counts clicks on the label and fills the bar.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/TestPanel.h"
#include "platform/ui/Text.h"

using namespace platform::ui;

class TestPanelTest : public ui_test::UiTest {};

TEST_F(TestPanelTest, EachClickCountsAndFillsTheBarByATenth) {
    SetScreen(540, 960);
    UiTestPanel panel = BuildUiTestPanel(Engine());
    // Stops the test here if any part was not built, because the lines below use these pointers
    // directly.
    ASSERT_TRUE(panel.root && panel.label && panel.fill && panel.button);
    Step();
    EXPECT_FLOAT_EQ(panel.fill->FillAmount(), 0);
    ui_test::Vec2 button = CenterOf(&panel.button->GetObject());

    Tap(button);
    EXPECT_EQ(panel.label->GetText(), "Clicks: <color=#FFD54A>1</color>");
    EXPECT_FLOAT_EQ(panel.fill->FillAmount(), 0.1f);
    // Nine more taps make ten, which fills the bar exactly. The eleventh brings it back to a tenth
    // while the label keeps counting to 11.
    for (int i = 0; i < 9; ++i)
        Tap(button);
    EXPECT_FLOAT_EQ(panel.fill->FillAmount(), 1);
    Tap(button);
    EXPECT_EQ(panel.label->GetText(), "Clicks: <color=#FFD54A>11</color>");
    EXPECT_FLOAT_EQ(panel.fill->FillAmount(), 0.1f) << "full, then it starts over";

    // The label and the bar take no clicks; the panel's background swallows them.
    Tap(CenterOf(&panel.label->GetObject()));
    Tap(CenterOf(&panel.fill->GetObject()));
    EXPECT_FLOAT_EQ(panel.fill->FillAmount(), 0.1f);
    // The ray passes through the fill and lands on the panel's root, which is why the taps above
    // changed nothing.
    EXPECT_EQ(ui->Events().Raycast(CenterOf(&panel.fill->GetObject())), panel.root.Get());
}

TEST_F(TestPanelTest, GoesUnderAGivenCanvasNode) {
    platform::Object* canvas = MakeCanvas("Existing");
    UiTestPanel panel = BuildUiTestPanel(Engine(), canvas);
    EXPECT_EQ(panel.root->Parent(), canvas);
    // With a canvas node passed in, the panel hangs under it and the count stays at one, so no
    // second canvas was made.
    EXPECT_EQ(ui->Canvases().size(), 1u);
}
