// The finger digger with the tutorial teaching: sand opens only on the path, point by point,
// whatever the finger does beside it, and the lift belongs to the tutorial.
#include "original/tutorial/TutorialManager.h"
#include "original/tutorial/TutorialStep.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "tests/level/terrain/DigFixture.h"

namespace {

using platform::Vec2;
using platform::Vec3;

// Drives pointer input through engine frames and checks the sand itself, by area and at single
// points. The fixture starts a tutorial of two parallel paths, at x -1.5 and x 1.5, each from y 1
// to y 4. Every pointer change needs a Step() after it before its effect can be read. The rig
// stands in as the crowd follower and counts the touches handed to it, which shows whether a lift
// went past the tutorial.
struct CountingRig : Crowd::ICrowdFollow {
    void Init() override {}
    void SetFinalBattleStarted(bool) override {}
    void SetLastTouch(const Vec2&, const Vec3&) override { ++handed; }
    Vec3 Position() const override { return {}; }
    bool Sleeping() const override { return false; }
    int handed = 0;
};

class TutorialDigTest : public dig_test::DigTest {
protected:
    void SetUp() override {
        DigTest::SetUp();
        Crowd::ICrowdFollow::SetInstance(&rig);
        camera = AddMainCamera();
        input = &Engine().Service<platform::input::Input>();

        platform::Object* root = Create("Tutorial");
        // The root stays inactive until the manager has its step list, so the manager does not
        // wake with an empty one.
        root->SetActive(false);
        path = MakeStep(root, {-1.5f, 1}, {-1.5f, 4});
        manager = root->AddComponent<Original::TutorialManager>();
        manager->steps = {path, MakeStep(root, {1.5f, 1}, {1.5f, 4})};
        root->SetActive(true);
        manager->StartTutorial();
        Step();
    }
    void TearDown() override {
        // The instance points at a member of this fixture, so it is cleared before the base tears
        // the engine down.
        Crowd::ICrowdFollow::SetInstance(nullptr);
        DigTest::TearDown();
    }
    Original::TutorialStep* MakeStep(platform::Object* parent, Vec2 from, Vec2 to) {
        platform::Object* object = Create("Step", parent);
        object->GetTransform().SetPosition({from.x, from.y, -0.5f});
        platform::Object* endNode = Create("End", object);
        endNode->GetTransform().SetPosition({to.x, to.y, -0.5f});
        auto* step = object->AddComponent<Original::TutorialStep>();
        step->endTransform = endNode;
        return step;
    }
    Vec2 Screen(Vec2 world) const { return ScreenOf(*camera, world); }

    CountingRig rig;
    platform::render::Camera* camera = nullptr;
    platform::input::Input* input = nullptr;
    Original::TutorialStep* path = nullptr;
    Original::TutorialManager* manager = nullptr;
};

TEST_F(TutorialDigTest, TheSandOpensOnlyAlongThePath) {
    // Away from the start: nothing is dug.
    const float whole = SandArea();
    // This point is about 6.1 units from the current step's start at (-1.5, 1), and clear of both
    // paths.
    input->SetPointer(true, Screen({2, 6}));
    Step();
    input->MovePointer(Screen({2, 7}));
    Step();
    EXPECT_EQ(SandArea(), whole);
    input->SetPointer(false, Screen({2, 7}));
    Step();
    EXPECT_EQ(manager->currentStep.Get(), path) << "a lift before the path is dug changes no step";

    // Down at the start, then the finger climbs beside the path: the path is dug, not the finger's way.
    input->SetPointer(true, Screen({-1.5f, 1}));
    Step();
    EXPECT_FALSE(SandAt({-1.5f, 1}));
    // The finger stays 2 units to the right of the path and climbs 0.1 a frame, from y 1.1 to at
    // most y 5. The limit of 40 moves keeps the loop finite if the step never finishes; the
    // assertion after it then fails.
    for (int i = 1; i <= 40 && !manager->stepDone; ++i) {
        input->MovePointer(Screen({0.5f, 1 + 0.1f * static_cast<float>(i)}));
        Step();
    }
    ASSERT_TRUE(manager->stepDone);
    for (float y : {1.5f, 2.5f, 3.5f, 4.0f})
        EXPECT_FALSE(SandAt({-1.5f, y})) << y;
    EXPECT_TRUE(SandAt({0.5f, 3})) << "under the finger the sand stays";
    const float dug = SandArea();
    // The finger moves to fresh sand 2 units above the path's end, so free digging would show as a
    // smaller area.
    input->MovePointer(Screen({-1.5f, 6}));
    Step();
    EXPECT_EQ(SandArea(), dug) << "a finished path digs nothing until the finger lifts";

    input->SetPointer(false, Screen({-1.5f, 6}));
    Step(2); // the lift, then the first frame without a finger
    EXPECT_NE(manager->currentStep.Get(), path) << "the lift brings the next step";
    EXPECT_EQ(rig.handed, 0) << "the camera is not handed a lift the tutorial took";
}

} // namespace
