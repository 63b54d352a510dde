// The screens service over the UI frame: mapped screens open, close and report their closing;
// unmapped ones are refused with an error naming them.
#include "shell/flow/UIFrameFlowScreens.h"

#include "framework/di/DiContainer.h"
#include "tests/framework/ui/UiFrameTestSupport.h"

#include <memory>

namespace {

using namespace ui_frame_test;
using Game::Flow::FlowScreen;
using Game::Flow::UIFrameFlowScreens;

class UIFrameFlowScreensTest : public UiFrameTest {
protected:
    void SetUp() override {
        UiFrameTest::SetUp();
        frame = Build({Layer("Panels", LayerType::Panel, {Info("Test/PanelA")})});
        container.RegisterInstance(*frame);
        UIFrameFlowScreens::MapScreen(FlowScreen::NavBarScreen, ScreenTypeOf<PanelA>(),
                                      [this] { return flag; });
        screens = container.CreateFromNew<UIFrameFlowScreens>();
    }
    void TearDown() override {
        UIFrameFlowScreens::ResetMappings();
        UiFrameTest::TearDown();
    }

    UIFrame* frame = nullptr;
    Corvane::InjectionFramework::DiContainer container;
    std::unique_ptr<UIFrameFlowScreens> screens;
    bool flag = false;
};

TEST_F(UIFrameFlowScreensTest, AMappedScreenOpensClosesAndReportsItsClosingUntilTheHandlerIsRemoved) {
    int closings = 0;
    int token = screens->AddClosingHandler(FlowScreen::NavBarScreen, [&] { ++closings; });
    screens->Close(FlowScreen::NavBarScreen); // not open: nothing, and no error
    screens->Open(FlowScreen::NavBarScreen);
    EXPECT_TRUE(frame->IsOpen<PanelA>());
    EXPECT_TRUE(screens->IsOpen(FlowScreen::NavBarScreen));
    screens->Close(FlowScreen::NavBarScreen);
    EXPECT_FALSE(frame->IsVisible<PanelA>());
    EXPECT_EQ(closings, 1);
    screens->RemoveClosingHandler(FlowScreen::NavBarScreen, token);
    screens->Open(FlowScreen::NavBarScreen);
    screens->Close(FlowScreen::NavBarScreen);
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(logs.Contains("UIFrameFlowScreens", platform::log::Level::Error));
}

TEST_F(UIFrameFlowScreensTest, TheOnceOnlyFlagComesFromTheMappingAndDefaultsToNotDisplayed) {
    EXPECT_FALSE(screens->WasDisplayed(FlowScreen::NavBarScreen));
    flag = true;
    EXPECT_TRUE(screens->WasDisplayed(FlowScreen::NavBarScreen));
    EXPECT_FALSE(screens->WasDisplayed(FlowScreen::CastleUnlockScreen));
}

TEST_F(UIFrameFlowScreensTest, AnUnmappedScreenIsRefusedWithOneWarning) {
    screens->Open(FlowScreen::ShopScreen);
    screens->Open(FlowScreen::ShopScreen);
    screens->Close(FlowScreen::ShopScreen);
    EXPECT_FALSE(screens->IsOpen(FlowScreen::ShopScreen));
    EXPECT_EQ(screens->AddClosingHandler(FlowScreen::ShopScreen, [] {}), -1);
    int warnings = 0;
    for (const auto& line : logs.Lines())
        warnings += line.text == "UIFrameFlowScreens.Open: no screen class is mapped for ShopScreen";
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

} // namespace
