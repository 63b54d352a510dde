/*
 * Tests how units move their bodies: limb swing, facing and hop, clock ticks, the archers' arm and
 * arrows, and the sleep timer. The swing, facing and hop formulas are called directly with plain
 * numbers. The clock and sleep tests drive their components by hand on bare objects, while the
 * walking and archer tests dress whole units and step the engine. A unit's clock passes its ticks
 * to registered parts, and the order of registration matters in the test of parts that leave or
 * join.
 */
#include "tests/crowd/looks/LooksFixture.h"

#include "crowd/units/ArcherAnim.h"
#include "crowd/units/ArrowScript.h"
#include "crowd/units/GuyAnimator.h"
#include "crowd/units/LookPart.h"
#include "crowd/units/Oscillator.h"
#include "crowd/units/RotateGuy.h"
#include "crowd/units/SleepTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Crowd::ArcherAnim;
using Crowd::GuyController;
using looks_test::LooksTest;

// The speed factor stops at 1: speed 0.5 halves the 30 degree peak to 15, while speed 3 still
// gives 30. Below some small speed SwingAt returns false instead of a value.
TEST(Oscillator, TheSwingIsATriangleWaveScaledBySpeed) {
    struct Case {
        float t, speed, value;
    };
    // Cycle 0.4 s, amplitude 30: -30 at t = 0.2, +30 at t = 0.6, zero crossings between.
    const Case cases[] = {{0, 1, 0},     {0.1f, 1, -15},    {0.2f, 1, -30}, {0.4f, 1, 0},
                          {0.6f, 1, 30}, {0.2f, 0.5f, -15}, {0.2f, 3, -30}};
    for (const Case& c : cases) {
        // 99 lies outside the amplitude, so a call that returns true without writing a value fails
        // the comparison.
        float value = 99;
        ASSERT_TRUE(Crowd::Oscillator::SwingAt(c.t, 0.4f, 30, c.speed, value)) << c.t;
        // Sizes are compared without their sign, so the direction of the swing is left open here.
        EXPECT_NEAR(std::abs(value), std::abs(c.value), 1e-3f) << "t " << c.t << " speed " << c.speed;
    }
    float value = 0;
    EXPECT_FALSE(Crowd::Oscillator::SwingAt(0.3f, 0.4f, 30, 0.01f, value)); // standing still
}

TEST(RotateGuy, FacingAndHopFollowTheMotion) {
    // Zero is up the track and angles grow counterclockwise, so left is +90 and right is -90.
    EXPECT_NEAR(Crowd::RotateGuy::FacingAngle({0, 1}), 0, 1e-4f);
    EXPECT_NEAR(Crowd::RotateGuy::FacingAngle({-1, 0}), 90, 1e-4f);
    EXPECT_NEAR(Crowd::RotateGuy::FacingAngle({1, 0}), -90, 1e-4f);
    // Straight back may come out as +180 or -180, which are the same facing, hence the absolute
    // value.
    EXPECT_NEAR(std::abs(Crowd::RotateGuy::FacingAngle({0, -1})), 180, 1e-4f);
    // Hop of half a clock cycle (0.2 s): highest at the middle, scaled by speed up to 1.
    EXPECT_NEAR(Crowd::RotateGuy::HopAt(0.2f, 0.2f, 1, 0.15f), -0.15f, 1e-5f);
    // Halfway in time to the peak the hop has only a quarter of its height: 0.15 * 0.25 = 0.0375.
    EXPECT_NEAR(Crowd::RotateGuy::HopAt(0.1f, 0.2f, 1, 0.15f), -0.0375f, 1e-5f);
    EXPECT_NEAR(Crowd::RotateGuy::HopAt(0.2f, 0.2f, 0.5f, 0.15f), -0.075f, 1e-5f);
    // At 0.4 s the hop is over, so even a speed of 4 adds no height.
    EXPECT_NEAR(Crowd::RotateGuy::HopAt(0.4f, 0.2f, 4, 0.15f), 0, 1e-5f);
}

class Animation : public LooksTest {};

