// Scroll views: dragging the content, elastic edges, inertia and the normalized position.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"

using namespace platform::ui;
using platform::Object;
using ui_test::Vec2;

// A 400 x 400 viewport (x 340..740, y 760..1160) over 1200 units of content hanging from its
// top; the first row is a button.
class ScrollRectTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Object* canvas = MakeCanvas();
        Object* viewport = Centered("Viewport", canvas, {400, 400});
        viewport->AddComponent<Image>();
        viewport->AddComponent<RectMask2D>();
        scroll = viewport->AddComponent<ScrollRect>();
        Object* contentObject = Create("Content", viewport);
        content = contentObject->AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1200});
        scroll->SetContent(content);
        Object* row = Node("Row", contentObject, {0.5f, 1}, {0, 0}, {400, 100});
        row->AddComponent<Image>();
        row->AddComponent<Button>()->OnClick().AddListener([this] { ++rowClicks; });
        Step();
    }
    float Y() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int rowClicks = 0;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithTheFingerAndDoesNotClick) {
    Press({540, 1110}); // on the button row
    DragBy({0, 200}, 10);
    // The first 20 pixels crossed the threshold; the content follows from there.
    EXPECT_NEAR(Y(), 180, 0.01f);
    EXPECT_TRUE(scroll->IsDragging());
    Release();
    EXPECT_EQ(rowClicks, 0);

    // Released while moving: it glides on, slows down and stops inside the content.
    float atRelease = Y();
    StepSeconds(5);
    EXPECT_GT(Y(), atRelease + 100);
    EXPECT_LE(Y(), 800);
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
    EXPECT_EQ(content->AnchoredPosition().x, 0) << "a vertical scroll view never moves sideways";
}

TEST_F(ScrollRectTest, ElasticEdgeResistsThenSpringsBack) {
    Press({540, 960});
    DragBy({0, -200}, 10); // pulling the top of the content down, past its edge
    // 180 pixels of pull show as much less: the rubber band.
    EXPECT_NEAR(Y(), -79.36f, 0.05f);
    Release();
    StepSeconds(1);
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesTheView) {
    scroll->SetMovementType(ScrollRect::Movement::Clamped);
    Press({540, 960});
    DragBy({0, -200}, 10);
    EXPECT_FLOAT_EQ(Y(), 0);
    DragBy({0, 1500}, 10);
    EXPECT_FLOAT_EQ(Y(), 800);
    Release();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Y(), 800);
}

TEST_F(ScrollRectTest, InertiaRunsInUnscaledTimeWhenTheGameIsPaused) {
    Engine().GetTime().SetTimeScale(0);
    Press({540, 900});
    DragBy({0, 240}, 4);
    Release();
    float atRelease = Y();
    Step(10);
    EXPECT_GT(Y(), atRelease + 20);

    scroll->SetInertia(false);
    Press({540, 900});
    DragBy({0, 120}, 4);
    Release();
    atRelease = Y();
    Step(10);
    EXPECT_FLOAT_EQ(Y(), atRelease);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 800, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 600, 1e-3f);
    EXPECT_EQ(content->AnchoredPosition().x, 0);
}
