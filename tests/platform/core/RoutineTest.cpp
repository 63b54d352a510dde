// Routines: waits, nesting, stopping, and deferred calls by name.
#include "tests/support/Headless.h"

#include "platform/core/Routine.h"

#include <string>
#include <vector>

using platform::Routine;
using platform::RoutineHandle;

namespace {

// Adds nothing to Component: the tests need only something that can own routines and deferred
// calls.
struct Host : platform::Component {};

} // namespace

class RoutineTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        host = Create("Host")->AddComponent<Host>();
    }
    int64_t Frame() { return Engine().GetTime().FrameCount(); }
    Host* host = nullptr;
    std::vector<std::string> trace;
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenOncePerFrame) {
    // The lambda stays in a local for as long as its routine runs: a coroutine reaches captures
    // through the closure object, which its frame does not copy.
    auto body = [this]() -> Routine {
        trace.push_back("start@" + std::to_string(Frame()));
        co_await platform::WaitForNextFrame{};
        trace.push_back("after-frame@" + std::to_string(Frame()));
        co_await nullptr;
        trace.push_back("after-null@" + std::to_string(Frame()));
    };
    host->StartRoutine(body());
    // Checked before any step, so the first part must have run inside StartRoutine itself.
    EXPECT_EQ(trace, (std::vector<std::string>{"start@0"}));
    // Two waits take two frames; the third step would show any extra resumption.
    Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"start@0", "after-frame@1", "after-null@2"}));
    EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitsForScaledAndUnscaledSeconds) {
    // -1 means the wait has not ended yet.
    double scaledAt = -1, realAt = -1;
    auto scaled = [&]() -> Routine {
        co_await platform::WaitForSeconds{1.0f};
        scaledAt = Engine().GetTime().UnscaledTime();
    };
    auto real = [&]() -> Routine {
        co_await platform::WaitForSecondsRealtime{1.0f};
        realAt = Engine().GetTime().UnscaledTime();
    };
    host->StartRoutine(scaled());
    host->StartRoutine(real());
    // Set after both waits have begun: the scaled wait has to follow the scale in force while it
    // runs, not the one at its start.
    Engine().GetTime().SetTimeScale(0.5f);
    StepSeconds(1.1);
    EXPECT_LT(scaledAt, 0); // half speed: only 0.55 s of game time so far
    // A routine resumes only on a frame, so it may be up to one frame late.
    EXPECT_NEAR(realAt, 1.0, 1.0 / 60 + 1e-9);
    StepSeconds(1.0);
    // One second of game time at half speed takes two real seconds.
    EXPECT_NEAR(scaledAt, 2.0, 1.0 / 60 + 1e-9);
}

TEST_F(RoutineTest, EndOfFrameAndConditions) {
    bool flag = false;
    auto body = [&]() -> Routine {
        co_await platform::WaitForEndOfFrame{};
        // The phase is recorded too, since the frame number alone would not show at which point of
        // the frame the routine resumed.
        trace.push_back("eof@" + std::to_string(Frame()) + ":" +
                        platform::kFramePhaseNames[static_cast<size_t>(Engine().CurrentPhase())].data());
        // The condition reads flag by reference, so the test steers the routine by changing the
        // local between steps.
        co_await platform::WaitUntil{[&] { return flag; }};
        trace.push_back("until@" + std::to_string(Frame()));
        // Entered in frame 5 while flag is still true, so it holds until frame 6 finds it false.
        co_await platform::WaitWhile{[&] { return flag; }};
        trace.push_back("while@" + std::to_string(Frame()));
    };
    Step();
    host->StartRoutine(body());
    Step(); // frame 2: end of frame
    Step(2);
    flag = true;
    Step(); // frame 5
    flag = false;
    Step(); // frame 6
    EXPECT_EQ(trace, (std::vector<std::string>{"eof@2:EndOfFrame", "until@5", "while@6"}));
}

TEST_F(RoutineTest, AwaitsAnotherRoutine) {
    auto child = [&]() -> Routine {
        trace.push_back("child-start");
        co_await platform::WaitForSeconds{0.1f};
        trace.push_back("child-end");
    };
    auto parent = [&]() -> Routine {
        trace.push_back("parent-start");
        // Awaiting a Routine starts the child and suspends the parent until the child ends, with
        // no StartRoutine call.
        co_await child();
        trace.push_back("parent-end@" + std::to_string(Frame()));
        RoutineHandle done = host->StartRoutine([]() -> Routine { co_return; }());
        co_await done; // already over: goes straight on
        trace.push_back("parent-after-finished");
    };
    host->StartRoutine(parent());
    StepSeconds(0.2);
    // The child's 0.1 s is six frames of 1/60 s, and the parent goes on in frame 6 itself, not one
    // later.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end@6",
                                               "parent-after-finished"}));
}