TEST_F(Animation, AWalkingUnitSwingsItsLimbsAndTurnsWhileAStandingOneDoesNot) {
    GuyController* walker = Dressed("GoodGuy", "Looks/GoodGuyLook", "Looks/GoodGuyCuteLook", {0, 0, 0});
    GuyController* stander = Dressed("GoodGuy", "Looks/GoodGuyLook", "Looks/GoodGuyCuteLook", {5, 0, 0});
    ASSERT_TRUE(walker && stander);
    Hold(*stander);
    walker->defaultDir = {-1, 0}; // walking left: the model turns toward +90
    walker->ResetGuy();
    // The limbs are looked up after the reset, because a reset can give the unit another look and
    // the old pointers would then belong to a look it no longer wears.
    platform::Object* leg = LooksOf(*walker).Current()->GetObject().Find("LegL");
    platform::Object* still = LooksOf(*stander).Current()->GetObject().Find("LegL");
    ASSERT_TRUE(leg && still);
    ASSERT_TRUE(leg->GetComponent<Crowd::Oscillator>()->FollowsClock());
    const auto* turn = LooksOf(*walker).Current()->GetObject().GetComponent<Crowd::RotateGuy>();
    float maxSwing = 0;
    // The swing passes through zero twice a cycle, so one frame could show a leg at rest by
    // chance. The largest angle over 40 frames does not depend on the phase.
    for (int i = 0; i < 40; ++i) {
        Step();
        maxSwing = std::max(maxSwing, std::abs(leg->GetTransform().LocalEulerAngles().x));
    }
    EXPECT_GT(maxSwing, 5.0f);
    EXPECT_NEAR(turn->Angle(), 90, 1);
    EXPECT_NEAR(still->GetTransform().LocalEulerAngles().x, 0, 1e-4f);
}

// A part on a clock that counts its ticks and may, on a tick, send another part away or bring
// a new one in.
class CountingPart final : public Crowd::LookPart {
public:
    int ticks = 0;
    // Must be set before the first tick that has a part to send away or bring in, since OnClock
    // calls it without a null check.
    Crowd::GuyAnimator* clock = nullptr;
    CountingPart* sendAway = nullptr;
    CountingPart* bringIn = nullptr;
    void Rebind() override {}
    void OnClock(float) override {
        ++ticks;
        // The exchange clears the pointer before the clock is called, so the part is sent away
        // once. Without it the next tick would remove the same part again, and bringIn would
        // likewise be added twice.
        if (sendAway) clock->RemoveListener(*std::exchange(sendAway, nullptr));
        if (bringIn) clock->AddListener(*std::exchange(bringIn, nullptr), false);
    }
};

TEST_F(Animation, PartsLeavingOrJoiningDuringATickAreNotTickedByIt) {
    platform::Object* unit = Create("unit");
    auto* clock = unit->AddComponent<Crowd::GuyAnimator>();
    auto* first = unit->AddComponent<CountingPart>();
    auto* leaving = unit->AddComponent<CountingPart>();
    auto* joining = unit->AddComponent<CountingPart>();
    auto* standing = unit->AddComponent<CountingPart>(); // acts only while moving
    for (CountingPart* part : {first, leaving, joining, standing})
        part->clock = clock;
    // The first part is registered ahead of the leaving one, so its tick removes the other before
    // that one's turn. In the reverse order the leaving part would already have been ticked.
    clock->AddListener(*first, false);
    clock->AddListener(*leaving, false);
    clock->AddListener(*standing, true);
    first->sendAway = leaving;
    first->bringIn = joining;

    // The clock is ticked by hand with no engine step, so each call is exactly one tick and the
    // counts can be exact.
    clock->UpdateAnimation();
    EXPECT_EQ(first->ticks, 1);
    EXPECT_EQ(leaving->ticks, 0);
    EXPECT_EQ(joining->ticks, 0);
    EXPECT_EQ(standing->ticks, 0) << "the unit stands: a part that acts only while moving is passed over";
    // Three listeners, one of them removed and one added, leave first, standing and joining.
    EXPECT_EQ(clock->ListenerCount(), 3u);

    clock->UpdateAnimation();
    EXPECT_EQ(first->ticks, 2);
    EXPECT_EQ(leaving->ticks, 0);
    // The part that joined during the first tick gets its first one here, so it stays one behind
    // the part that brought it in.
    EXPECT_EQ(joining->ticks, 1);
}

