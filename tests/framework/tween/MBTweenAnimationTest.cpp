// Sequencing of tween animations: entry delays, mirrored backward timing, the completion check,
// the switched objects, pauses, cached durations and the show/hide composite.
#include "framework/tween/MBTweenAnimation.h"
#include "framework/tween/TransformTweens.h"
#include "platform/core/Engine.h"
#include "tests/framework/tween/TweenTestSupport.h"

#include <optional>

using namespace MBTweens;
using platform::Object;

namespace {

class MBTweenAnimationTest : public tween_test::TweenTest {
protected:
    // Needs `root` to be set already, since the new node becomes its child. Scaling from 0 to 1
    // makes Scale().x read directly as the tween's progress.
    MBTweenScale& AddTween(const char* name, float duration) {
        Object* node = Create(name, root);
        auto* tween = node->AddComponent<MBTweenScale>();
        tween->startScale = {0, 0, 0};
        tween->endScale = {1, 1, 1};
        tween->duration = duration;
        return *tween;
    }
    // Two tweens of 0.5 s at entry delays 0 and 0.3.
    void MakePair() {
        // The root comes first because AddTween hangs its nodes under it. The animation sits on a
        // separate object, so switching the root off does not switch off the object that runs the
        // animation.
        root = Create("Root");
        holder = Create("Animation");
        first = &AddTween("First", 0.5f);
        second = &AddTween("Second", 0.5f);
        animation = holder->AddComponent<MBTweenAnimation>();
        animation->rootToDeactivate = root;
        animation->tweens = {{first, 0, false}, {second, 0.3f, false}};
        // The listeners keep the time of the latest event relative to MarkStart; a test that reads
        // these times calls MarkStart just before the run it measures.
        animation->OnEndStateSet.Add([this] { endAt = Now(); });
        animation->OnBeginStateSet.Add([this] { beginAt = Now(); });
    }
    double Now() { return Engine().GetTime().TimeSinceStart() - startedAt; }
    void MarkStart() { startedAt = Engine().GetTime().TimeSinceStart(); }
    // The first time at which `tween` moved off its begin value, within `seconds`.
    std::optional<double> WatchStarts(const MBTweenScale& a, const MBTweenScale& b, double seconds,
                                      std::optional<double>& bStart, float restValue) {
        // The start of `a` is returned and that of `b` goes out through `bStart`. `restValue` is
        // the x both tweens hold before they move: 0 for a forward run, 1 for a backward one. The
        // comparison is exact, so even the smallest step off the rest value counts as a start.
        std::optional<double> aStart;
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            Step();
            // The time is taken after the step, so a start can be seen a frame late. The tolerance
            // of 0.04 in the tests allows a little over two frames of 1/60 s.
            if (!aStart && a.Scale().x != restValue) aStart = Now();
            if (!bStart && b.Scale().x != restValue) bStart = Now();
        }
        return aStart;
    }

    Object* root = nullptr;
    Object* holder = nullptr;
    MBTweenScale* first = nullptr;
    MBTweenScale* second = nullptr;
    MBTweenAnimation* animation = nullptr;
    // Empty means that the event was not raised, which a plain 0 could not tell from an event at
    // time 0.
    std::optional<double> endAt, beginAt;
    double startedAt = 0;
};

TEST_F(MBTweenAnimationTest, ForwardRunStartsEntriesAtTheirDelaysAndEndsOnce) {
    MakePair();
    MarkStart();
    // The delay of the call is added to each entry's own: the first starts at 0.1, the second at
    // 0.1 + 0.3 = 0.4, and the run ends with the second at 0.4 + 0.5 = 0.9.
    animation->SetEndState(0.1f);
    EXPECT_TRUE(animation->IsAnimationRunning());
    EXPECT_TRUE(animation->Enabled());
    std::optional<double> secondStart;
    std::optional<double> firstStart = WatchStarts(*first, *second, 1.2, secondStart, 0);
    ASSERT_TRUE(firstStart && secondStart);
    EXPECT_NEAR(*firstStart, 0.1, 0.04);
    EXPECT_NEAR(*secondStart, 0.4, 0.04);
    ASSERT_TRUE(endAt);
    EXPECT_NEAR(*endAt, 0.9, 0.05);
    EXPECT_FALSE(beginAt);
    EXPECT_FALSE(animation->IsAnimationRunning());
    EXPECT_TRUE(animation->IsInEndState());
    StepSeconds(0.1);
    EXPECT_FALSE(animation->Enabled()) << "switches itself off in the frame after";
}

