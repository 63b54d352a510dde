// The demo of two panels and a popup, driven headless through the pointer and the back key
// as a player would drive it in the window.
#include "tests/framework/ui/UiFrameTestSupport.h"

#include "framework/ui/UiFrameDemo.h"
#include "platform/ui/Text.h"

using namespace ui_frame_test;
using platform::Object;

namespace {

class DemoTest : public UiFrameTest {
protected:
    // Taps the named button of an open screen (a path below the screen's object).
    void TapButton(UIScreenBase* screen, const char* path) {
        ASSERT_NE(screen, nullptr);
        Object* button = screen->GetObject().Find(path);
        ASSERT_NE(button, nullptr) << path;
        Step(); // laid out as drawn
        Tap(CenterOf(*button));
    }
};

TEST_F(DemoTest, PanelsAndThePopupOpenCloseAndHoldInputWhileTheyMove) {
    UIFrame* frame = BuildUiFrameDemo(Engine());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0) << logs.Lines().front().text;
    EXPECT_FALSE(frame->IsInteractable()) << "the home panel fades in";
    StepSeconds(0.2);
    EXPECT_TRUE(frame->IsOpen<DemoHomePanel>());

    // Home -> Shop: made on demand; input is off while its transition holds.
    TapButton(frame->GetScreen<DemoHomePanel>(), "ShopButton");
    EXPECT_TRUE(frame->IsVisible<DemoShopPanel>());
    EXPECT_FALSE(frame->IsInteractable());
    TapButton(frame->GetScreen<DemoHomePanel>(), "MessageButton");
    EXPECT_FALSE(frame->IsVisible<DemoMessagePopup>()) << "the home panel took no press while blocked";
    StepSeconds(0.25);
    EXPECT_TRUE(frame->IsOpen<DemoShopPanel>());
    EXPECT_TRUE(frame->IsInteractable());

    // Shop -> popup with its message; a press beside the card closes it.
    TapButton(frame->GetScreen<DemoShopPanel>(), "MessageButton");
    StepSeconds(0.3);
    ASSERT_TRUE(frame->IsOpen<DemoMessagePopup>());
    auto* content = frame->GetScreen<DemoMessagePopup>()->GetObject().Find("Card/Content");
    EXPECT_EQ(content->GetComponent<platform::ui::Text>()->GetText(), "Nothing for sale yet");
    Tap({30, 30});
    StepSeconds(0.3);
    EXPECT_FALSE(frame->IsVisible<DemoMessagePopup>());
    EXPECT_TRUE(frame->IsOpen<DemoShopPanel>()) << "the press went to the backdrop only";

    // Again, closed with the back key this time; then the shop goes back and is destroyed.
    TapButton(frame->GetScreen<DemoShopPanel>(), "MessageButton");
    StepSeconds(0.3);
    PressBack();
    StepSeconds(0.3);
    EXPECT_FALSE(frame->IsVisible<DemoMessagePopup>());
    PressBack();
    EXPECT_TRUE(frame->IsOpen<DemoShopPanel>()) << "panels do not close with the back key";

    TapButton(frame->GetScreen<DemoShopPanel>(), "BackButton");
    StepSeconds(0.25);
    EXPECT_EQ(frame->GetScreen<DemoShopPanel>(), nullptr);
    EXPECT_TRUE(frame->IsOpen<DemoHomePanel>());
    EXPECT_TRUE(frame->IsInteractable());

    // The popup's OK button, from home.
    TapButton(frame->GetScreen<DemoHomePanel>(), "MessageButton");
    StepSeconds(0.3);
    TapButton(frame->GetScreen<DemoMessagePopup>(), "Card/OkButton");
    StepSeconds(0.3);
    EXPECT_FALSE(frame->IsVisible<DemoMessagePopup>());
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

TEST_F(DemoTest, AMissingLayerIsALoggedErrorAndNoFrame) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.Path() / "data");
    std::ofstream(content.Path() / "data" / "UISettings.json")
        << R"({"type": "UISettings", "layers": [{"Name": "Panels"}]})";
    resources->SetContentRoot(content.Path());
    EXPECT_EQ(BuildUiFrameDemo(Engine()), nullptr);
    EXPECT_TRUE(Logged("has no layer 'Popups'"));
}

} // namespace