class Archers : public LooksTest {
protected:
    ArcherAnim* ArmOf(GuyController& guy) { return LooksOf(guy).ArcherArm(); }
    // Arrows are looked for among the root objects of the active scene, not under the archer. The
    // list is a snapshot in scene order, so it has to be fetched again after each shot.
    std::vector<Crowd::ArrowScript*> Arrows() {
        std::vector<Crowd::ArrowScript*> found;
        const platform::Scene& scene = Engine().Scenes().ActiveScene();
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (auto* arrow = scene.Root(i)->GetComponent<Crowd::ArrowScript>()) found.push_back(arrow);
        return found;
    }
};

TEST_F(Archers, TheArmEasesUpOverAnAimAndSnapsBackAfterAShot) {
    GuyController* archer = Dressed("GoodArcher", "Looks/GoodArcherLook", "Looks/GoodArcherCuteLook");
    ASSERT_NE(archer, nullptr);
    ArcherAnim* arm = ArmOf(*archer);
    ASSERT_NE(arm, nullptr);
    arm->Aim();
    // At 0.75 s the arm must be on its way, neither at rest nor fully up. This rules out an arm
    // that jumps straight to its aim.
    StepSeconds(0.75);
    EXPECT_LT(arm->ArmAngle(), -5.0f);
    EXPECT_GT(arm->ArmAngle(), -30.0f);
    StepSeconds(0.8);
    // By 1.55 s the raise has ended on the aim angle itself, not merely near it.
    EXPECT_FLOAT_EQ(arm->ArmAngle(), ArcherAnim::kAimAngle);
    arm->Shoot();
    arm->Aim(); // asked for during the shot: it waits
    EXPECT_TRUE(arm->Shooting());
    EXPECT_TRUE(arm->AimQueued());
    // Just past the end of the shot the queued aim must have been taken up, so the flag is clear
    // and the arm has already left zero.
    StepSeconds(ArcherAnim::kShotSeconds + 0.05);
    EXPECT_FALSE(arm->Shooting());
    EXPECT_FALSE(arm->AimQueued());
    EXPECT_LT(arm->ArmAngle(), 0.0f); // the queued aim is raising the arm again
}

TEST_F(Archers, AnEnemyArcherLoosesAVisibleArrowFromItsBowAfterItsAimTime) {
    GuyController* target = Spawn("GoodGuy", {0, -4, 0});
    GuyController* archer = Dressed("Level/Sections/Zoning/Basic/BadArcherGuy", "Looks/BadArcherLook",
                                    "Looks/BadArcherCuteLook", {0, 4, 0});
    ASSERT_TRUE(target && archer);
    Hold(*target);
    // The flag is set before the reset, so the reset already sees the unit as an archer.
    archer->isArcher = true;
    archer->ResetGuy();
    Hold(*archer);
    ArcherAnim* arm = ArmOf(*archer);
    ASSERT_NE(arm, nullptr);
    const platform::Vec3 bow = LooksOf(*archer).Bow()->Position();
    const double start = Engine().GetTime().TimeSinceStart();
    archer->SetTargetGuy(target);
    ASSERT_EQ(archer->State(), Crowd::GuyState::Aiming);
    double shotAt = -1;
    // Six seconds leave a margin over the longest aim of 5 s. The loop stops on the frame of the
    // first shot, so the checks below see the arm still in its shot and the arrow just loosed.
    for (int i = 0; i < 60 * 6 && shotAt < 0; ++i) {
        Step();
        if (arm->Shots() > 0) shotAt = Engine().GetTime().TimeSinceStart() - start;
    }
    // Enemy archers aim between 1 and 5 s; the arm was raised meanwhile.
    ASSERT_GT(shotAt, 0);
    // The shot is only noticed at the end of a frame, so the upper bound allows two extra frames,
    // while the lower one allows just rounding.
    EXPECT_GE(shotAt, QvGameGlobals::archerMinAimTime - 1e-3);
    EXPECT_LE(shotAt, QvGameGlobals::archerMaxAimTime + 2.0 / 60);
    EXPECT_TRUE(arm->Shooting());
    EXPECT_EQ(archer->State(), Crowd::GuyState::Running);
    const std::vector<Crowd::ArrowScript*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 1u);
    // It left from the bow and flies toward the target (down the track), arcing toward the camera.
    const platform::Vec3 at = arrows[0]->GetTransform().Position();
    // The target is at y -4 and the archer at y 4, so the arrow's y should fall. Half a unit of
    // slack covers the start of the flight.
    EXPECT_LT(at.y, bow.y + 0.5f);
    EXPECT_LE(at.z, 0.0f);
    EXPECT_FALSE(arrows[0]->landed);
}

