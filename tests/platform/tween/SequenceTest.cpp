// Sequences: placement on the timeline, callbacks, loops, completion, nesting and misuse.
#include "tests/platform/tween/TweenTestSupport.h"

#include <string>
#include <vector>

using platform::log::Level;
using platform::tween::LoopType;
using platform::tween::Sequence;
using tween_test::Box;

namespace {

class SequenceTest : public tween_test::TweenTest {};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
    Box x, y, z;
    Sequence seq = Tweens().CreateSequence();
    // Append starts at the current end, Join starts together with the tween appended before it,
    // and Insert takes a time of its own. So x runs from 0 to 1 and again from 1 to 2, y from 0 to
    // 0.5 and z from 0.25 to 0.75, which makes 2 s in all.
    seq.Append(FloatTo(x, 1, 1))
        .Join(FloatTo(y, 1, 0.5f))
        .Append(FloatTo(x, 3, 1)) // starts from where the first one left x
        .Insert(0.25f, FloatTo(z, 1, 0.5f));
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    StepSeconds(0.5);
    EXPECT_NEAR(x.value, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(y.value, 1);
    EXPECT_NEAR(z.value, 0.5f, 1e-3);
    // At 1.5 s the second x tween is half done. It reads its start value when it begins, so it
    // goes from 1 to 3 and stands at 2. A start value taken when the sequence was built would be 0
    // and give 1.5.
    StepSeconds(1);
    EXPECT_NEAR(x.value, 2, 1e-3);
    EXPECT_FLOAT_EQ(z.value, 1);
    EXPECT_TRUE(seq.IsActive());
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(x.value, 3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, CallbacksAndIntervalsFireInTimeOrder) {
    std::vector<std::string> journal;
    Box box;
    // The returned callback outlives this call, so it copies the pointer to the text and refers to
    // the journal, which lives as long as the test.
    auto note = [&](const char* what) { return [&journal, what] { journal.emplace_back(what); }; };
    Tweens()
        .CreateSequence()
        .AppendCallback(note("start"))
        .AppendInterval(0.5f)
        .AppendCallback(note("mid"))
        .Append(FloatTo(box, 1, 0.5f).OnComplete(note("tween")))
        .AppendCallback(note("end"))
        .OnComplete(note("complete"));
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    // A step is a sixtieth of a second. This makes 29 steps, one short of the half second where
    // the next callback sits.
    Step(28);
    EXPECT_EQ(journal.size(), 1u);
    Step(); // 0.5 s
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "mid"}));
    Step(29);
    EXPECT_EQ(journal.size(), 2u);
    // Three things fall on the same moment, and their order is fixed: the tween's own completion,
    // the callback appended after it, then the completion of the whole sequence.
    Step(); // 1 s
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "mid", "tween", "end", "complete"}));
}

