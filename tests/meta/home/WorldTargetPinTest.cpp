// The pin that keeps a UI element over a world point: where it aims, how far it moves each
// frame, and that it hides while the point is behind the camera.
#include "meta/home/WorldTargetPin.h"

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"
#include "tests/support/Headless.h"

namespace {

// Checks a UI pin in two stages: first the pure formula that turns a screen point into an anchored
// position, then the component that follows a target frame by frame. The fixture places a camera,
// a canvas, the pin and a target, and each Step gives the pin one update. The expected positions
// come from the same Goal function, so the first test is what vouches for the numbers, and the
// later ones for smoothing, hiding and the choice of target.
TEST(WorldTargetPinGoal, SubtractsTheAnchorShareOfTheWholeCanvasUnits) {
    struct Case {
        platform::Vec3 screen;
        float scale;
        platform::Vec2 size;
        platform::Vec2 anchor;
        platform::Vec2 goal;
    } cases[] = {
        {{100, 200, 5}, 1, {1080, 1920}, {0, 0}, {100, 200}},
        {{100, 200, 5}, 1, {1080, 1920}, {0.5f, 0.5f}, {100 - 540, 200 - 960}},
        // 1081 / 2 units is 540.5: the whole part 540 is halved to 270 with integer division.
        {{100, 200, 5}, 2, {1081, 1921}, {0.5f, 0.5f}, {50 - 270, 100 - 480}},
        {{0, 0, 5}, 1, {1080, 1920}, {1, 1}, {-1080, -1920}},
    };
    // In the second case half of 1080 by 1920 is taken off (100, 200), which gives (-440, -760).
    // With scale 2 the point itself is halved too: (50 - 270, 100 - 480) is (-220, -380).
    for (const Case& c : cases) {
        platform::Vec2 goal = WorldTargetPin::Goal(c.screen, c.scale, c.size, c.anchor);
        EXPECT_FLOAT_EQ(goal.x, c.goal.x);
        EXPECT_FLOAT_EQ(goal.y, c.goal.y);
    }
}

class WorldTargetPinTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::Object* cameraObject = Create("Camera");
        camera = cameraObject->AddComponent<platform::render::Camera>();
        canvas = Create("Canvas")->AddComponent<platform::ui::Canvas>();
        platform::Object* pinObject = Create("Pin", &canvas->GetObject());
        rect = pinObject->AddComponent<platform::ui::RectTransform>();
        // With both anchors at zero no anchor share is subtracted, so the anchored position can be
        // compared directly with Expected, which passes a zero anchor.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        // The hidden element is a child of the pin's object, not that object itself, so the pin
        // stays active and can show it again.
        element = Create("Element", pinObject);
        pin = pinObject->AddComponent<WorldTargetPin>();
        pin->rectTransform = rect;
        pin->guiElement = element;
        pin->SetCanvas(canvas);
        pin->SetCamera(camera);
        target = Create("Target");
        pin->SetTarget(target);
    }
    // Reads the target's position at the time of the call, so move the target first. It leaves out
    // the pin's offset and overrideTarget and does not fit tests that set them.
    platform::Vec2 Expected() {
        platform::Vec3 screen = camera->WorldToScreenPoint(target->GetTransform().Position());
        return WorldTargetPin::Goal(screen, canvas->ScaleFactor(),
                                    Engine().Service<platform::ui::UiService>().ScreenSize(), {0, 0});
    }

    platform::render::Camera* camera = nullptr;
    platform::ui::Canvas* canvas = nullptr;
    platform::ui::RectTransform* rect = nullptr;
    platform::Object* element = nullptr;
    WorldTargetPin* pin = nullptr;
    platform::Object* target = nullptr;
};

TEST_F(WorldTargetPinTest, SmoothingOneSnapsZeroStaysAndAHalfGoesHalfWay) {
    target->GetTransform().SetPosition({1, 2, 10});
    const platform::Vec2 goal = Expected();
    // A goal of 0 would make the snap, stay and half-way checks below pass without any movement.
    ASSERT_GT(goal.x, 0);

    pin->smoothFactor = 0;
    Step();
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0);

    pin->smoothFactor = 0.5f;
    Step();
    EXPECT_NEAR(rect->AnchoredPosition().x, goal.x / 2, 1e-3);
    EXPECT_NEAR(rect->AnchoredPosition().y, goal.y / 2, 1e-3);

    // The pin stands half way by now. Unclamped, a factor of 3 would add three times the remaining
    // half and end at twice the goal.
    pin->smoothFactor = 3; // taken as 1
    Step();
    EXPECT_NEAR(rect->AnchoredPosition().x, goal.x, 1e-3);
    EXPECT_NEAR(rect->AnchoredPosition().y, goal.y, 1e-3);
}

TEST_F(WorldTargetPinTest, APointBehindTheCameraHidesTheElementUntilItComesBack) {
    pin->offset = {0, 0, -10};
    Step();
    EXPECT_FALSE(element->ActiveSelf());
    // While the point is behind the camera the pin is not moved either.
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0);
    pin->offset = {0, 0, 10};
    Step();
    EXPECT_TRUE(element->ActiveSelf());
}

TEST_F(WorldTargetPinTest, TheOverrideTargetWinsAndNoTargetLeavesThePinAlone) {
    platform::Object* other = Create("Other");
    other->GetTransform().SetPosition({-1, -1, 10});
    target->GetTransform().SetPosition({1, 1, 10});
    pin->overrideTarget = other;
    Step();
    const platform::Vec2 atOther = rect->AnchoredPosition();
    pin->overrideTarget = nullptr;
    Step();
    EXPECT_GT(rect->AnchoredPosition().x, atOther.x);

    pin->SetTarget(nullptr);
    // The position 7 is a marker: if the pin still wrote anything without a target, it would be
    // overwritten.
    rect->SetAnchoredPosition({7, 7});
    Step();
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 7);
}

} // namespace
