// The ad level's finger marker: hidden until a finger is down, under the pointer while it is
// down or moving, hidden again at every lift; it lets go of the touch events when destroyed.
#include "level/adtest/AdHand.h"
#include "framework/commons/TouchManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace {

using Level::AdTest::AdHand;
using LudrekVantorel::Commons::Controls::TouchManager;
using platform::Object;
using platform::Vec2;
using platform::log::Level;

// Drives a finger marker through simulated pointer input and reads where it lands on the screen. A
// pointer change passes through the input service and TouchManager's events to AdHand, which
// shows, moves or hides the hand object; Pointer runs the frame that carries it there. The fixture
// builds the touch source and the hand but no AdHand, so that each test can choose whether a
// source is assigned, found or absent.
class AdHandTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        input = &Engine().Service<platform::input::Input>();
        Engine().Service<platform::ui::UiService>();
        // Half the reference size: the canvas scale is 0.5, so canvas units and pixels differ.
        input->SetScreenSize(540, 960);
        touch = Create("Input")->AddComponent<TouchManager>();

        canvas = Create("HandCanvas");
        canvas->AddComponent<platform::ui::Canvas>();
        canvas->AddComponent<platform::ui::CanvasScaler>();
        handObject = Create("Hand", canvas);
        hand = handObject->AddComponent<platform::ui::RectTransform>();
        hand->Place({0, 0}, {0, 0}, {80, 120});
        // With the pivot in the middle, the marker's position is also its centre, which is the
        // point compared with the pointer.
        hand->SetPivot({0.5f, 0.5f});
    }

    // The object stays inactive until both fields are set, so the component wakes with them in
    // place. A null source makes it look for the scene's TouchManager itself.
    AdHand* MakeAdHand(TouchManager* source) {
        Object* object = Create("AdHand", canvas);
        object->SetActive(false);
        AdHand* adHand = object->AddComponent<AdHand>();
        adHand->_input = source;
        adHand->_hand = hand;
        object->SetActive(true);
        return adHand;
    }

    void Pointer(bool down, Vec2 at) {
        input->SetPointer(down, at);
        Step();
    }

    // Screen bounds are in pixels, like the pointer, so a position that skipped the 0.5 canvas
    // scale would come out wrong here.
    Vec2 HandCentre() const {
        const platform::render::Rect b = hand->ScreenBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }

    platform::input::Input* input = nullptr;
    TouchManager* touch = nullptr;
    Object* canvas = nullptr;
    Object* handObject = nullptr;
    platform::ui::RectTransform* hand = nullptr;
};

TEST_F(AdHandTest, FollowsTheFingerAndHidesAtEveryLift) {
    MakeAdHand(touch);
    EXPECT_FALSE(handObject->ActiveSelf());
    Step();
    EXPECT_FALSE(handObject->ActiveSelf());

    // Each pair is the point of touch and the point moved to. The second stroke starts far from
    // where the first ended, so a marker that shows before it moves would be caught on the down
    // frame.
    const Vec2 strokes[][2] = {{{100, 200}, {300, 700}}, {{420, 80}, {20, 900}}};
    for (const auto& stroke : strokes) {
        Pointer(true, stroke[0]);
        ASSERT_TRUE(handObject->ActiveSelf());
        EXPECT_NEAR(HandCentre().x, stroke[0].x, 0.01f);
        EXPECT_NEAR(HandCentre().y, stroke[0].y, 0.01f);
        Pointer(true, stroke[1]);
        EXPECT_TRUE(handObject->ActiveSelf());
        EXPECT_NEAR(HandCentre().x, stroke[1].x, 0.01f);
        EXPECT_NEAR(HandCentre().y, stroke[1].y, 0.01f);
        Pointer(false, stroke[1]);
        EXPECT_FALSE(handObject->ActiveSelf());
        // A further frame with the finger up must not bring the marker back.
        Step();
        EXPECT_FALSE(handObject->ActiveSelf());
    }
    EXPECT_EQ(logs.Count(Level::Error), 0);
}

TEST_F(AdHandTest, UsesTheScenesTouchInputWhenNoneIsSetAndLetsGoWhenDestroyed) {
    AdHand* adHand = MakeAdHand(nullptr);
    // One handler on each event shows that the source was found and subscribed to once.
    EXPECT_EQ(touch->OnTouchDown.Count(), 1u);
    EXPECT_EQ(touch->OnTouchMoved.Count(), 1u);
    EXPECT_EQ(touch->OnTouchUp.Count(), 1u);

    Engine().Destroy(&adHand->GetObject());
    // The handlers are counted only after a frame has run, so that the destruction has been
    // carried out.
    Step();
    EXPECT_FALSE(touch->OnTouchDown.HasHandlers());
    EXPECT_FALSE(touch->OnTouchMoved.HasHandlers());
    EXPECT_FALSE(touch->OnTouchUp.HasHandlers());
    Pointer(true, {10, 10}); // nothing left to call into
    Pointer(false, {10, 10});
}

TEST_F(AdHandTest, WithoutTouchInputItLogsWhereAndStaysHidden) {
    // The touch source must be gone before AdHand is made, since it would otherwise be found as in
    // the test above.
    Engine().Destroy(&touch->GetObject());
    Step();
    ASSERT_EQ(TouchManager::instance, nullptr);
    MakeAdHand(nullptr);
    // The message carries the object's path from its root, and it is there without a frame having
    // run.
    EXPECT_TRUE(logs.Contains("AdHand on 'HandCanvas/AdHand': no TouchManager", Level::Error));
    EXPECT_FALSE(handObject->ActiveSelf());
    Pointer(true, {10, 10});
    EXPECT_FALSE(handObject->ActiveSelf());
}

} // namespace