TEST_F(SequenceTest, LoopsRewindChildrenAndRepeatCallbacks) {
    Box x, bounce;
    int starts = 0;
    Tweens()
        .CreateSequence()
        .AppendCallback([&] { ++starts; })
        .Append(FloatTo(x, 1, 1))
        .Append(FloatTo(x, 3, 1)) // two tweens on one target: rewinding must undo the later first
        .SetLoops(2);
    Tweens().CreateSequence().Append(FloatTo(bounce, 1, 1)).SetLoops(2, LoopType::Yoyo);
    StepSeconds(0.25);
    EXPECT_EQ(starts, 1);
    // At 1.25 s x is a quarter of the way from 1 to 3, which is 1.5. The Yoyo sequence is a
    // quarter into its way back, at 0.75.
    StepSeconds(1);
    EXPECT_NEAR(x.value, 1.5f, 1e-3);
    EXPECT_NEAR(bounce.value, 0.75f, 1e-3);
    StepSeconds(1); // 2.25 s: the second loop
    // x has to be back at 0 for the first tween to give 0.25 in the second loop.
    EXPECT_NEAR(x.value, 0.25f, 1e-3);
    EXPECT_EQ(starts, 2);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(x.value, 3);
    EXPECT_FLOAT_EQ(bounce.value, 0);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(SequenceTest, PlayingBackOrRestartingLetsTheEarlierTweenOfATargetWin) {
    Box x, y;
    Sequence yoyo = Tweens().CreateSequence();
    yoyo.Append(FloatTo(x, 1, 1)).Append(FloatTo(x, 3, 1)).SetLoops(2, LoopType::Yoyo);
    Sequence restart = Tweens().CreateSequence();
    restart.Append(FloatTo(y, 1, 1)).Append(FloatTo(y, 3, 1)).SetAutoKill(false);
    // The timeline lasts 2 s, so 2.5 s means half a second back from its end. The second tween is
    // then half undone, between 1 and 3.
    StepSeconds(2.5); // going back, 1.5 s into the timeline
    EXPECT_NEAR(x.value, 2, 1e-3);
    StepSeconds(1); // 0.5 s into it
    // Below 1 s the first tween owns x. The second one must have let go at its start value and
    // must not write over it.
    EXPECT_NEAR(x.value, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(y.value, 3);
    // Restart writes the start values at once, before the next step. The sequence is still there
    // to restart because auto kill is off.
    restart.Restart();
    EXPECT_FLOAT_EQ(y.value, 0);
    StepSeconds(1.5);
    EXPECT_NEAR(y.value, 2, 1e-3);
}

TEST_F(SequenceTest, KillByTargetWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        Box a, b;
        int interior = 0, completes = 0;
        Tweens()
            .CreateSequence()
            .Append(FloatTo(a, 1, 1))
            .AppendCallback([&] { ++interior; })
            .Append(FloatTo(b, 1, 1))
            .SetTarget(&a)
            .OnComplete([&] { ++completes; });
        StepSeconds(0.5);
        // The first tween has the same target as the sequence, yet the count is 1: tweens inside a
        // sequence are not counted or killed apart from it.
        EXPECT_EQ(Tweens().Kill(&a, complete), 1);
        EXPECT_NEAR(a.value, complete ? 1 : 0.5f, 1e-3) << complete;
        // Completing also brings b to its end, although its tween had not begun.
        EXPECT_FLOAT_EQ(b.value, complete ? 1 : 0) << complete;
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(interior, 0); // a jump to the end does not replay the timeline's callbacks
        StepSeconds(1);
        EXPECT_FLOAT_EQ(b.value, complete ? 1 : 0) << complete;
    }
}

TEST_F(SequenceTest, UnscaledSequencePlaysAtTimeScaleZero) {
    Box box;
    // The setting is made on the sequence and holds for the interval and the tween in it: 0.25 s
    // of waiting, then half of the tween.
    Tweens().CreateSequence().AppendInterval(0.25f).Append(FloatTo(box, 1, 0.5f)).SetUpdate(true);
    Engine().GetTime().SetTimeScale(0);
    StepSeconds(0.5);
    EXPECT_NEAR(box.value, 0.5f, 1e-3);
}

TEST_F(SequenceTest, SequencesNestInSequences) {
    Box x;
    Sequence inner = Tweens().CreateSequence();
    // The inner sequence lasts 1 s and, after the outer interval, runs from 0.5 to 1.5 s. At 0.75
    // s it is therefore 0.25 s in, and at 1.25 s it is in its second tween, halfway from 1 to 2.
    inner.Append(FloatTo(x, 1, 0.5f)).Append(FloatTo(x, 2, 0.5f));
    int completes = 0;
    Tweens().CreateSequence().AppendInterval(0.5f).Append(inner).OnComplete([&] { ++completes; });
    StepSeconds(0.75);
    EXPECT_NEAR(x.value, 0.5f, 1e-3);
    StepSeconds(0.5);
    EXPECT_NEAR(x.value, 1.5f, 1e-3);
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(x.value, 2);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, MisuseIsRefusedWithAnError) {
    Box a, b, c;
    Sequence started = Tweens().CreateSequence();
    started.Append(FloatTo(a, 1, 1));
    // One step is enough to start the sequence, and from then on its timeline is closed.
    Step();
    started.Append(FloatTo(b, 1, 1)); // too late: b plays on its own
    EXPECT_TRUE(logs.Contains("Sequence.Append: the sequence has started", Level::Error));
    EXPECT_TRUE(Tweens().IsTweening(&b));

    // An endless tween would give the sequence no end, so inside one it is cut to a single pass.
    platform::tween::Tween once = FloatTo(c, 1, 1).SetLoops(-1);
    Sequence other = Tweens().CreateSequence();
    // Each of the two calls logs its own error. The second adds nothing, which is why the duration
    // is 1 and not 2.
    other.Append(once).Append(once);
    EXPECT_TRUE(logs.Contains("looping forever plays once", Level::Error));
    EXPECT_TRUE(logs.Contains("in a sequence already", Level::Error));
    EXPECT_FLOAT_EQ(other.Duration(), 1);
    // A tween in a sequence cannot be killed by its own handle. The call is refused and the tween
    // stays active.
    once.Kill();
    EXPECT_TRUE(logs.Contains("ends with its sequence", Level::Error));
    EXPECT_TRUE(once.IsActive());
}

TEST_F(SequenceTest, DelayedCallsFireOnceOrAtOnceWhenCompleted) {
    int calls = 0;
    Tweens().DelayedCall(1, [&] { ++calls; });
    StepSeconds(0.5);
    EXPECT_EQ(calls, 0);
    StepSeconds(0.5);
    EXPECT_EQ(calls, 1);
    // Kill(true) completes the delayed call, which runs it on the spot. The plain Kill below drops
    // it, so the count stays at 2 after its time has passed.
    Tweens().DelayedCall(1, [&] { ++calls; }).Kill(true);
    EXPECT_EQ(calls, 2);
    Tweens().DelayedCall(1, [&] { ++calls; }).Kill();
    StepSeconds(2);
    EXPECT_EQ(calls, 2);
}

} // namespace
