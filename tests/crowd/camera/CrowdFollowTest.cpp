/*
 * Checks how the camera rig picks a height to follow and eases towards it, using a small rig whose
 * crowd, battle zones and run flags are plain fields of the fixture. The rig reads those fields
 * through callbacks, so a test changes them, steps the game and looks at the pose. In normal play
 * the followed height is that of the front unit, held back by an unconquered zone or the end
 * marker, and the rig settles at that height plus its distance of 3. Init returns the rig to its
 * starting pose and chooses between the normal and runner views.
 */
#include "crowd/camera/CrowdFollow.h"
#include "crowd/zones/ZoneWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tests/crowd/units/CrowdFixture.h"

#include <vector>

namespace {

using Crowd::CrowdFollow;
using Crowd::GuyController;

// A battle zone that only has a height and a conquered flag.
class FakeZone final : public platform::Component, public Crowd::IBattleZone {
public:
    bool conquered = false;
    void Init(const Crowd::BattleZoneInfo&) override {}
    void Clip(::ClippableTerrain*, int) override {}
    int RemainingBadGuys() const override { return 0; }
    bool Conquered() const override { return conquered; }
    Qor::Event<>& OnInit() override { return m_Event; }
    Qor::Event<>& OnBattleInit() override { return m_Event; }

private:
    // Both accessors return this one event, which is enough here because the fixture never raises
    // it.
    Qor::Event<> m_Event;
};

class CameraRig : public crowd_test::CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        platform::Object* rigObject = Create("Rig");
        // This is the starting pose that later checks compare against: height 0 and depth -15.
        rigObject->GetTransform().SetPosition({0, 0, -15});
        platform::Object* cameraObject = Create("Main Camera", rigObject);
        cameraObject->SetTag(platform::render::Camera::kMainCameraTag);
        camera = cameraObject->AddComponent<platform::render::Camera>();
        rig = rigObject->AddComponent<CrowdFollow>();
        rig->distance = 3;
        // The callbacks return views of the fixture's vectors at the moment of the call, so units
        // and zones added or cleared later are seen without setting the sources again.
        rig->sources.goodGuys = [this] { return std::span<Crowd::IGuyController* const>(guys); };
        rig->sources.battleZones = [this] { return std::span<Crowd::IBattleZone* const>(zones); };
        rig->sources.moving = [this] { return moving; };
        rig->sources.runnerView = [this] { return runnerView; };
        Step();
        // Init comes last, once the distance and sources are set and a frame has passed.
        rig->Init();
    }
    GuyController* Unit(float y, float z = 0) {
        GuyController* guy = Spawn("GoodGuy", {0, y, z});
        Hold(*guy);
        guys.push_back(guy);
        return guy;
    }
    FakeZone* Zone(float y) {
        platform::Object* o = Create("Zone");
        o->GetTransform().SetPosition({0, y, 0});
        auto* zone = o->AddComponent<FakeZone>();
        zones.push_back(zone);
        return zone;
    }
    float RigY() const { return rig->Position().y; }

    CrowdFollow* rig = nullptr;
    platform::render::Camera* camera = nullptr;
    std::vector<Crowd::IGuyController*> guys;
    std::vector<Crowd::IBattleZone*> zones;
    bool moving = true;
    bool runnerView = false;
};

// The target is the highest unit plus the distance, 10 + 3 = 13; the unit at 2 has no say.
TEST_F(CameraRig, FollowsTheFrontOfTheCrowdUpTheTrackAndKeepsItsLineWhenTheCrowdIsGone) {
    EXPECT_EQ(Crowd::ICrowdFollow::Instance(), rig);
    Unit(2);
    GuyController* front = Unit(10);
    StepSeconds(1);
    EXPECT_GT(RigY(), 5);
    EXPECT_LT(RigY(), 13); // eased, not snapped
    StepSeconds(4);
    EXPECT_NEAR(RigY(), 13, 0.05f);
    EXPECT_EQ(rig->FrontGuy(), front);
    EXPECT_FLOAT_EQ(rig->Position().z, -15); // x and z stay

    guys.clear();
    StepSeconds(2);
    // With nobody left to follow, the last followed height of 10 is kept, so the rig stays at 13
    // and does not drop to 0.
    EXPECT_FLOAT_EQ(rig->CamY(), 10);
    EXPECT_NEAR(RigY(), 13, 0.05f);
}

