// Pointer down, up, click and drag from the single touch, with the drag threshold.
#include "tests/platform/ui/PointerRecorder.h"
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/UiEvent.h"

using namespace platform::ui;
using platform::Object;
using ui_test::ClickRecorder;
using ui_test::DragRecorder;
using ui_test::Journal;
using ui_test::Vec2;

class UiPointerTest : public ui_test::UiTest {
protected:
    Journal journal; // outlives the engine, whose teardown may still call back
};

// Each row builds its own scene, performs one gesture and compares the whole journal. The
// threshold follows the canvas scale: 10 pixels at 1080 wide, 5 at 540 and 20 at 2160. So 6 pixels
// drag on the small screen, while 15 still click on the large one.
TEST_F(UiPointerTest, PressesThatMovePastTheThresholdDragInsteadOfClicking) {
    struct Case {
        const char* name;
        int width, height; // the threshold is 10 reference pixels, scaled like the canvas
        float move;        // pixels
        bool dragHandler;
        Journal expected;
    };
    const Journal click = {"target.down", "target.up", "target.click"};
    // The target gets its up before the scroller gets its end, and no click at all. The three
    // moves leave one drag entry because the recorder merges repeats.
    const Journal drag = {"target.down", "target.up", "scroller.begin", "scroller.drag", "scroller.end"};
    const Case cases[] = {
        {"still tap", 1080, 1920, 0, true, click},
        {"small wobble", 1080, 1920, 9, true, click},
        {"past the threshold", 1080, 1920, 12, true, drag},
        {"half-size screen, small threshold", 540, 960, 6, true, drag},
        {"half-size screen, wobble", 540, 960, 4, true, click},
        {"double-size screen, large threshold", 2160, 3840, 15, true, click},
        {"moved with nothing to drag", 1080, 1920, 30, false, {"target.down", "target.up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(c.width, c.height);
        Object* canvas = MakeCanvas();
        Object* scroller = Centered("Scroller", canvas, {800, 800});
        // The target has no drag handlers, so a drag started on it climbs to the scroller. With
        // this component disabled nothing takes the drag, yet a 30 pixel move still costs the
        // click, even though the finger never leaves the 300 pixel target.
        scroller->AddComponent<DragRecorder>(journal, "scroller")->SetEnabled(c.dragHandler);
        Object* target = Centered("Target", scroller, {300, 300});
        target->AddComponent<Image>();
        target->AddComponent<ClickRecorder>(journal, "target");
        Step();

        Vec2 centre{static_cast<float>(c.width) / 2, static_cast<float>(c.height) / 2};
        Press(centre);
        // The distance is split over three moves, so it has to add up from the press point: 12
        // pixels count as a drag though no single move reaches 10.
        DragBy({0, c.move}, 3);
        Release();
        EXPECT_EQ(journal, c.expected);
        journal.clear();
        // The canvas goes at once, so the next row's press cannot land on this row's objects.
        Engine().DestroyImmediate(canvas);
    }
}

TEST_F(UiPointerTest, EventsGoToTheNearestEnabledHandlerUpTheTree) {
    Object* canvas = MakeCanvas();
    Object* outer = Centered("Outer", canvas, {600, 600});
    outer->AddComponent<ClickRecorder>(journal, "outer");
    Object* middle = Centered("Middle", outer, {400, 400});
    auto* middleHandler = middle->AddComponent<ClickRecorder>(journal, "middle");
    Object* icon = Centered("Icon", middle, {100, 100});
    // Only the icon has an image to hit. The event starts there and climbs to the middle node, and
    // the outer one hears nothing while the middle handler is enabled.
    icon->AddComponent<Image>(); // the hit: no handler of its own

    Tap({540, 960});
    EXPECT_EQ(journal, (Journal{"middle.down", "middle.up", "middle.click"}));
    journal.clear();
    // A disabled handler is passed over rather than ending the search, so the same tap now reaches
    // the outer node.
    middleHandler->SetEnabled(false);
    Tap({540, 960});
    EXPECT_EQ(journal, (Journal{"outer.down", "outer.up", "outer.click"}));
}

TEST_F(UiPointerTest, ReleaseAwayFromThePressedObjectDoesNotClick) {
    Object* canvas = MakeCanvas();
    Object* back = Create("Back", canvas);
    back->AddComponent<RectTransform>()->Stretch();
    back->AddComponent<Image>();
    back->AddComponent<ClickRecorder>(journal, "back");
    // The dot covers x 535 to 545, so a move of 8 pixels leaves it while staying under the 10
    // pixel threshold. That separates losing the click by leaving the object from losing it by
    // dragging.
    Object* dot = Centered("Dot", canvas, {10, 10});
    dot->AddComponent<Image>();
    dot->AddComponent<ClickRecorder>(journal, "dot");

    Press({540, 960});
    MoveTo({548, 960}); // under the threshold, but off the dot
    Release();
    // The up goes to the object that was pressed, not to the one under the finger, so the back
    // gets nothing here.
    EXPECT_EQ(journal, (Journal{"dot.down", "dot.up"}));
    journal.clear();

    // Pressing elsewhere and sliding onto the dot gives the dot nothing.
    Press({548, 960});
    MoveTo({540, 960});
    Release();
    EXPECT_EQ(journal, (Journal{"back.down", "back.up"}));
}

TEST_F(UiPointerTest, CanceledOrInterruptedPressesNeverClick) {
    Object* canvas = MakeCanvas();
    Object* target = Centered("Target", canvas, {300, 300});
    target->AddComponent<Image>();
    target->AddComponent<DragRecorder>(journal, "target");

    Press({540, 960});
    // A cancel still delivers the up, so a pressed object can reset itself, but no click. The
    // later release must not add a second up.
    input->CancelTouch();
    Step();
    Release(); // the finger lifts before the next press
    EXPECT_EQ(journal, (Journal{"target.down", "target.up"}));
    journal.clear();

    // Turning the event system off mid-drag ends the drag.
    Press({540, 960});
    DragBy({0, 40}, 2);
    // The drag is closed with an up and then an end, in the same order as a normal release but
    // without a click. The real release that follows adds nothing.
    ui->Events().SetEnabled(false);
    Release();
    EXPECT_EQ(journal, (Journal{"target.down", "target.begin", "target.drag", "target.up", "target.end"}));
}

TEST_F(UiPointerTest, TapWithinOneFrameStillClicks) {
    Object* canvas = MakeCanvas();
    Image* face = Box("Button", canvas, {300, 300});
    int clicks = 0;
    face->GetObject().AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });
    // Both changes arrive before any frame runs. Reading only the latest state would show no touch
    // at all, so the press has to be remembered until a frame handles it.
    input->SetPointer(true, {540, 960});
    input->SetPointer(false, {540, 960});
    Step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, PointerOverUiFollowsTheTouch) {
    Object* canvas = MakeCanvas();
    // The box covers x 440 to 640 and y 860 to 1060, so (540, 960) is on it and (100, 100) is off
    // it.
    Box("Box", canvas, {200, 200});
    Step();
    EXPECT_FALSE(ui->IsPointerOverUi());
    Press({540, 960});
    EXPECT_TRUE(ui->IsPointerOverUi());
    EXPECT_TRUE(ui->Events().PressBeganOverUi());
    MoveTo({100, 100});
    EXPECT_FALSE(ui->IsPointerOverUi());
    // Where the press began stays fixed while the finger moves; only the check for the current
    // position changes. It is cleared once the touch has ended.
    EXPECT_TRUE(ui->Events().PressBeganOverUi());
    Release();
    Step();
    EXPECT_FALSE(ui->IsPointerOverUi());
    EXPECT_FALSE(ui->Events().PressBeganOverUi());

    Press({100, 100});
    EXPECT_FALSE(ui->Events().PressBeganOverUi());
}

TEST_F(UiPointerTest, BackKeyShowsForOneFrame) {
    input->PressKey(platform::input::Key::Back);
    Step();
    EXPECT_TRUE(ui->BackPressed());
    Step();
    EXPECT_FALSE(ui->BackPressed());
}

TEST(UiEventTest, ListenersMayChangeTheListWhileItFires) {
    UiEvent event;
    std::vector<std::string> calls;
    int second = 0;
    // The id is captured by reference because the second listener is added only after this one. On
    // the next round the id is already gone, and removing it again must do no harm.
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveListener(second);
        event.AddListener([&] { calls.push_back("added"); });
    });
    second = event.AddListener([&] { calls.push_back("second"); });
    event.Invoke();
    // A listener removed during a round is skipped in that same round, and one added during it
    // waits for the next.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
    // The two rounds each added a listener, so the first one and two added ones remain.
    EXPECT_EQ(event.ListenerCount(), 3u);
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(calls.size(), 3u);
}
