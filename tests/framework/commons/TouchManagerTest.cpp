// Scripted touch frames through the platform input and the resulting event sequences.
#include "framework/commons/TouchManager.h"
#include "platform/input/Input.h"
#include "tests/support/Headless.h"

using LudrekVantorel::Commons::Controls::IFingerMarker;
using LudrekVantorel::Commons::Controls::TouchManager;
using platform::Vec2;

namespace {
// Stands in for the on-screen finger: it records the last values it was given and reports a fixed
// 1080 by 1920 canvas with a centred pivot, from which the expected marker position follows.
struct Marker : IFingerMarker {
    bool shown = false;
    Vec2 at;
    void SetShown(bool s) override { shown = s; }
    void SetAnchoredPosition(Vec2 p) override { at = p; }
    Vec2 CanvasPivot() const override { return {0.5f, 0.5f}; }
    Vec2 CanvasSize() const override { return {1080, 1920}; }
};
} // namespace

class TouchManagerTest : public testing_support::HeadlessTest {
protected:
    // The margins are fractions of the screen, so 0.1 of a height of 2000 puts the lines at y 200
    // and y 1800. A swipe has to cover 0.3 of the viewport within 0.2 seconds.
    void SetUp() override {
        HeadlessTest::SetUp();
        input = &Engine().Service<platform::input::Input>();
        input->SetScreenSize(1000, 2000);
        platform::Object* o = Engine().CreateHeldObject("Touch");
        touch = o->AddComponent<TouchManager>();
        touch->_bottomMargin = 0.1f;
        touch->_topMargin = 0.1f;
        touch->_minSwipeViewportLength = 0.3f;
        touch->_maxSwipeTime = 0.2f;
        // The settings are filled in while the object is still held, so they are in place by the
        // time it is released.
        Engine().Release(*o);
        touch->OnTouchDown.Add([this] { events += "D"; });
        touch->OnTouchMoved.Add([this] { events += "M"; });
        touch->OnTouchUp.Add([this] { events += "U"; });
    }
    void TearDown() override {
        // The callback is static and would otherwise carry over into the next test.
        TouchManager::fingerEntryOn = nullptr;
        HeadlessTest::TearDown();
    }
    // The pointer is set before the step, so the frame being run already sees it.
    void Frame(bool down, Vec2 at) {
        input->SetPointer(down, at);
        Step();
    }
    platform::input::Input* input = nullptr;
    TouchManager* touch = nullptr;
    // Gets one letter for each event, so a single comparison checks both the order and the number
    // of calls.
    std::string events;
};

TEST_F(TouchManagerTest, SlowDragOutOfTheMarginsAndBack) {
    Frame(true, {500, 200}); // exactly on the bottom margin line: tracked
    EXPECT_EQ(touch->DeltaPixelPosition, (Vec2{0, 0}));
    Frame(true, {500, 400});
    Frame(true, {500, 400}); // resting keeps the last delta
    EXPECT_EQ(touch->DeltaPixelPosition, (Vec2{0, 200}));
    for (int i = 0; i < 10; ++i)
        Frame(true, {500, 400}); // long enough to be no swipe
    Frame(true, {500, 100});     // out: up at the last inside position
    EXPECT_EQ(touch->CurrentPixelPosition, (Vec2{500, 400}));
    // Each frame outside raises another up, which gives the second U in the expected string.
    Frame(true, {500, 50});  // still out: up again
    Frame(true, {500, 600}); // back in
    // Measured from the last inside position: 600 - 400 = 200. The positions at 100 and 50 do not
    // count, and coming back raises a move, not a new down.
    EXPECT_EQ(touch->DeltaPixelPosition, (Vec2{0, 200}));
    Frame(false, {500, 600});
    EXPECT_EQ(events, "DMUUMU");
}

TEST_F(TouchManagerTest, QuickFlickIsASwipeAndEndsTheTouch) {
    Frame(true, {500, 500});
    // The jump covers 1000 of 2000 pixels, 0.5 of the height and so above the 0.3 needed for a
    // swipe.
    Frame(true, {500, 1500}); // half the screen in one frame, then out of the margins
    Frame(true, {500, 1950});
    // Unlike after the slow drag, coming back inside raises nothing, and the release adds no
    // second U.
    Frame(true, {500, 1000});
    Frame(false, {500, 1000});
    EXPECT_EQ(events, "DMU");
    EXPECT_FALSE(touch->TouchIsTracked());
}

TEST_F(TouchManagerTest, TouchBeginningInAMarginRaisesNothingButOnTouch) {
    int onTouch = 0;
    touch->OnTouch.Add([&] { ++onTouch; });
    Frame(true, {500, 100});
    Frame(true, {500, 800});
    Frame(true, {500, 800});
    Frame(false, {500, 800});
    EXPECT_EQ(events, "");
    // Of the four frames, the first press and the release do not count.
    EXPECT_EQ(onTouch, 2); // moved and resting frames
}

TEST_F(TouchManagerTest, SwitchedOffReadsNothing) {
    touch->SetEnabled(false);
    Frame(true, {500, 500});
    Frame(false, {500, 600});
    EXPECT_EQ(events, "");
    EXPECT_EQ(touch->CurrentPixelPosition, (Vec2{0, 0}));
}

TEST_F(TouchManagerTest, FingerMarkerFollowsWhenTheCreativesEntryIsOn) {
    Marker marker;
    touch->finger = &marker;
    Frame(true, {500, 500});
    EXPECT_FALSE(marker.shown);
    Frame(false, {500, 500});
    TouchManager::fingerEntryOn = [] { return true; };
    Frame(true, {250, 1000});
    EXPECT_TRUE(marker.shown);
    // x is (250 / 1000 - 0.5) * 1080 = -270, and y is (1000 / 2000 - 0.5) * 1920 = 0.
    EXPECT_EQ(marker.at, (Vec2{-270, 0}));
    Frame(false, {250, 1000});
    EXPECT_FALSE(marker.shown);
}

TEST(TouchMarginsTest, EditorClampOfMargins) {
    TouchManager t;
    t._bottomMargin = 0.7f;
    t._topMargin = 0.5f;
    t._leftMargin = 0.6f;
    t._rightMargin = 0.6f;
    t.ValidateMargins();
    // The opposite margins may not add up to more than the whole screen: the top gives way to the
    // bottom, 1 - 0.7 = 0.3, and the right to the left, 1 - 0.6 = 0.4.
    EXPECT_FLOAT_EQ(t._topMargin, 0.3f);
    EXPECT_FLOAT_EQ(t._rightMargin, 0.4f);
}