TEST_F(CameraRig, HoldsBelowAnUnconqueredZoneAndMovesOnOnceItFalls) {
    Unit(30);
    FakeZone* zone = Zone(20);
    StepSeconds(5);
    // The front unit is at 30, but the zone at 20 caps the followed height at 20 - 5 = 15, so the
    // rig rests at 18. Once the zone is conquered the cap goes and the rest height becomes 33.
    EXPECT_NEAR(RigY(), 15 + 3, 0.05f); // the final (only) zone holds 5 below it
    zone->conquered = true;
    StepSeconds(5);
    EXPECT_NEAR(RigY(), 30 + 3, 0.05f);
}

TEST_F(CameraRig, NeverFollowsPastTheEndMarker) {
    Unit(40);
    platform::Object* marker = Create("EndMarker");
    marker->GetTransform().SetPosition({0, 25, 0});
    rig->SetEndLevelMarker(marker);
    StepSeconds(5);
    // The marker caps the followed height itself and the distance is added afterwards: the lower
    // of 40 and 25, plus 3, is 28.
    EXPECT_NEAR(RigY(), 25 + 3, 0.05f);
}

TEST_F(CameraRig, EasesMoreSlowlyWhileTheFingerIsDownAndJustAfter) {
    Unit(20);
    rig->TouchDown();
    EXPECT_FLOAT_EQ(rig->SmoothTime(), rig->touchDownSmoothTime);
    StepSeconds(0.5);
    const float slow = RigY();
    rig->TouchUp();
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(rig->SmoothTime(), rig->touchDownSmoothTime); // still within the delay
    // Together with the 0.25 seconds above this makes 0.55 since the finger lifted, so the check
    // needs a touch-up delay between those two times.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(rig->SmoothTime(), rig->touchUpSmoothTime);

    // The same half second from rest with the finger up covers more ground.
    rig->Init();
    StepSeconds(0.6); // past the touch-up delay
    // The rig climbed while the delay ran out, so it is put back at its starting pose; both half
    // seconds then cover the same stretch from the same height.
    rig->Init();
    StepSeconds(0.5);
    EXPECT_GT(RigY(), slow);
}

TEST_F(CameraRig, StandsStillWhileTheRunLoopIsOutOfPlay) {
    Unit(20);
    moving = false;
    StepSeconds(2);
    // Exact equality holds because the rig must not move at all, even with a unit 20 ahead.
    EXPECT_FLOAT_EQ(RigY(), 0);
}

TEST_F(CameraRig, ThePyramidEndingSwingsDownAndForwardOntoTheFrontUnit) {
    Unit(20, -1);
    rig->StartPyramidEnding();
    EXPECT_EQ(rig->State(), CrowdFollow::CameraState::PyramidEnding);
    StepSeconds(6);
    // The ending uses its own offsets from the front unit in place of the usual distance: height
    // 20 - 10 = 10 and depth -1 - 7 = -8.
    EXPECT_NEAR(RigY(), 20 - 10, 0.05f);
    EXPECT_NEAR(rig->Position().z, -1 - 7, 0.05f);
    float pitch = rig->GetTransform().EulerAngles().x;
    // An angle may be read back in the range 0 to 360, so 308 is turned into -52 before comparing.
    if (pitch > 180) pitch -= 360;
    EXPECT_NEAR(pitch, -52, 0.5f);

    // The next level's set-up brings back the starting pose.
    rig->Init();
    EXPECT_EQ(rig->State(), CrowdFollow::CameraState::Normal);
    EXPECT_FLOAT_EQ(rig->Position().z, -15);
    EXPECT_NEAR(rig->GetTransform().EulerAngles().x, 0, 1e-3f);
}

