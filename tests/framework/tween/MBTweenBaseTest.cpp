// Stepping, state and completion rules of a single tween, on the virtual clock (1/60 s frames).
#include "framework/tween/TransformTweens.h"
#include "platform/core/Engine.h"
#include "tests/framework/tween/TweenTestSupport.h"

using namespace MBTweens;
using platform::Vec3;
using tween_test::Counts;

namespace {

class MBTweenBaseTest : public tween_test::TweenTest {
protected:
    // A linear scale tween of x from 0 to 1 on a fresh object.
    MBTweenScale& MakeScale(float duration = 1, float delay = 0) {
        // Each call makes its own object, so tweens from several cases in one test do not share a
        // target. They do share `counts`.
        platform::Object* node = Create("Tweened");
        auto* tween = node->AddComponent<MBTweenScale>();
        tween->startScale = {0, 0, 0};
        tween->endScale = {1, 1, 1};
        tween->duration = duration;
        tween->delay = delay;
        tween_test::Count(*tween, counts);
        return *tween;
    }
    float X(const MBTweenScale& tween) const { return tween.Scale().x; }
    Counts counts;
};

TEST_F(MBTweenBaseTest, DelayLeavesTheTargetAloneThenTheRunEndsOnce) {
    MBTweenScale& tween = MakeScale(1, 0.5f);
    // 7 lies outside the tween's range of 0 to 1, so a write during the wait could not go
    // unnoticed.
    tween.GetObject().GetTransform().SetLocalScale({7, 7, 7});
    tween.SetEndState();
    // The started event belongs to the call, not to the end of the wait.
    EXPECT_EQ(counts.endStarted, 1);
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(X(tween), 7) << "untouched while waiting";
    // 0.95 s have now passed since the call. Less the delay of 0.5 s that leaves 0.45 s of a 1 s
    // linear run, hence x near 0.45.
    StepSeconds(0.5);
    EXPECT_NEAR(X(tween), 0.45f, 0.04f) << "the run started when the wait ended";
    double more = StepUntil([&] { return counts.complete > 0; });
    EXPECT_NEAR(0.95 + more, 1.5, 0.04) << "ends about 1.5 s after the call";
    EXPECT_FLOAT_EQ(X(tween), 1);
    EXPECT_EQ(counts.endSet, 1);
    EXPECT_FALSE(tween.Enabled());
    EXPECT_TRUE(tween.IsInEndState());
    EXPECT_FALSE(tween.IsInBeginState());
    // A finished tween must stay quiet, so the counts are compared again a second later.
    StepSeconds(1);
    EXPECT_EQ(counts.complete, 1);
    EXPECT_EQ(counts.endSet, 1);
}

TEST_F(MBTweenBaseTest, FreshTweenIsInItsBeginStateOnly) {
    MBTweenScale& tween = MakeScale();
    EXPECT_FALSE(tween.Enabled()) << "switched off at creation without playOnAwake";
    // The state is known without a Set call, so code may ask a tween for it before its first run.
    EXPECT_TRUE(tween.IsInBeginState());
    EXPECT_FALSE(tween.IsInEndState());
}

TEST_F(MBTweenBaseTest, ZeroDurationRunEndsInItsFirstStepWithoutDividingByZero) {
    MBTweenScale& tween = MakeScale(0);
    tween.SetEndState();
    // One frame has to write the end value and raise the event. Elapsed time over duration has no
    // usable value at a duration of 0, so this case cannot go through the plain division.
    Step();
    EXPECT_EQ(counts.endSet, 1);
    EXPECT_TRUE(tween.IsInEndState());
    EXPECT_FLOAT_EQ(X(tween), 1);
}

TEST_F(MBTweenBaseTest, PlayOnAwakeSnapsToTheBeginAndRunsForward) {
    platform::Object* node = Create("Tweened");
    // An inactive object delays the wake-up of its components. On an active one the tween would
    // wake inside AddComponent, before its range and playOnAwake are set.
    node->SetActive(false);
    auto* tween = node->AddComponent<MBTweenScale>();
    tween->startScale = {2, 2, 2};
    tween->endScale = {4, 4, 4};
    tween->duration = 0.5f;
    tween->playOnAwake = true;
    node->SetActive(true); // wakes now
    // Read before any frame is stepped, so the begin value must have been written by the wake-up
    // itself.
    EXPECT_FLOAT_EQ(tween->Scale().x, 2);
    EXPECT_TRUE(tween->Enabled());
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(tween->Scale().x, 4);
}

TEST_F(MBTweenBaseTest, IgnoreTimeScaleRunsWhileGameTimeStands) {
    struct Case {
        bool ignoreTimeScale;
        bool finishes;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        MBTweenScale& tween = MakeScale(0.5f);
        tween.ignoreTimeScale = c.ignoreTimeScale;
        // With a scale of 0 game time stands still while StepSeconds goes on making frames, so
        // only a tween that counts unscaled time can reach its end.
        engine().GetTime().SetTimeScale(0);
        tween.SetEndState();
        StepSeconds(1);
        EXPECT_EQ(tween.IsInEndState(), c.finishes) << "ignoreTimeScale " << c.ignoreTimeScale;
        // Restored for the next case and for tweens made later in the test.
        engine().GetTime().SetTimeScale(1);
    }
}

TEST_F(MBTweenBaseTest, LoopingNeverRaisesTheStateEvents) {
    struct Case {
        LoopType looping;
        bool reversesDirection;
    };
    for (Case c : {Case{LoopType::PingPong, true}, Case{LoopType::Loop, false}}) {
        counts = {};
        MBTweenScale& tween = MakeScale(0.5f);
        tween.looping = c.looping;
        tween.SetEndState();
        // Both start at the opposite extreme, so the first sample replaces them. Each frame moves
        // x by 1/30, which is why the limits of 0.05 and 0.95 can be met.
        float lowest = 1, highest = 0;
        bool wentBackward = false;
        // 300 frames are 5 s, room for ten legs of 0.5 s. Asking for eight leaves slack for frames
        // lost at the turns.
        for (int frame = 0; frame < 300; ++frame) {
            Step();
            lowest = std::min(lowest, X(tween));
            highest = std::max(highest, X(tween));
            // A negative multiplier means that time runs backward. It tells ping-pong from a plain
            // loop, which jumps back to the start and would pass the range checks just as well.
            wentBackward = wentBackward || tween.TimeStepMultiplier() < 0;
        }
        EXPECT_EQ(counts.endSet, 0);
        EXPECT_EQ(counts.beginSet, 0);
        EXPECT_GE(counts.complete, 8) << "completes every half second";
        EXPECT_TRUE(tween.Enabled());
        EXPECT_LT(lowest, 0.05f);
        EXPECT_GT(highest, 0.95f);
        EXPECT_EQ(wentBackward, c.reversesDirection);
    }
}

TEST_F(MBTweenBaseTest, TurningBackMidRunReturnsInTheTimeAlreadySpent) {
    MBTweenScale& tween = MakeScale(1);
    tween.SetEndState();
    StepSeconds(0.5);
    float reached = X(tween);
    ASSERT_NEAR(reached, 0.5f, 0.03f);
    tween.SetBeginState(0, 1);
    EXPECT_EQ(counts.beginStarted, 1);
    // No frame has been stepped since the turn, so a jump to the end value, the usual start of a
    // backward run, would show here.
    EXPECT_FLOAT_EQ(X(tween), reached) << "turns back where it is, without a jump";
    double back = StepUntil([&] { return counts.beginSet > 0; });
    // Half of the 1 s run was done, so the way back takes 0.5 s and not the full duration.
    EXPECT_NEAR(back, 0.5, 0.04);
    EXPECT_FLOAT_EQ(X(tween), 0);
    EXPECT_TRUE(tween.IsInBeginState());
    EXPECT_EQ(counts.endSet, 0);
}

TEST_F(MBTweenBaseTest, SmoothStartBeginsAtTheTargetsPresentPlace) {
    struct Case {
        const char* name;
        Vec3 start, end, present;
        float expectedFactor;
    };
    // The factor is the distance from start to present over the distance from start to end: 1 / 2
    // = 0.5 in the first row. In the last row that divisor is 0, and the tween has to fall back to
    // factor 0.
    const Case cases[] = {
        {"halfway", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 0.5f},
        {"at the start", {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, 0},
        {"start equals end", {1, 1, 1}, {1, 1, 1}, {3, 3, 3}, 0},
    };
    for (const Case& c : cases) {
        MBTweenScale& tween = MakeScale(1);
        tween.startScale = c.start;
        tween.endScale = c.end;
        tween.smooth = true;
        // The present value must be in place before SetEndState, which reads it to choose the
        // starting factor.
        tween.GetObject().GetTransform().SetLocalScale(c.present);
        tween.SetEndState(0, 1);
        EXPECT_FLOAT_EQ(tween.TweenFactor(), c.expectedFactor) << c.name;
        // The time equals the factor only because the duration is 1 s.
        EXPECT_FLOAT_EQ(tween.CurrentTime(), c.expectedFactor) << c.name;
    }
}

TEST_F(MBTweenBaseTest, JumpsRaiseOnlyTheStartedEvents) {
    MBTweenScale& tween = MakeScale(1);
    tween.SetEndStateImmediately();
    // The jump writes the value at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(X(tween), 1);
    EXPECT_TRUE(tween.IsInEndState());
    EXPECT_EQ(counts.endStarted, 1);
    EXPECT_EQ(counts.endSet, 0);
    EXPECT_EQ(counts.complete, 0);
    tween.SetBeginStateImmediately();
    EXPECT_FLOAT_EQ(X(tween), 0);
    EXPECT_TRUE(tween.IsInBeginState());
    EXPECT_EQ(counts.beginStarted, 1);
    EXPECT_EQ(counts.beginSet, 0);
    // A jump must not leave a run behind that completes some frames later.
    StepSeconds(0.5);
    EXPECT_EQ(counts.complete, 0);
}

TEST_F(MBTweenBaseTest, StopHaltsAndResumeCarriesOnOnlyAnUnfinishedRun) {
    MBTweenScale& tween = MakeScale(1);
    tween.SetEndState();
    StepSeconds(0.3);
    tween.Stop();
    float held = X(tween);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(X(tween), held);
    tween.Resume();
    EXPECT_TRUE(tween.Enabled());
    // About 0.7 s of the run are left after the stop at 0.3 s, so 0.8 s bring it to its end. A
    // restart from 0 would need a full second and miss the check.
    StepSeconds(0.8);
    EXPECT_EQ(counts.endSet, 1);
    tween.Resume(); // at rest: nothing to carry on
    EXPECT_FALSE(tween.Enabled());
    StepSeconds(0.2);
    EXPECT_EQ(counts.endSet, 1);
    EXPECT_EQ(counts.complete, 1);
}

TEST_F(MBTweenBaseTest, EasingMethodShapesTheFactor) {
    struct Case {
        const char* name;
        EasingMethod method;
        float expectedAtHalf;
    };
    const Case cases[] = {
        {"none", EasingMethod::None, 0.5f},
        {"ease in, quadratic", EasingMethod::EaseIn, 0.25f},
        {"curve", EasingMethod::Curve, 0.8f},
        {"double curve toward the end", EasingMethod::DoubleCurve, 0.1f},
    };
    for (const Case& c : cases) {
        MBTweenScale& tween = MakeScale(1);
        tween.easingMethod = c.method;
        // Set in every row, but only the ease-in row may use it: there 0.5^2 = 0.25, while "none"
        // stays at 0.5.
        tween.easingType = EasingType::Quadratic;
        // Constant curves give the same value at every time, so x shows which curve was read and
        // not when. With 0.1 toward the end and 0.9 toward the begin, the double curve row also
        // shows that the direction picks the curve.
        tween.curve = platform::tween::AnimationCurve::Constant(0, 1, 0.8f);
        tween.endStateCurve = platform::tween::AnimationCurve::Constant(0, 1, 0.1f);
        tween.beginStateCurve = platform::tween::AnimationCurve::Constant(0, 1, 0.9f);
        tween.SetEndState();
        StepSeconds(0.5);
        // In the linear row a frame moves x by 1/60, about 0.017, so 0.02 allows for one frame
        // more or less.
        EXPECT_NEAR(X(tween), c.expectedAtHalf, 0.02f) << c.name;
    }
}

} // namespace
