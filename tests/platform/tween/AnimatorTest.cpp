// The animator stand-in: states and normalized time, events, update modes, transitions and
// parameter errors.
#include "tests/support/Headless.h"

#include "platform/tween/Animator.h"

#include <string>
#include <vector>

using platform::log::Level;
using platform::tween::Animator;

namespace {

class AnimatorTest : public testing_support::HeadlessTest {
protected:
    // Idle is added first, which makes it the state that starts by default. The lengths (Idle 1 s,
    // Run 2 s, Die 1 s) are what the normalized times below are worked out from: one second of Run
    // is 0.5. The error tests match on the object's name, so renaming it here breaks their
    // expected messages.
    Animator* MakeAnimator() {
        Animator* a = Create("Soldier")->AddComponent<Animator>();
        a->AddState("Idle", 1, /*loop=*/true);
        a->AddState("Run", 2, /*loop=*/true);
        a->AddState("Die", 1, /*loop=*/false);
        return a;
    }
};

TEST_F(AnimatorTest, DefaultStatePlaysAndNormalizedTimeGrows) {
    Animator* a = MakeAnimator();
    Step(); // Start plays the first state
    EXPECT_TRUE(a->GetCurrentState().IsName("Idle"));
    a->Play("Run");
    EXPECT_TRUE(a->GetCurrentState().IsName("Run")); // at once
    // Normalized time counts clip lengths, not seconds: one second of the two-second Run is 0.5,
    // and two more make 3 / 2 = 1.5.
    StepSeconds(1);
    EXPECT_NEAR(a->GetCurrentState().normalizedTime, 0.5f, 1e-3);
    StepSeconds(2);
    EXPECT_NEAR(a->GetCurrentState().normalizedTime, 1.5f, 1e-3); // the integer part counts loops
    a->Play("Die");
    // Die does not loop, yet its normalized time keeps counting past 1, so a caller can tell how
    // long ago the clip ended.
    StepSeconds(1.5);
    Animator::StateInfo info = a->GetCurrentState();
    EXPECT_TRUE(info.IsName("Die"));
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-3);
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1);
    EXPECT_FALSE(a->GetCurrentState(3).IsName("Die")); // no such layer
}

TEST_F(AnimatorTest, PlayFromANormalizedTimeAndEvaluateZeroAppliesAtOnce) {
    Animator* a = MakeAnimator();
    std::vector<float> samples;
    // The sampler gets the time inside the clip, while the state's normalizedTime also keeps the
    // finished loops. The two part once the clip wraps.
    a->OnSample("Run", [&](float t) { samples.push_back(t); });
    // The second argument is the layer and the third the normalized start time.
    a->Play("Run", 0, 0.75f);
    a->Evaluate(0);
    // Play and Evaluate(0) together give exactly one sample, so a pose can be shown without time
    // moving on.
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_FLOAT_EQ(samples[0], 0.75f);
    // One second is half of Run: 0.75 + 0.5 = 1.25 on the state, which reaches the sampler as
    // 0.25.
    a->Evaluate(1); // half a clip on: the looping state wraps
    EXPECT_NEAR(samples.back(), 0.25f, 1e-5);
    EXPECT_NEAR(a->GetCurrentState().normalizedTime, 1.25f, 1e-5);
    a->Play("Die", 1); // a second layer plays on its own
    // A single Evaluate moves both layers, each by its own clip length: Die goes from 0 to 0.5,
    // Run from 1.25 to 1.5.
    a->Evaluate(0.5f);
    EXPECT_NEAR(a->GetCurrentState(1).normalizedTime, 0.5f, 1e-5);
    EXPECT_NEAR(a->GetCurrentState(0).normalizedTime, 1.5f, 1e-5);
}

TEST_F(AnimatorTest, EventsFireAtTheirTimesAndClipEnds) {
    Animator* a = MakeAnimator();
    int runHalf = 0, runEnds = 0, dieStart = 0, dieEnds = 0;
    // Event times are normalized like the states' times, so 0.5 in Run means one second into each
    // pass.
    a->AddEvent("Run", 0.5f, [&] { ++runHalf; });
    a->OnStateEnd("Run", [&] { ++runEnds; });
    a->AddEvent("Die", 0, [&] { ++dieStart; });
    a->OnStateEnd("Die", [&] { ++dieEnds; });
    a->Play("Run");
    // One large step has to fire all the events it crosses. Run's event lies at 0.5, 1.5 and 2.5,
    // the last exactly where the step ends and still counted, and the clip ends at 1 and 2.
    a->Evaluate(5); // two and a half clips
    EXPECT_EQ(runHalf, 3);
    EXPECT_EQ(runEnds, 2);
    a->Play("Die");
    a->Evaluate(0);
    EXPECT_EQ(dieStart, 1); // an event at the start time fires as the state starts
    // The second of these steps carries Die from 0.6 past its end to 1.2. The long third one goes
    // on to 4.2 and must add no further start or end.
    a->Evaluate(0.6f);
    a->Evaluate(0.6f);
    a->Evaluate(3);
    EXPECT_EQ(dieStart, 1);
    EXPECT_EQ(dieEnds, 1); // a clip that does not loop ends once
}

