// Tween timing, loops, time scale, killing, links to objects and the transform shortcuts.
#include "tests/platform/tween/TweenTestSupport.h"

#include "platform/tween/AnimationCurve.h"

#include <deque>

using platform::Vec3;
using platform::tween::AnimationCurve;
using platform::tween::Ease;
using platform::tween::LoopType;
using platform::tween::RotateMode;
using platform::tween::Tween;
using tween_test::Box;

namespace {

class TweenTimingTest : public tween_test::TweenTest {};

// FloatTo eases linearly here, and 60 steps make one second, so 30 steps give half of 10. The
// steps after the end show that completion is not reported again and that the tween has left the
// active ones.
TEST_F(TweenTimingTest, ValueFollowsTheDurationAndCompletesOnce) {
    Box box;
    int completes = 0;
    FloatTo(box, 10, 1).OnComplete([&] { ++completes; });
    Step(30);
    EXPECT_NEAR(box.value, 5, 1e-3);
    EXPECT_TRUE(Tweens().IsTweening(&box));
    Step(30);
    EXPECT_FLOAT_EQ(box.value, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(Tweens().IsTweening(&box));
    Step(10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTimingTest, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
    Box box{2};
    int starts = 0;
    // The delay lasts 30 steps and the tween itself another 30. OnStart belongs to the end of the
    // delay, not to the creation of the tween.
    FloatTo(box, 12, 0.5f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Step(15);
    EXPECT_FLOAT_EQ(box.value, 2);
    EXPECT_EQ(starts, 0);
    box.value = 4; // moved by someone else during the delay: the tween starts from here
    Step(15);
    EXPECT_EQ(starts, 1);
    // Half of the way from 4 to 12 is 8. Had the start value been read at creation, it would be 2
    // and the result 7.
    Step(15);
    EXPECT_NEAR(box.value, 8, 1e-3);
    Step(15);
    EXPECT_FLOAT_EQ(box.value, 12);
}

TEST_F(TweenTimingTest, DefaultEaseIsOutQuadAndCurvesCanEase) {
    Box quad, curved;
    // To is called directly, without an ease, to see the default. The first argument is just the
    // key by which the tween can be found; reading and writing go through the two functions.
    Tweens().To(
        &quad, [&] { return quad.value; }, [&](float v) { quad.value = v; }, 10.0f, 1);
    // A curve can take the place of an ease. EaseInOut at 0.25 gives 0.15625, so the box stands at
    // 1.5625.
    FloatTo(curved, 10, 1).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    Step(15);
    EXPECT_NEAR(quad.value, 4.375f, 1e-3); // 1 - 0.75^2
    EXPECT_NEAR(curved.value, 1.5625f, 1e-3);
}

TEST_F(TweenTimingTest, VectorsAndColoursTweenEveryComponent) {
    Vec3 v{0, 0, 0};
    platform::Color c{0, 0, 0, 0};
    // The value type follows from the end value and the two functions. After half the time each
    // component has covered half of its own distance, whatever its sign.
    Tweens()
        .To(
            &v, [&] { return v; }, [&](Vec3 x) { v = x; }, Vec3{2, 4, -6}, 1)
        .SetEase(Ease::Linear);
    Tweens()
        .To(
            &c, [&] { return c; }, [&](platform::Color x) { c = x; }, platform::Color{1, 0.5f, 0.25f, 1}, 1)
        .SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(v.x, 1, 1e-4);
    EXPECT_NEAR(v.y, 2, 1e-4);
    EXPECT_NEAR(v.z, -3, 1e-4);
    EXPECT_NEAR(c.g, 0.25f, 1e-4);
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
}

// The last two fields are what to find at the sampled time: the value, and whether the target
// still has a tween.
struct LoopCase {
    LoopType type;
    int loops;
    double at;
    float expected;
    bool stillTweening;
};

// Restart begins again from 0. Yoyo turns round, so an even number of loops ends at 0 and an odd
// one at 1. Incremental starts each loop where the last one ended: at 1.5 s it is at 1 + 0.5, and
// three loops end at 3. A count of -1 goes on for good: Yoyo at 11.25 s has 11 passes behind it
// and is on a way back, at 0.75.
TEST_F(TweenTimingTest, LoopsRestartYoyoAndIncrement) {
    // A linear tween of 0 to 1 over one second, sampled at `at`.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 1.5, 0.5f, true},     {LoopType::Restart, 3, 2.25, 0.25f, true},
        {LoopType::Restart, 3, 3.5, 1, false},       {LoopType::Yoyo, 2, 1.25, 0.75f, true},
        {LoopType::Yoyo, 2, 2.5, 0, false},          {LoopType::Yoyo, 3, 3.5, 1, false},
        {LoopType::Incremental, 2, 1.5, 1.5f, true}, {LoopType::Incremental, 3, 3.5, 3, false},
        {LoopType::Restart, -1, 10.25, 0.25f, true}, {LoopType::Yoyo, -1, 11.25, 0.75f, true},
    };
    for (const LoopCase& c : cases) {
        Box box;
        FloatTo(box, 1, 1).SetLoops(c.loops, c.type);
        StepSeconds(c.at);
        EXPECT_NEAR(box.value, c.expected, 1e-3)
            << "type " << static_cast<int>(c.type) << " loops " << c.loops << " at " << c.at;
        EXPECT_EQ(Tweens().IsTweening(&box), c.stillTweening) << "at " << c.at;
        // The endless cases would go on writing to a box that is gone after this pass, so
        // everything is killed while it still exists.
        Tweens().KillAll();
        Step();
    }
}

TEST_F(TweenTimingTest, LoopsCountStepsAndCompleteAfterTheLast) {
    Box box;
    int steps = 0, completes = 0;
    Tween t =
        FloatTo(box, 1, 0.5f).SetLoops(3).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    // Duration covers one loop unless asked to include them all: 3 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(t.Duration(true), 1.5f);
    // 1.25 s is two and a half loops. The third step comes together with the completion, and both
    // are reported.
    StepSeconds(1.25);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(t.CompletedLoops(), 2);
    EXPECT_EQ(completes, 0);
    StepSeconds(0.25);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTimingTest, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesStop) {
    Box scaled, unscaled;
    bool called = false;
    FloatTo(scaled, 1, 1);
    FloatTo(unscaled, 1, 1).SetUpdate(true);
    Tweens().DelayedCall(
        0.5f, [&] { called = true; }, /*unscaled=*/true);
    // The setting is per tween: time scale 0 freezes the first tween, while the second one and the
    // delayed call follow unscaled time.
    Engine().GetTime().SetTimeScale(0);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(scaled.value, 0);
    EXPECT_NEAR(unscaled.value, 0.5f, 1e-3);
    EXPECT_TRUE(called);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(unscaled.value, 1);
    EXPECT_FALSE(Tweens().IsTweening(&unscaled));
    // A tween held by the time scale still counts as playing. It is not the same as being paused.
    EXPECT_TRUE(Tweens().IsTweening(&scaled, /*onlyPlaying=*/true));
    EXPECT_FLOAT_EQ(scaled.value, 0);
    Engine().GetTime().SetTimeScale(2);
    // At scale 2 a quarter of a second moves the scaled tween by half a second. It goes on from 0,
    // so the frozen time is not made up for.
    StepSeconds(0.25);
    EXPECT_NEAR(scaled.value, 0.5f, 1e-3);
}

TEST_F(TweenTimingTest, PausePlayAndRestart) {
    Box box;
    Tween t = FloatTo(box, 10, 1);
    Step(30);
    t.Pause();
    // These 30 steps would have finished the tween. Paused, it keeps its value and still belongs
    // to its target, but no longer counts as playing.
    Step(30);
    EXPECT_NEAR(box.value, 5, 1e-3);
    EXPECT_TRUE(Tweens().IsTweening(&box));
    EXPECT_FALSE(Tweens().IsTweening(&box, /*onlyPlaying=*/true));
    t.Play();
    Step(15);
    EXPECT_NEAR(box.value, 7.5f, 1e-3);
    // Restart goes back to the first start value at once and keeps playing, so 30 steps later the
    // box is at 5 again.
    t.Restart();
    EXPECT_FLOAT_EQ(box.value, 0);
    Step(30);
    EXPECT_NEAR(box.value, 5, 1e-3);
    // Called with a target, Pause and Play return how many tweens they changed.
    EXPECT_EQ(Tweens().Pause(&box), 1);
    EXPECT_EQ(Tweens().Play(&box), 1);
}

TEST_F(TweenTimingTest, WithoutAutoKillACompletedTweenStaysAndRestarts) {
    Box box;
    int completes = 0;
    // Without auto kill the finished tween keeps its record and its handle stays valid, which is
    // what makes the restart below possible.
    Tween t = FloatTo(box, 1, 0.5f).SetAutoKill(false).OnComplete([&] { ++completes; });
    StepSeconds(1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FLOAT_EQ(box.value, 1);
    t.Restart();
    StepSeconds(0.25);
    EXPECT_NEAR(box.value, 0.5f, 1e-3);
    // The second run ends as well, and OnComplete fires once for each run.
    StepSeconds(0.5);
    EXPECT_EQ(completes, 2);
}

class TweenKillTest : public tween_test::TweenTest {};

// Killing leaves the value where it is, at 5, and skips OnComplete. Completing first jumps to 10
// and calls it. OnKill fires once in both cases, and neither callback nor value may change in the
// steps that follow.
TEST_F(TweenKillTest, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float expected;
        int completes;
    };
    for (Case c : {Case{false, 5, 0}, Case{true, 10, 1}}) {
        Box box;
        int completes = 0, kills = 0;
        Tween t = FloatTo(box, 10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        Step(30);
        EXPECT_EQ(Tweens().Kill(&box, c.complete), 1);
        EXPECT_NEAR(box.value, c.expected, 1e-3) << "complete " << c.complete;
        EXPECT_EQ(completes, c.completes) << "complete " << c.complete;
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(Tweens().IsTweening(&box));
        float after = box.value;
        Step(30);
        EXPECT_FLOAT_EQ(box.value, after);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TweenKillTest, KillTouchesOnlyThatTargetsTweens) {
    Box a, b;
    float second = 0;
    FloatTo(a, 1, 1);
    // This tween changes another variable but is filed under a. Kill goes by that key and not by
    // what is written, so it finds two tweens and leaves b's alone.
    Tweens().To(
        &a, [&] { return second; }, [&](float v) { second = v; }, 1.0f, 1);
    FloatTo(b, 1, 1);
    Step(30);
    EXPECT_EQ(Tweens().Kill(&a), 2);
    // Killed tweens no longer count, even before the next step. A key that nothing was filed under
    // gives 0 as well.
    EXPECT_EQ(Tweens().Kill(&a), 0);
    Step(30);
    EXPECT_NEAR(a.value, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(b.value, 1);
    EXPECT_EQ(Tweens().Kill(platform::tween::TargetKey::Id(7)), 0);
}

TEST_F(TweenKillTest, CompletingALoopingTweenEndsWhereItsLoopsEnd) {
    Box yoyo, forever;
    FloatTo(yoyo, 1, 1).SetLoops(2, LoopType::Yoyo);
    FloatTo(forever, 1, 1).SetLoops(-1);
    StepSeconds(1.25);
    // Completing looks at the whole run, not at the pass in progress: two Yoyo passes end at 0. An
    // endless tween has no last loop, so it goes to the end value of a single pass.
    Tweens().Kill(&yoyo, true);
    Tweens().Kill(&forever, true);
    EXPECT_FLOAT_EQ(yoyo.value, 0); // back where it began
    EXPECT_FLOAT_EQ(forever.value, 1);
}

TEST_F(TweenKillTest, CallbacksMayKillAndCreateTweens) {
    Box box, next;
    int completes = 0;
    // Ten units in 60 steps pass 5 at about step 31. The kill from inside the update completes the
    // tween there, so OnComplete runs, and creates another tween, while the update is still under
    // way.
    FloatTo(box, 10, 1)
        .OnUpdate([&] {
            if (box.value > 5) Tweens().Kill(&box, true); // from inside its own update
        })
        .OnComplete([&] {
            ++completes;
            FloatTo(next, 1, 0.5f);
        });
    // About nine steps remain for the new tween, which needs 30, so it must still be running.
    Step(40);
    EXPECT_FLOAT_EQ(box.value, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(Tweens().IsTweening(&next));
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(next.value, 1);
}

TEST_F(TweenKillTest, AStaleHandleDoesNotReachTheTweenThatReusedItsRecord) {
    Box a, b;
    Tween old = FloatTo(a, 1, 1);
    old.Kill();
    // The step lets the killed tween's record go back to the pool. The next tween then takes it,
    // and the pool stays at one record.
    Step();
    Tween fresh = FloatTo(b, 1, 1);
    EXPECT_EQ(Tweens().PoolSize(), 1u); // the record was reused
    // The old handle now points at a record that belongs to another tween. Its calls must do
    // nothing: a Pause that got through would stop b, and a Kill(true) would jump it to 1.
    old.Pause();
    old.Kill(true);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Step(30);
    EXPECT_NEAR(b.value, 0.5f, 1e-3);
}

TEST_F(TweenKillTest, RecordsAreReusedInSteadyState) {
    std::deque<Box> boxes(8);
    // Each tween takes 3 steps and each round runs for 6, so the records are free again before the
    // next round. 320 tweens pass through a pool that may hold no more than 8 records.
    for (int round = 0; round < 40; ++round) {
        for (Box& box : boxes)
            FloatTo(box, 1, 0.05f).OnComplete([] {});
        StepSeconds(0.1);
    }
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    EXPECT_LE(Tweens().PoolSize(), boxes.size());
}

class TweenObjectTest : public tween_test::TweenTest {};

// A component with a plain value of its own, to tween something that the ready-made shortcuts do
// not cover.
struct Glow : platform::Component {
    float alpha = 1;
};

TEST_F(TweenObjectTest, ADestroyedTargetStopsItsTweens) {
    platform::Object* coin = Create("Coin");
    platform::Object* lamp = Create("Lamp");
    Glow* glow = lamp->AddComponent<Glow>();
    int kills = 0, completes = 0;
    // Move ties the tween to the object it moves. OnKill reports the early end, and OnComplete
    // stays silent because the target was not reached.
    Tween move =
        Tweens().Move(*coin, {0, 10, 0}, 1).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
    // The functions hold a bare pointer to the component and do not keep it alive. ToLinked ties
    // the tween to the component, so it ends when the lamp is destroyed and takes the component
    // along.
    Tween fade = Tweens().ToLinked(
        *glow, [glow] { return glow->alpha; }, [glow](float a) { glow->alpha = a; }, 0.0f, 1);
    Step(10);
    Engine().Destroy(coin);
    Engine().Destroy(lamp);
    Step(10); // a write through the setter now would touch freed memory
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenObjectTest, ShortcutsMoveScaleAndRotate) {
    platform::Object* parent = Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    platform::Object* child = Create("Child", parent);
    platform::Object* spinner = Create("Spinner");
    platform::Object* turner = Create("Turner");
    // Move takes a world position. Under a parent at x = 10 the target is (0, 4, 0) in local
    // terms, so halfway y is 2 and x has not moved. Taken as a local position, x would be at 5 by
    // then.
    Tweens().Move(*child, {10, 4, 0}, 1).SetEase(Ease::Linear);
    Tweens().Scale(*child, 3, 1).SetEase(Ease::Linear);
    // FastBeyond360 turns through the full angle given, so half of 360 degrees faces backwards.
    // The default mode takes the shortest way.
    Tweens().LocalRotate(*spinner, {0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tweens().Rotate(*turner, {0, 90, 0}, 1).SetEase(Ease::Linear);
    Step(30);
    Vec3 local = child->GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, 0, 1e-4);
    EXPECT_NEAR(local.y, 2, 1e-3);
    EXPECT_NEAR(child->GetTransform().LocalScale().y, 2, 1e-3);
    Vec3 forward = spinner->GetTransform().Forward(); // half a turn
    EXPECT_NEAR(forward.z, -1, 1e-3);
    Vec3 turned = turner->GetTransform().Forward(); // half of a quarter turn
    EXPECT_NEAR(turned.x, std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(turned.z, std::sqrt(0.5f), 1e-3);
    EXPECT_TRUE(Tweens().IsTweening(child));
    // The move and the scale are both filed under the object itself, so one call ends the two of
    // them.
    EXPECT_EQ(Tweens().Kill(child), 2);
    // The fast way to a full turn is no turn at all.
    EXPECT_EQ(Tweens().Kill(spinner), 1);
    spinner->GetTransform().SetLocalRotation({});
    Tweens().Rotate(*spinner, {0, 360, 0}, 1).SetEase(Ease::Linear);
    // This is the middle of the tween, where a real full turn would face backwards and give -1.
    Step(30);
    EXPECT_NEAR(spinner->GetTransform().Forward().z, 1, 1e-3);
}

TEST_F(TweenObjectTest, RelativeAndFrom) {
    platform::Object* o = Create("O");
    o->GetTransform().SetLocalPosition({1, 1, 1});
    // A relative end value is added to the start: y goes from 1 to 1 + 2 = 3, and x stays at 1
    // because its offset is 0.
    Tweens().LocalMove(*o, {0, 2, 0}, 1).SetRelative().SetEase(Ease::Linear);
    platform::Object* pop = Create("Pop");
    // From swaps the ends: the given 0 becomes the start, and the scale the object had, 1, becomes
    // the goal.
    Tweens().Scale(*pop, 0, 0.5f).From().SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(pop->GetTransform().LocalScale().x, 0); // shows at once, before a frame
    StepSeconds(0.25);
    EXPECT_NEAR(pop->GetTransform().LocalScale().x, 0.5f, 1e-3);
    // One second has passed in all, so the half-second scale and the one-second move have both
    // ended.
    StepSeconds(0.75);
    EXPECT_FLOAT_EQ(pop->GetTransform().LocalScale().x, 1);
    EXPECT_NEAR(o->GetTransform().LocalPosition().y, 3, 1e-4);
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 1, 1e-4);
}

} // namespace