TEST_F(MBTweenAnimationTest, BackwardRunMirrorsTheTimingAndHidesTheRoot) {
    MakePair();
    // Puts both tweens at 1 without raising an event, so the backward run has its full way to go
    // and `beginAt` can only come from that run.
    animation->SetEndStateImmediately();
    ASSERT_TRUE(animation->IsInEndState());
    MarkStart();
    animation->SetBeginState(0);
    std::optional<double> secondStart;
    // Forward, the first tween ends at 0.5 and the second at 0.8. Mirrored within the total of
    // 0.8, the second starts at once and the first at 0.8 - 0.5 = 0.3, and the run ends at 0.8.
    std::optional<double> firstStart = WatchStarts(*first, *second, 1.0, secondStart, 1);
    ASSERT_TRUE(firstStart && secondStart);
    EXPECT_NEAR(*secondStart, 0.0, 0.04) << "the last one forward goes first";
    EXPECT_NEAR(*firstStart, 0.3, 0.04);
    ASSERT_TRUE(beginAt);
    EXPECT_NEAR(*beginAt, 0.8, 0.05);
    EXPECT_FALSE(root->ActiveSelf()) << "switched off in its begin state";
    EXPECT_TRUE(animation->IsInBeginState());
}

TEST_F(MBTweenAnimationTest, JumpsSwitchTheExtrasWithoutEvents) {
    MakePair();
    Object* extra = Create("Extra");
    animation->additionalsToDeactivate = {extra};
    animation->SetBeginStateImmediately();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(extra->ActiveSelf());
    EXPECT_TRUE(animation->IsInBeginState());
    EXPECT_FALSE(animation->IsInEndState()) << "an inactive root is never in its end state";
    animation->SetEndStateImmediately();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(extra->ActiveSelf());
    EXPECT_FLOAT_EQ(second->Scale().x, 1);
    EXPECT_TRUE(animation->IsInEndState());
    // Some frames pass before the check, so an event raised later by the update would be caught as
    // well.
    StepSeconds(0.2);
    EXPECT_FALSE(endAt);
    EXPECT_FALSE(beginAt);

    root->SetActive(false);
    EXPECT_FALSE(animation->IsInEndState()) << "even with every tween at its end";
}

TEST_F(MBTweenAnimationTest, PingPongAlternatesUntilJumpedToRest) {
    MakePair();
    animation->looping = LoopType::PingPong;
    int ends = 0, begins = 0;
    animation->OnEndStateSet.Add([&] { ++ends; });
    animation->OnBeginStateSet.Add([&] { ++begins; });
    animation->SetEndState(0);
    // One leg takes 0.8 s, so the end is reached at about 0.8 and 2.4 and the begin at about 1.6
    // and 3.2: two of each fit in 3.5 s.
    StepSeconds(3.5);
    EXPECT_GE(ends, 2);
    EXPECT_GE(begins, 2);
    EXPECT_TRUE(root->ActiveSelf()) << "ping-pong keeps the root on";
    animation->SetBeginStateImmediately();
    // The count is taken after the jump, so the following second shows that the jump broke the
    // loop instead of only moving the tweens.
    int endsAtRest = ends;
    StepSeconds(1);
    EXPECT_EQ(ends, endsAtRest);
    EXPECT_FALSE(animation->Enabled());
}

TEST_F(MBTweenAnimationTest, UnpauseCarriesOnWithoutRepeatingFinishedTweens) {
    MakePair();
    int firstEnds = 0;
    first->OnEndStateSet.Add([&] { ++firstEnds; });
    animation->SetEndState(0);
    // The second tween has run 0.3 s of its 0.5 s here, so 0.2 s remain and the 0.5 s after
    // Unpause are enough to finish.
    StepSeconds(0.6); // first finished, second halfway
    ASSERT_EQ(firstEnds, 1);
    animation->Pause();
    float held = second->Scale().x;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(second->Scale().x, held);
    EXPECT_FALSE(endAt) << "no completion while paused";
    animation->Unpause();
    StepSeconds(0.5);
    EXPECT_EQ(firstEnds, 1) << "a finished tween does not complete again";
    EXPECT_TRUE(endAt);
    EXPECT_FLOAT_EQ(second->Scale().x, 1);
}