TEST_F(AnimatorTest, ACallbackThatPlaysAnotherStateStopsTheOldOnesEvents) {
    Animator* a = MakeAnimator();
    std::vector<std::string> journal;
    // The callback runs in the middle of Evaluate and changes the state that Evaluate is working
    // through.
    a->AddEvent("Run", 0.25f, [&] {
        journal.push_back("run");
        a->Play("Die");
    });
    a->AddEvent("Run", 0.5f, [&] { journal.push_back("late"); });
    a->Play("Run");
    // Two seconds cover a whole pass of Run, so both its events lie in this step. The first one
    // leaves Run, and the event at 0.5 must then be dropped.
    a->Evaluate(2);
    EXPECT_EQ(journal, std::vector<std::string>{"run"});
    EXPECT_TRUE(a->GetCurrentState().IsName("Die"));
}

TEST_F(AnimatorTest, UnscaledModeRunsAtTimeScaleZeroAndSpeedsMultiply) {
    Animator* scaled = MakeAnimator();
    Animator* unscaled = MakeAnimator();
    unscaled->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    // Start runs in this step and plays the default state, so it comes before the Play calls and
    // cannot replace Run afterwards.
    Step();
    scaled->Play("Run");
    unscaled->Play("Run");
    Engine().GetTime().SetTimeScale(0);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(scaled->GetCurrentState().normalizedTime, 0);
    EXPECT_NEAR(unscaled->GetCurrentState().normalizedTime, 0.5f, 1e-3);

    // The time scale is still 0 here, but Evaluate takes its time step from the caller and
    // advances regardless. State speed and animator speed multiply: 0.5 * 2 * 1.5 = 1.5.
    Animator* fast = MakeAnimator();
    fast->AddState("Sprint", 1, true, /*speed=*/2);
    fast->SetSpeed(1.5f);
    fast->Play("Sprint");
    fast->Evaluate(0.5f);
    EXPECT_NEAR(fast->GetCurrentState().normalizedTime, 1.5f, 1e-5);
}

TEST_F(AnimatorTest, TransitionsFollowParametersAndExitTimes) {
    Animator* a = MakeAnimator();
    a->AddState("Attack", 0.5f, false);
    a->AddParameter("Attack", Animator::ParameterType::Trigger);
    a->AddParameter("Speed", Animator::ParameterType::Float);
    a->AddParameter("Dead", Animator::ParameterType::Bool);
    using Mode = Animator::ConditionMode;
    // Attack is the name of both a state and a parameter. The two are looked up separately, so
    // they do not clash.
    a->AddTransition("Idle", "Attack", {{"Attack", Mode::If, 0}});
    // Without conditions the exit time alone decides. It is normalized, so 1.0 means the end of
    // the half-second clip.
    a->AddTransition("Attack", "Idle", {}, /*exitTime=*/1.0f);
    a->AddTransition("Idle", "Run", {{"Speed", Mode::Greater, 0.1f}});
    // An empty source name means the transition can be taken from any state.
    a->AddTransition("", "Die", {{"Dead", Mode::If, 0}});
    a->Play("Idle");

    a->SetTrigger("Attack");
    // Transitions are checked even when no time passes. Taking this one resets the trigger,
    // otherwise the return to Idle would lead straight into another Attack.
    a->Evaluate(0);
    EXPECT_TRUE(a->GetCurrentState().IsName("Attack"));
    EXPECT_FALSE(a->GetBool("Attack")); // used up
    // 0.3 s is 0.6 of the clip, short of the exit time. The next 0.3 s brings it to 1.2.
    a->Evaluate(0.3f);
    EXPECT_TRUE(a->GetCurrentState().IsName("Attack"));
    a->Evaluate(0.3f); // past the exit time
    EXPECT_TRUE(a->GetCurrentState().IsName("Idle"));
    // Speed was 0 until now, which kept Idle from going on to Run when Attack handed over.
    a->SetFloat("Speed", 1);
    a->Evaluate(0.1f);
    EXPECT_TRUE(a->GetCurrentState().IsName("Run"));
    a->SetBool("Dead", true);
    a->Evaluate(0.1f);
    EXPECT_TRUE(a->GetCurrentState().IsName("Die"));
    // Dead is still true, so the condition holds again on this step. A restart would put Die back
    // at 0. Instead it has played just these 0.1 s, which also shows that the step that switched
    // states left Die at its start.
    a->Evaluate(0.1f); // an any-state transition does not restart its own target
    EXPECT_NEAR(a->GetCurrentState().normalizedTime, 0.1f, 1e-5);
}

TEST_F(AnimatorTest, UnknownNamesAreErrorsNamingTheObject) {
    Animator* a = MakeAnimator();
    // The last argument is the parameter's starting value. A setter of another type must leave it
    // as it is.
    a->AddParameter("Count", Animator::ParameterType::Int, 3);
    EXPECT_EQ(a->GetInteger("Count"), 3);
    a->SetFloat("Count", 1); // wrong type
    EXPECT_TRUE(
        logs.Contains("Animator.SetFloat on 'Soldier': parameter 'Count' has another type", Level::Error));
    EXPECT_EQ(a->GetInteger("Count"), 3);
    // Unknown names are reported through the log and the call returns, so the test can go on with
    // the same animator. The message names the call, the object and the missing name.
    a->SetTrigger("Jump");
    EXPECT_TRUE(logs.Contains("Animator.SetTrigger on 'Soldier': no parameter 'Jump'", Level::Error));
    a->Play("Fly");
    EXPECT_TRUE(logs.Contains("Animator.Play on 'Soldier': no state 'Fly'", Level::Error));
    a->AddTransition("Idle", "Fly", {});
    EXPECT_TRUE(logs.Contains("Animator.AddTransition on 'Soldier': no state 'Fly'", Level::Error));
}

} // namespace