TEST_F(Archers, ArrowsLeaveAlongTheBowWhichTurnsWithTheArcherTowardItsTarget) {
    GuyController* archer = Dressed("GoodArcher", "Looks/GoodArcherLook", "Looks/GoodArcherCuteLook");
    GuyController* target = Spawn(crowd_test::kBadGuy, {6, 0, 0});
    ASSERT_TRUE(archer && target);
    Hold(*archer);
    Hold(*target);
    // The first aim of an own archer shoots at once: the bow still points up the track.
    archer->SetTargetGuy(target);
    Step();
    std::vector<Crowd::ArrowScript*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 1u);
    const platform::Vec3 from = arrows[0]->GetTransform().Position();
    platform::Vec3 to = arrows[0]->EndPosition();
    // The target stands at x 6 on the same height, yet this arrow ends at least 3 up the track and
    // keeps its x: it follows the bow, not the line to the target.
    EXPECT_GT(to.y - from.y, 3 - 1e-3f);
    EXPECT_NEAR(to.x, from.x, 1e-3f);

    // The next aim lasts a second or two, enough to turn toward the target on the right.
    archer->SetTargetGuy(target);
    // Waits for the second arrow instead of a fixed time, since the length of the aim varies; 3 s
    // is the limit.
    for (int i = 0; i < 60 * 3 && Arrows().size() < 2; ++i)
        Step();
    arrows = Arrows();
    ASSERT_EQ(arrows.size(), 2u);
    const Crowd::ArrowScript* second = arrows[1]; // the scene lists them in the order they came
    to = second->EndPosition();
    const platform::Vec3 start = second->GetTransform().Position();
    // Now the end point lies more than 4 along x and almost level with the arrow, so the bow has
    // turned right toward the target.
    EXPECT_GT(to.x, 4.0f);
    EXPECT_LT(std::abs(to.y - start.y), 1.0f);
}

TEST_F(Animation, ASleepTimerRestsOnlyWhenMovesStayBelowTheSquaredMinimum) {
    struct Case {
        float movePerTick;
        bool sleeping;
    };
    // Minimum 0.1: the distance moved is held against 0.01, so 0.005 a tick is rest and 0.02 travel.
    for (const Case c : {Case{0.005f, true}, Case{0.02f, false}, Case{0.2f, false}, Case{0, true}}) {
        // A new body for each case, so no rest time or position carries over from the one before.
        platform::Object* o = Create("Body");
        auto* sleep = o->AddComponent<Crowd::SleepTimer>();
        sleep->minSleepTravelDistance = 0.1f;
        sleep->sleepAfterSeconds = 0.5f;
        sleep->mode = Crowd::SleepTimer::UpdateMode::Fixed; // measured by hand below
        // 40 measures of 0.02 s make 0.8 s, well past the 0.5 s of rest needed to fall asleep.
        for (int i = 0; i < 40; ++i) {
            o->GetTransform().Translate({0, c.movePerTick, 0});
            sleep->Measure(0.02f);
        }
        EXPECT_EQ(sleep->Sleeping(), c.sleeping) << c.movePerTick;
    }
}

} // namespace
