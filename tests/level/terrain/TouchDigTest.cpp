/*
 * Digs with fingers instead of direct cut calls, on the sand grid of the shared fixture. A world
 * point becomes a screen point through the main camera, goes to the input service as a pointer and
 * takes effect on the next Step; the two-finger test hands its touches straight to the digger.
 * Results are read back from the sand's colliders and from what the power manager, the haptics
 * service and the crowd rig recorded.
 */
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/Haptics.h"
#include "tests/level/terrain/DigFixture.h"

namespace dig_test {
namespace {

using platform::Vec2;
using platform::Vec3;
using platform::input::Touch;
using platform::input::TouchPhase;

// Counts every handover but keeps only the latest point.
struct RecordingRig : Crowd::ICrowdFollow {
    void Init() override {}
    void SetFinalBattleStarted(bool) override {}
    void SetLastTouch(const Vec2& screen, const Vec3& world) override {
        ++handed;
        lastScreen = screen;
        lastWorld = world;
    }
    Vec3 Position() const override { return {}; }
    bool Sleeping() const override { return false; }
    int handed = 0;
    Vec2 lastScreen;
    Vec3 lastWorld;
};

class TouchDigTest : public DigTest {
protected:
    // The base must come first, since the camera, the input lookup and the haptics switch need its
    // engine and digger.
    void SetUp() override {
        DigTest::SetUp();
        Crowd::ICrowdFollow::SetInstance(&rig);
        camera = AddMainCamera();
        input = &Engine().Service<platform::input::Input>();
        digger->SetHapticDigging(true);
        Step();
    }
    // The rig is a member of this fixture, so it is unregistered before it is destroyed.
    void TearDown() override {
        Crowd::ICrowdFollow::SetInstance(nullptr);
        DigTest::TearDown();
    }
    Vec2 Screen(Vec2 world) const { return ScreenOf(*camera, world); }
    // A running total, so the tests expect 1 after the press and 2 after the stroke.
    int Light() {
        return Engine().Service<platform::services::Haptics>().Count(
            platform::services::HapticPreset::LightImpact);
    }

    RecordingRig rig;
    platform::render::Camera* camera = nullptr;
    platform::input::Input* input = nullptr;
};

TEST_F(TouchDigTest, PressMoveAndReleaseCutAlongTheStroke) {
    const Vec2 start{0.5f, 2.5f};
    input->SetPointer(true, Screen(start));
    Step();
    EXPECT_FALSE(SandAt(start)) << "a press cuts a circle at once";
    ASSERT_EQ(powers.calls.size(), 1u);
    // Mission type 0, amount 1.
    EXPECT_EQ(powers.calls[0], (std::pair{0, 1}));
    EXPECT_EQ(digger->grassCutted, 0.0f);
    EXPECT_EQ(Light(), 1);

    const float before = SandArea();
    input->MovePointer(Screen({0.5f, 2.55f}));
    Step();
    EXPECT_EQ(SandArea(), before) << "a finger that moved no more than touchMoveDistance waits";

    // The pointer jumps three units in a single step, so the points in between show that the whole
    // stroke is dug and not just its end. The point two units to the side stays sand.
    input->MovePointer(Screen({0.5f, 5.5f}));
    Step();
    for (float y : {3.5f, 4.5f, 5.5f})
        EXPECT_FALSE(SandAt({0.5f, y})) << y;
    EXPECT_TRUE(SandAt({-1.5f, 4.0f}));
    EXPECT_EQ(powers.calls.size(), 2u);
    EXPECT_EQ(Light(), 2);

    input->SetPointer(false, Screen({0.5f, 5.5f}));
    Step();
    Step();
    EXPECT_EQ(digger->lastTouchCount, 0);
    // One handover in the whole gesture, holding the release point on the plane z = -0.5 that
    // ScreenOf projects from.
    ASSERT_EQ(rig.handed, 1);
    EXPECT_NEAR(rig.lastWorld.y, 5.5f, 1e-3f);
    EXPECT_NEAR(rig.lastWorld.z, -0.5f, 1e-4f);
}

TEST_F(TouchDigTest, DiggingSwitchedOffCutsNothing) {
    // The switch is static and outlasts this test, so it has to be on again at the end. The finger
    // stays down throughout, which shows that digging resumes on a move without a new press.
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(false);
    input->SetPointer(true, Screen({0.5f, 2.5f}));
    Step();
    EXPECT_TRUE(SandAt({0.5f, 2.5f}));
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(true);
    input->MovePointer(Screen({0.5f, 3.5f}));
    Step();
    EXPECT_FALSE(SandAt({0.5f, 3.5f}));
}

TEST_F(TouchDigTest, ARestingFingerDoesNotStopTheNextOne) {
    const Vec2 a{-2, 2.5f}, b{2, 2.5f};
    const Touch down[] = {{0, Screen(a), {}, 0, TouchPhase::Began}, {1, Screen(b), {}, 0, TouchPhase::Began}};
    digger->ProcessTouches(down);
    // Finger 0 moves 0.05, too little to cut, and comes first in the list; finger 1 moves 2 and
    // must still be handled.
    const Touch moved[] = {{0, Screen({a.x, a.y + 0.05f}), {}, 0, TouchPhase::Moved},
                           {1, Screen({b.x, b.y + 2}), {}, 0, TouchPhase::Moved}};
    digger->ProcessTouches(moved);
    EXPECT_FALSE(SandAt({b.x, b.y + 2}));
    EXPECT_EQ(digger->lastTouchCount, 2);
    EXPECT_TRUE(logs.Contains("touch count:2"));
    ASSERT_NE(digger->GetTouchData(1), nullptr);
    EXPECT_EQ(digger->GetVertices(1).size(), 12u) << "a moved finger shows the stroke outline";
    EXPECT_EQ(digger->GetVertices(0).size(), 10u) << "a waiting finger keeps its circle";
}

} // namespace
} // namespace dig_test
