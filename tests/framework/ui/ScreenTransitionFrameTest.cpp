// Real transitions on screens of a frame: the frame's input block lasts exactly as long as the
// transition, on real time, and a killed transition leaves its screen usable.
#include "tests/framework/ui/UiFrameTestSupport.h"

#include "framework/ui/TweenTransitions.h"
#include "platform/tween/TweenEngine.h"

#include <string>

using namespace ui_frame_test;

namespace {

class TransitionFrameTest : public UiFrameTest {
protected:
    void SetUp() override {
        UiFrameTest::SetUp();
        resources->RegisterFactory("Test/ScaledPopup", [this](platform::Object* parent) {
            platform::Object* o = Engine().CreateObject("ScaledPopup", parent);
            o->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, {}, {400, 400});
            o->AddComponent<platform::ui::Image>();
            auto* screen = o->AddComponent<PopupA>(&journal);
            screen->transition = o->AddComponent<SimpleScaleTransition>();
            return o;
        });
        frame = Build({Layer("Popups", LayerType::Popup, {Info("Test/ScaledPopup")})});
        Engine().GetTime().SetTimeScale(0); // as while an advertisement holds the game
    }
    UIFrame* frame = nullptr;
};

TEST_F(TransitionFrameTest, BlockLastsForTheTransitionOnRealTime) {
    PopupA* popup = frame->Open<PopupA>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetState(), ScreenState::Opening);
    EXPECT_FALSE(frame->IsInteractable());
    StepSeconds(0.2);
    EXPECT_EQ(popup->GetState(), ScreenState::Opening);
    StepSeconds(0.1);
    EXPECT_EQ(popup->GetState(), ScreenState::Opened);
    EXPECT_TRUE(frame->IsInteractable());
    EXPECT_FLOAT_EQ(popup->GetObject().GetTransform().LocalScale().x, 1);

    frame->Close<PopupA>();
    EXPECT_FALSE(frame->IsInteractable());
    StepSeconds(0.2);
    EXPECT_EQ(popup->GetState(), ScreenState::Closed);
    EXPECT_FALSE(popup->GetObject().ActiveSelf());
    EXPECT_TRUE(frame->IsInteractable());
    EXPECT_EQ(frame->BlockCount(), 0);
}

// Killed mid-open or mid-close, from outside or by another run on the same rectangle, the
// transition ends at its end value and completes: the screen is open (or closed) and usable,
// and the frame takes pointers again.
TEST_F(TransitionFrameTest, KilledTransitionLeavesTheScreenUsable) {
    PopupA* popup = frame->Open<PopupA>();
    ASSERT_NE(popup, nullptr);
    Step();
    auto& rect = *popup->GetObject().GetComponent<platform::ui::RectTransform>();
    popup->transition->AnimateOpen(rect, nullptr);
    EXPECT_EQ(popup->GetState(), ScreenState::Opened);
    EXPECT_TRUE(frame->IsInteractable());
    EXPECT_EQ(frame->BlockCount(), 0);
    StepSeconds(0.5);

    frame->Close<PopupA>();
    Step();
    EXPECT_EQ(popup->GetState(), ScreenState::Closing);
    platform::tween::TweenEngine::Get().Kill(&rect);
    EXPECT_EQ(popup->GetState(), ScreenState::Closed);
    EXPECT_FALSE(popup->GetObject().ActiveSelf());
    EXPECT_TRUE(frame->IsInteractable());

    EXPECT_EQ(frame->Open<PopupA>(), popup) << "opens again";
    StepSeconds(0.3);
    EXPECT_EQ(popup->GetState(), ScreenState::Opened);
    EXPECT_FLOAT_EQ(popup->GetObject().GetTransform().LocalScale().x, 1);
}

} // namespace