TEST_F(CameraRig, AFrontUnitBackInItsPoolIsForgotten) {
    GuyController* front = Unit(20);
    Step();
    ASSERT_EQ(rig->FrontGuy(), front);
    guys.clear();
    pools->Return(*front);
    // Pooled units are reused, so the rig must not go on returning one that has left play. Without
    // a front unit the ending has no depth to aim for and keeps -15.
    EXPECT_EQ(rig->FrontGuy(), nullptr);
    rig->StartPyramidEnding();
    StepSeconds(0.5); // no front unit: depth stays
    EXPECT_FLOAT_EQ(rig->Position().z, -15);
}

TEST_F(CameraRig, TheRunnerViewIsFixedAndFogged) {
    Unit(20);
    runnerView = true;
    rig->Init();
    EXPECT_EQ(rig->State(), CrowdFollow::CameraState::Low);
    // Checked with no step after Init, so the runner pose must be set at once and not eased into.
    EXPECT_FLOAT_EQ(rig->Position().z, rig->runnerContainerPosZ);
    float pitch = rig->GetTransform().EulerAngles().x;
    if (pitch > 180) pitch -= 360;
    EXPECT_NEAR(pitch, rig->runnerContainerRotX, 1e-3f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), rig->runnerCamFarClipPlane);
    const auto& settings = Engine().Service<platform::render::Renderer>().Settings();
    EXPECT_TRUE(settings.fog);
    EXPECT_FLOAT_EQ(settings.fogDensity, rig->fogDensity);
    const platform::Vec3 pose = rig->Position();
    StepSeconds(3);
    // The unit at 20 would pull a normal rig upwards; an unchanged pose shows that this view
    // ignores the crowd.
    EXPECT_EQ(rig->Position(), pose);

    runnerView = false;
    // Going back also passes through Init, which has to undo everything the runner view changed,
    // including the renderer's fog, a setting that lives outside the rig.
    rig->Init();
    EXPECT_EQ(rig->State(), CrowdFollow::CameraState::Normal);
    EXPECT_FALSE(Engine().Service<platform::render::Renderer>().Settings().fog);
    EXPECT_FLOAT_EQ(rig->distance, 3); // the runner view's distance is gone with it
    StepSeconds(5);
    EXPECT_NEAR(RigY(), 20 + 3, 0.05f);
}

TEST_F(CameraRig, TheRigSleepsOnceItHasSettled) {
    Unit(20);
    StepSeconds(0.5);
    EXPECT_FALSE(rig->Sleeping()); // still easing up
    StepSeconds(8);
    // Sleep is allowed only after the easing has run out, here 8.5 seconds in; sleeping at half a
    // second would leave the rig short of its target.
    EXPECT_TRUE(rig->Sleeping());
}

TEST_F(CameraRig, TheFinalZoneHandsOverItsMarkerAndThePyramidEnding) {
    Unit(40);
    platform::Object* marker = Create("EndMarker");
    marker->GetTransform().SetPosition({0, 25, 0});
    Crowd::ZoneWorld& world = Crowd::ZoneWorld::Current();
    // Both hooks must be filled in by the time the rig is set up, since the test calls them
    // through the zone world and never calls the rig directly.
    ASSERT_TRUE(world.setEndLevelMarker && world.startPyramidEnding);
    world.setEndLevelMarker(marker);
    world.startPyramidEnding();
    EXPECT_EQ(rig->State(), CrowdFollow::CameraState::PyramidEnding);
    StepSeconds(6);
    // The marker's cap still applies during the ending: the lower of 40 and 25, less 10, is 15.
    EXPECT_NEAR(RigY(), 25 - 10, 0.05f);
}

} // namespace
