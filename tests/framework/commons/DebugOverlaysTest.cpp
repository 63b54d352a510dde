// The debug label and the frame-time overlay.
#include "framework/commons/DebugOverlays.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "tests/support/Headless.h"

using namespace LudrekVantorel::Commons::DebugUtilities;

class DebugOverlaysTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The overlays take their height from the screen, so its size must be fixed before a test
        // adds one.
        Engine().Service<platform::input::Input>().SetScreenSize(1080, 1920);
    }
};

TEST_F(DebugOverlaysTest, LabelPrintsAndClears) {
    auto* label = Create("Debug")->AddComponent<DebugLabel>();
    // Adding the component is enough to publish it through the static Instance.
    EXPECT_EQ(DebugLabel::Instance, label);
    EXPECT_EQ(label->Rect().height, 38); // 2% of 1920, in whole pixels
    EXPECT_EQ(label->_textColor.a, 0);   // invisible until given a colour
    label->Print("hello");
    // Print and Clear are each followed by one frame before the text is read.
    Step();
    EXPECT_EQ(label->Label()->GetText(), "hello");
    label->Clear();
    Step();
    EXPECT_EQ(label->Label()->GetText(), "");
}

TEST_F(DebugOverlaysTest, FrameTimeClosesATenthOfTheGapEachFrame) {
    auto* fps = Create("Fps")->AddComponent<FpsDisplay>();
    EXPECT_EQ(fps->Rect().height, 38);
    Step();
    // The average starts at 0, so one frame brings it to a tenth of 1/60 s, about 0.00167.
    EXPECT_NEAR(fps->SmoothedDeltaTime(), (1.0f / 60) * 0.1f, 1e-6);
    // Each frame leaves 0.9 of the gap. After 201 frames less than a billionth of it remains, far
    // below the tolerance.
    Step(200);
    EXPECT_NEAR(fps->SmoothedDeltaTime(), 1.0f / 60, 1e-5);
    EXPECT_EQ(fps->Label()->GetText(), "16.7 ms (60 fps)");
    // 0.1 s is 100.0 ms, and 1 / 0.1 gives the 10 frames per second.
    EXPECT_EQ(FpsDisplay::FormatText(0.1f), "100.0 ms (10 fps)");
}