TEST_F(RoutineTest, StopByHandleNameAndWithHost) {
    int ticks[3] = {};
    // The index is a parameter, which the coroutine frame copies, so each of the three routines
    // keeps its own.
    auto ticker = [&](int i) -> Routine {
        for (;;) {
            ++ticks[i];
            co_await nullptr;
        }
    };
    RoutineHandle a = host->StartRoutine(ticker(0));
    host->StartRoutine("named", ticker(1));
    host->StartRoutine(ticker(2));
    // Each counter went to 1 on starting and goes to 2 here; after the two stops only the third
    // reaches 3.
    Step();
    host->StopRoutine(a);
    host->StopRoutine("named");
    Step();
    EXPECT_EQ(ticks[0], 2);
    EXPECT_EQ(ticks[1], 2);
    EXPECT_EQ(ticks[2], 3);
    host->SetEnabled(false); // a disabled host stops its routines
    Step();
    EXPECT_EQ(ticks[2], 3);
    EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
    // A handle may still be asked about after its routine has ended.
    EXPECT_FALSE(Engine().Routines().IsRunning(a));
}

TEST_F(RoutineTest, RoutineMayStopItselfAndDestroyItsHost) {
    auto self = [&]() -> Routine {
        co_await nullptr;
        host->StopAllRoutines(); // stops the routine that is running now
        // Still runs: a stop from inside takes effect at the next co_await, so exactly one entry
        // is left.
        trace.push_back("not reached after the next wait");
        co_await nullptr;
        trace.push_back("never");
    };
    host->StartRoutine(self());
    Step(3);
    EXPECT_EQ(trace.size(), 1u);
    // Never ends by itself, so a count of zero can only come from destroying the host.
    host->StartRoutine([&]() -> Routine {
        for (;;)
            co_await nullptr;
    }());
    Engine().Destroy(&host->GetObject());
    Step();
    EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveHostCannotStartRoutines) {
    host->GetObject().SetActive(false);
    RoutineHandle h = host->StartRoutine([]() -> Routine { co_return; }());
    // A refused start gives back an empty handle, which tests false.
    EXPECT_FALSE(h);
    EXPECT_TRUE(logs.Contains("couldn't be started", platform::log::Level::Error));
}

TEST_F(RoutineTest, ExceptionsInRoutinesAreLoggedNotThrown) {
    host->StartRoutine([]() -> Routine {
        // Waiting first moves the throw out of StartRoutine and into a later Step, where the
        // engine resumes the routine.
        co_await nullptr;
        throw std::runtime_error("boom");
    }());
    EXPECT_NO_THROW(Step(2));
    EXPECT_TRUE(logs.Contains("boom", platform::log::Level::Exception));
    // A routine that threw is dropped, not kept for another resumption.
    EXPECT_EQ(Engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InvokeByNameWithCancel) {
    int once = 0, repeated = 0, cancelled = 0;
    host->Invoke("Once", 0.5f, [&] { ++once; });
    host->InvokeRepeating("Tick", 0.1f, 0.25f, [&] { ++repeated; });
    host->Invoke("Cancelled", 0.2f, [&] { ++cancelled; });
    EXPECT_TRUE(host->IsInvoking("Cancelled"));
    host->CancelInvoke("Cancelled");
    EXPECT_FALSE(host->IsInvoking("Cancelled"));
    StepSeconds(1.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 4); // 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(cancelled, 0);
    // Without a name it cancels every deferred call of the host. The next tick was due at 1.1 s,
    // so the count would grow below if it survived.
    host->CancelInvoke();
    StepSeconds(1.0);
    EXPECT_EQ(repeated, 4);
}

TEST_F(RoutineTest, DestroyedHostEndsItsDeferredCalls) {
    int calls = 0;
    host->InvokeRepeating("Tick", 0, 0.1f, [&] { ++calls; });
    Step();
    Engine().Destroy(&host->GetObject());
    Step();
    // Taken after the step that follows Destroy, so a call made during that step does not count
    // against the test.
    int before = calls;
    // At 0.1 s apart, a surviving repeat would add about ten calls.
    StepSeconds(1);
    EXPECT_EQ(calls, before);
}
