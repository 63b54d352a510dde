// The engine going away with tasks still waiting: every coroutine frame is destroyed (the
// sanitizer build's leak check holds us to it), nothing resumes, nothing dangles.
#include "platform/async/Async.h"
#include "platform/core/Engine.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

namespace pa = platform::async;

namespace {

// Counts how many coroutine frames have been torn down.
struct Guard {
    // Points to a counter outside the coroutine frame, so the count can still be read once the
    // frame is gone.
    int* destroyed;
    explicit Guard(int* d) : destroyed(d) {}
    // A copy would be destroyed as well and count one frame twice.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { ++*destroyed; }
};

// Suspends in the wait chosen by `kind`. The guard is a local of the frame, so it counts whether
// the body finishes or the frame is destroyed while suspended. `resumed` goes up only if a wait
// ends normally.
pa::Task<int> Waits(int* destroyed, int* resumed, int kind, pa::CancellationToken token) {
    Guard guard(destroyed);
    switch (kind) {
    case 0:
        co_await pa::Delay(10'000, token);
        break;
    case 1:
        co_await pa::DelayScaled(10.0, token);
        break;
    case 2:
        co_await pa::WaitUntil([] { return false; }, token);
        break;
    // Unlike the other kinds, this one does resume in each pump, but it loops and so never reaches
    // the increment of `resumed`.
    default:
        for (;;)
            co_await pa::Yield();
    }
    ++*resumed;
    co_return 1;
}

pa::Task<int> AwaitsChild(int* destroyed, int* resumed, pa::CancellationToken token) {
    Guard guard(destroyed);
    // Parent and child each hold a guard, so destroying one such chain adds 2 to `destroyed`.
    int value = co_await Waits(destroyed, resumed, 0, token);
    ++*resumed;
    co_return value;
}

class ShutdownTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::Engine> MakeEngine() {
        // A virtual clock makes each frame 1/60 s: the three frames stepped below pass about 50
        // ms, far short of the 10 s waits.
        return std::make_unique<platform::Engine>(std::make_unique<platform::VirtualClock>(1.0 / 60.0));
    }
    testing_support::LogCapture logs;
};

TEST_F(ShutdownTest, PendingTasksAreDestroyedWithTheEngineAndNeverComplete) {
    int destroyed = 0, resumed = 0, posted = 0;
    pa::CancellationTokenSource source; // outlives the engine
    pa::Task<int> heldPastTheEngine;
    auto engine = MakeEngine();
    {
        heldPastTheEngine = Waits(&destroyed, &resumed, 0, source.Token());
        for (int kind = 1; kind < 4; ++kind)
            Waits(&destroyed, &resumed, kind, source.Token()).Forget();
        AwaitsChild(&destroyed, &resumed, source.Token()).Forget();
        pa::Task<int> heldChain = AwaitsChild(&destroyed, &resumed, source.Token());
        pa::Scheduler::Current().Post([&] { ++posted; });
        engine->StepFrames(3);
        // Detaches a chain that is already suspended, where the others were detached right after
        // they started.
        heldChain.Forget();
    }
    // One held task, three detached kinds and two chains of two frames: 1 + 3 + 2 + 2 = 8.
    EXPECT_EQ(pa::Scheduler::Current().RunningTaskCount(), 8u);
    engine.reset();

    EXPECT_EQ(destroyed, 8);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(posted, 1);
    // The handle outlives its frame, so it must turn into an empty one instead of pointing at
    // freed memory.
    EXPECT_FALSE(heldPastTheEngine.Valid());
    EXPECT_FALSE(heldPastTheEngine.IsCompleted());
    EXPECT_THROW(heldPastTheEngine.Result(), std::logic_error);
    source.Cancel(); // its registrations went with the frames
    EXPECT_EQ(logs.Count(platform::log::Level::Exception), 0);
}

TEST_F(ShutdownTest, QueuedCallsAreDroppedAndAFreshEngineStartsClean) {
    int ran = 0;
    {
        auto engine = MakeEngine();
        pa::MainThread::Post([&] { ++ran; });
        // No frame is stepped, so the task stays at its first Yield and the call above stays
        // queued until the engine goes. Both pointers name `ran`, so a wrongly resumed call or
        // task would push it past 1.
        Waits(&ran, &ran, 3, {}).Forget(); // the guard counts too
    }
    EXPECT_EQ(ran, 1); // only the guard: the call never ran
    auto engine = MakeEngine();
    EXPECT_EQ(pa::Scheduler::Current().PendingCount(), 0u);
    EXPECT_EQ(pa::Scheduler::Current().RunningTaskCount(), 0u);
}

} // namespace