TEST_F(MBTweenAnimationTest, TotalDurationsAreCachedAndLeaveForwardOnlyTweensOut) {
    Object* empty = Create("Empty");
    auto* none = empty->AddComponent<MBTweenAnimation>();
    // With no tweens and no nested animations the result is -100, not 0, so callers that add
    // durations up must expect a negative value.
    EXPECT_FLOAT_EQ(none->TotalDuration(), -100);

    MakePair();
    MBTweenScale& flash = AddTween("Flash", 2);
    // The `true` marks the entry as forward-only. It sets the forward total, 0.1 + 2 = 2.1, but is
    // left out of the reverse one, which stays at 0.3 + 0.5 = 0.8.
    animation->tweens.push_back({&flash, 0.1f, true});
    EXPECT_FLOAT_EQ(animation->TotalDuration(), 2.1f);
    EXPECT_FLOAT_EQ(animation->TotalReverseDuration(), 0.8f);
    animation->SetDurationScale(2);
    EXPECT_FLOAT_EQ(first->durationScale, 2) << "passed on to the tweens";
    // Computed afresh, the doubled duration would give 0.1 + 4 = 4.1. Code that needs a scaled
    // total has to set the scale before the first read.
    EXPECT_FLOAT_EQ(animation->TotalDuration(), 2.1f) << "kept from its first use";

    animation->SetDurationScale(1);
    animation->SetEndStateImmediately();
    animation->SetBeginState(0);
    // Checked without stepping a frame: the snap happens inside SetBeginState itself.
    EXPECT_FLOAT_EQ(flash.Scale().x, 0) << "a forward-only tween snaps back";
    EXPECT_FALSE(flash.Enabled());
}

TEST_F(MBTweenAnimationTest, NestedAnimationsRunWithTheirEntryDelay) {
    MakePair();
    Object* outerNode = Create("Outer");
    auto* outer = outerNode->AddComponent<MBTweenAnimation>();
    // The inner run takes 0.8 s and starts 0.2 s late, so both animations end at 1.0 and the outer
    // total is 1.0 too.
    outer->animations = {{animation, 0.2f}};
    std::optional<double> outerEnd;
    outer->OnEndStateSet.Add([&] { outerEnd = Now(); });
    MarkStart();
    outer->SetEndState(0);
    EXPECT_TRUE(outer->IsAnimationRunning());
    StepSeconds(1.3);
    ASSERT_TRUE(endAt);
    EXPECT_NEAR(*endAt, 1.0, 0.05);
    ASSERT_TRUE(outerEnd);
    EXPECT_NEAR(*outerEnd, 1.0, 0.05);
    EXPECT_FLOAT_EQ(outer->TotalDuration(), 1.0f);
}

TEST_F(MBTweenAnimationTest, CompositeShowsWithOneAndHidesWithTheOther) {
    MakePair();
    Object* hideNode = Create("Hide");
    auto* hide = hideNode->AddComponent<MBTweenAnimation>();
    Object* pairNode = Create("Pair");
    auto* composite = pairNode->AddComponent<MBTweenAnimationComposite>();
    composite->showAnim = animation;
    composite->hideAnim = hide;
    // Comparing addresses shows that the composite hands out the events of its two animations
    // themselves: a listener added through it is bound to the show or hide animation directly.
    EXPECT_EQ(&composite->OnEndStateSetEvent(), &animation->OnEndStateSet);
    EXPECT_EQ(&composite->OnBeginStateSetEvent(), &hide->OnBeginStateSet);
    composite->SetEndState(0);
    EXPECT_TRUE(composite->IsAnimationRunning());
    EXPECT_FALSE(hide->IsAnimationRunning());
    EXPECT_THROW(composite->SetIsAnimationRunning(false), NotImplementedError);

    // A second composite with neither animation set has to report the gap in the log and answer
    // false instead of using a null handle.
    auto* unwired = pairNode->AddComponent<MBTweenAnimationComposite>();
    unwired->SetEndState(0);
    EXPECT_FALSE(unwired->IsInEndState());
    EXPECT_TRUE(logs.Contains("showAnim is not set"));
}

} // namespace
