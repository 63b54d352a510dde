// The screens service over the UI frame: mapped screens open, close and report their closing;
// a screen nobody mapped opens its stand-in when the layers hold one, and is otherwise refused
// with a warning naming it.
#include "shell/flow/UIFrameFlowScreens.h"

#include "framework/di/DiContainer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/flow/FlowStandInScreens.h"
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
        // Registered before the service is created, since the container supplies the frame to it.
        container.RegisterInstance(*frame);
        // The mapping is static and not part of a service instance. The callback is asked at each
        // query, so a test can change flag after the service exists.
        UIFrameFlowScreens::MapScreen(FlowScreen::NavBarScreen, ScreenTypeOf<PanelA>(),
                                      [this] { return flag; });
        screens = container.CreateFromNew<UIFrameFlowScreens>();
    }
    void TearDown() override {
        // Static mappings would otherwise carry over into the next test, along with a callback
        // that points at this fixture.
        UIFrameFlowScreens::ResetMappings();
        UiFrameTest::TearDown();
    }

    // A stand-in as its template builds it: a label and a close button.
    template <FlowScreen S> void AddStandIn(const std::string& path) {
        // The factory is only registered here and runs later, when a frame builds its layers. It
        // captures the fixture alone, and the screen number is fixed by the template argument.
        resources->RegisterFactory(path, [this](platform::Object* parent) {
            platform::Object* o = Engine().CreateObject("StandIn", parent);
            o->AddComponent<platform::ui::RectTransform>()->Stretch();
            o->AddComponent<platform::ui::Image>();
            auto* screen = o->AddComponent<Game::Flow::FlowStandInScreen<S>>();
            platform::Object* label = Engine().CreateObject("Label", o);
            label->AddComponent<platform::ui::RectTransform>()->Stretch();
            screen->label = label->AddComponent<platform::ui::Text>();
            platform::Object* close = Engine().CreateObject("Close", o);
            // A centred area of 200 by 100 gives the simulated tap a real target.
            close->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, {}, {200, 100});
            close->AddComponent<platform::ui::Image>();
            screen->closeButton = close->AddComponent<platform::ui::Button>();
            return o;
        });
    }

    UIFrame* frame = nullptr;
    Corvane::InjectionFramework::DiContainer container;
    std::unique_ptr<UIFrameFlowScreens> screens;
    bool flag = false;
};

TEST_F(UIFrameFlowScreensTest, AMappedScreenOpensClosesAndReportsItsClosingUntilTheHandlerIsRemoved) {
    int closings = 0;
    // The handler is added before the screen has been opened, and the token returned is what
    // removes it later.
    int token = screens->AddClosingHandler(FlowScreen::NavBarScreen, [&] { ++closings; });
    // This close must not reach the handler either: closings is 1 after the open and close that
    // follow, not 2.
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
    // The screen went through a second full open and close, but the handler was already removed,
    // so the count stays put.
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(logs.Contains("UIFrameFlowScreens", platform::log::Level::Error));
}

TEST_F(UIFrameFlowScreensTest, TheOnceOnlyFlagComesFromTheMappingAndDefaultsToNotDisplayed) {
    EXPECT_FALSE(screens->WasDisplayed(FlowScreen::NavBarScreen));
    flag = true;
    EXPECT_TRUE(screens->WasDisplayed(FlowScreen::NavBarScreen));
    // This screen has no mapping and so no callback to ask; the answer falls back to false.
    EXPECT_FALSE(screens->WasDisplayed(FlowScreen::CastleUnlockScreen));
}

TEST_F(UIFrameFlowScreensTest, AnUnmappedScreenIsRefusedWithOneWarning) {
    screens->Open(FlowScreen::ShopScreen);
    screens->Open(FlowScreen::ShopScreen);
    screens->Close(FlowScreen::ShopScreen);
    EXPECT_FALSE(screens->IsOpen(FlowScreen::ShopScreen));
    // -1 in place of a token tells the caller that no handler was added.
    EXPECT_EQ(screens->AddClosingHandler(FlowScreen::ShopScreen, [] {}), -1);
    // Adds one for each line with exactly this text. Two calls to Open must leave a single
    // warning, so the refusal is remembered per screen, and the later calls add no error.
    int warnings = 0;
    for (const auto& line : logs.Lines())
        warnings += line.text == "UIFrameFlowScreens.Open: no screen class is mapped for ShopScreen";
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

TEST_F(UIFrameFlowScreensTest, AnUnbuiltScreenOpensItsStandInWhichSaysWhatItIsAndClosesOnItsButton) {
    // The factories must be known before Build, which creates the screens from these paths.
    AddStandIn<FlowScreen::ShopScreen>("Test/ShopStandIn");
    AddStandIn<FlowScreen::CastleScreen>("Test/CastleStandIn");
    frame = Build({Layer("Panels", LayerType::Panel, {Info("Test/ShopStandIn", true)}),
                   Layer("Popups", LayerType::Popup, {Info("Test/CastleStandIn", true)})});
    // frame already points to the new one, so the old one is fetched from the container to be
    // unregistered. A new service follows, because the existing one was created with the old
    // frame.
    container.UnregisterInstance(container.Get<UIFrame>());
    container.RegisterInstance(*frame);
    screens = container.CreateFromNew<UIFrameFlowScreens>();
    using ShopStandIn = Game::Flow::FlowStandInScreen<FlowScreen::ShopScreen>;

    int closings = 0;
    screens->AddClosingHandler(FlowScreen::ShopScreen, [&] { ++closings; });
    screens->Open(FlowScreen::ShopScreen);
    ASSERT_TRUE(frame->IsOpen<ShopStandIn>());
    EXPECT_TRUE(screens->IsOpen(FlowScreen::ShopScreen));
    EXPECT_FALSE(screens->IsBuilt(FlowScreen::ShopScreen));
    auto* shop = frame->GetScreen<ShopStandIn>();
    EXPECT_EQ(shop->label->GetText(), "ShopScreen\n(stand-in: not built yet)");
    Step();
    // The close comes from the button and not from the service, yet it must still reach the
    // handler registered with the service.
    Tap(CenterOf(shop->closeButton->GetObject()));
    EXPECT_FALSE(frame->IsVisible<ShopStandIn>());
    EXPECT_EQ(closings, 1) << "a flow waiting for its close goes on";

    // A part that lands maps its own class over the stand-in.
    UIFrameFlowScreens::MapScreen(FlowScreen::CastleScreen, ScreenTypeOf<PanelA>());
    frame = Build({Layer("Panels", LayerType::Panel, {Info("Test/PanelA")}),
                   Layer("Popups", LayerType::Popup, {Info("Test/CastleStandIn", true)})});
    container.UnregisterInstance(container.Get<UIFrame>());
    container.RegisterInstance(*frame);
    screens = container.CreateFromNew<UIFrameFlowScreens>();
    screens->Open(FlowScreen::CastleScreen);
    EXPECT_TRUE(frame->IsOpen<PanelA>());
    EXPECT_FALSE(frame->IsOpen<Game::Flow::FlowStandInScreen<FlowScreen::CastleScreen>>());
    EXPECT_TRUE(screens->IsBuilt(FlowScreen::CastleScreen));
    EXPECT_EQ(logs.Count(platform::log::Level::Warning), 0);
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

} // namespace
