// Cancellation: tokens and their callbacks, and waits that end with OperationCanceledException.
#include "tests/platform/async/AsyncTestSupport.h"

using platform::async::CancellationToken;
using platform::async::CancellationTokenSource;
using platform::async::Delay;
using platform::async::DelayScaled;
using platform::async::NextFrame;
using platform::async::OperationCanceledException;
using platform::async::Task;
using platform::async::Wait;
using platform::async::WaitUntil;

namespace {

// Tests cancellation tokens first on their own, through registered callbacks, and then as the
// cause that ends a task's wait. Checks that concern several kinds of wait loop over a table of
// factories and run each wait through one coroutine, which marks the trace and rethrows, so a test
// can read both when the wait ended and how the task ended. The timing tests rest on the frame
// order: Update runs before the scheduler's pump, so where Cancel is called decides which frame
// resumes the waiter.
struct WaitKindCase {
    const char* name;
    Wait (*make)(CancellationToken);
};

// NextFrame is the one entry that would finish by itself within a single step; the others could
// end there only by cancellation. Entry 0 is also picked by index as a long delay, so keep a long
// wait first.
const WaitKindCase kCancelableWaits[] = {
    {"Delay", [](CancellationToken t) { return Delay(1000, std::move(t)); }},
    {"DelayScaled", [](CancellationToken t) { return DelayScaled(1.0, std::move(t)); }},
    {"NextFrame", [](CancellationToken t) { return NextFrame(std::move(t)); }},
    {"WaitUntil", [](CancellationToken t) { return WaitUntil([] { return false; }, std::move(t)); }},
};

class CancellationTest : public async_test::AsyncTest {
protected:
    // The frame keeps only a reference to `kind`, which works because the table is static and
    // outlives the tasks. The token is taken by value and so lives in the frame.
    Task<> MarkAfter(const WaitKindCase& kind, CancellationToken token) {
        try {
            co_await kind.make(std::move(token));
            MarkResumed("done");
        } catch (const OperationCanceledException&) {
            MarkResumed("canceled");
            // Rethrowing makes the task itself end as canceled; swallowing the exception here
            // would leave it completed successfully.
            throw;
        }
    }
};

TEST_F(CancellationTest, TokenRunsItsCallbacksOnceInOrder) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<std::string> calls;
    auto first = token.Register([&] { calls.push_back("first"); });
    auto dropped = token.Register([&] { calls.push_back("dropped"); });
    auto second = token.Register([&] { calls.push_back("second"); });
    // Removed before Cancel, so "dropped" must be missing from the final list while its neighbours
    // keep their order.
    dropped.Unregister();
    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    // The second Cancel must add nothing: the list still holds one "first" and one "second".
    source.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
    auto late = token.Register([&] { calls.push_back("late"); }); // runs at once
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(CancellationTest, DefaultTokenNeverCancels) {
    CancellationToken none;
    bool called = false;
    // Registering on a token without a source is accepted and ignored, unlike on a canceled token,
    // where the callback runs at once.
    auto registration = none.Register([&] { called = true; });
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_FALSE(called);
}

TEST_F(CancellationTest, CallbackMayDestroyTheSourceOrDropOtherRegistrations) {
    auto source = std::make_unique<CancellationTokenSource>();
    CancellationToken token = source->Token();
    int ran = 0;
    // Declared ahead of `first` so that its callback can capture it; the real registration is
    // assigned below, before Cancel runs.
    platform::async::CancellationRegistration second;
    auto first = token.Register([&] {
        ++ran;
        // Drops a callback that the running Cancel has yet to reach, so `ran` stays at 1.
        second.Unregister();
        // Destroys the source while its own Cancel is still on the call stack. The token must go
        // on reporting the cancellation afterwards, so that state has to outlive the source.
        source.reset();
    });
    second = token.Register([&] { ++ran; });
    source->Cancel();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST_F(CancellationTest, AlreadyCanceledTokenEndsEveryWaitAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    for (const WaitKindCase& kind : kCancelableWaits) {
        trace.clear();
        Task<> t = MarkAfter(kind, source.Token());
        EXPECT_TRUE(t.IsCanceled()) << kind.name;
        EXPECT_FALSE(t.IsFaulted()) << kind.name;
        // There is no Step in this test, so the frame is still 0 and the exception must have
        // arrived inside the call to MarkAfter.
        EXPECT_EQ(trace, async_test::Trace{"canceled@0"}) << kind.name;
    }
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

TEST_F(CancellationTest, CancelDuringAWaitResumesInTheNextPumpNotInsideCancel) {
    for (const WaitKindCase& kind : kCancelableWaits) {
        trace.clear();
        CancellationTokenSource source;
        Task<> t = MarkAfter(kind, source.Token());
        source.Cancel();
        EXPECT_TRUE(trace.empty()) << kind.name << " resumed inside Cancel()";
        EXPECT_FALSE(t.IsCompleted()) << kind.name;
        Step();
        // Each kind takes one step, so the expected frame goes up through the loop: canceled@1 for
        // Delay, then canceled@2 for DelayScaled, and so on. NextFrame falls due in that same
        // step, yet the cancellation must win.
        EXPECT_EQ(trace, async_test::Trace{"canceled@" + std::to_string(Frame())}) << kind.name;
        EXPECT_TRUE(t.IsCanceled()) << kind.name;
        EXPECT_EQ(Scheduler().PendingCount(), 0u) << kind.name;
    }
    // The canceled tasks were destroyed without anyone reading their results, and still no
    // exception is logged: cancellation does not count as an unobserved failure.
    EXPECT_EQ(logs.Count(platform::log::Level::Exception), 0);
}

TEST_F(CancellationTest, CancelBeforeThePumpResumesThisFrameAndInsideItTheNext) {
    const WaitKindCase& delay = kCancelableWaits[0];
    CancellationTokenSource inUpdate, inPump;
    Task<> a = MarkAfter(delay, inUpdate.Token());
    Task<> b = MarkAfter(delay, inPump.Token());
    auto canceller = [&]() -> Task<> {
        co_await NextFrame();
        // Runs inside the pump of frame 1, where NextFrame resumed, so `b` has to wait for the
        // pump of frame 2. The Update hook cancels `a` before the pump of frame 1, which gives
        // canceled@1.
        inPump.Cancel();
    };
    Task<> c = canceller();
    hook->next = [&] { inUpdate.Cancel(); };
    Step(2);
    EXPECT_EQ(trace, (async_test::Trace{"canceled@1", "canceled@2"}));
}

TEST_F(CancellationTest, WaitAlreadyDueCompletesDespiteALateCancel) {
    // The delay fell due at the start of frame 1; cancelling in that frame's Update is too late.
    CancellationTokenSource source;
    // 5 ms is shorter than one frame of 1/60 s, about 16.7 ms, so the first step already makes the
    // delay due.
    auto body = [&]() -> Task<> { co_await Delay(5, source.Token()); };
    Task<> t = body();
    hook->next = [&] { source.Cancel(); };
    Step();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(CancellationTest, CancellationIsCaughtOrPassedUpLikeAnException) {
    CancellationTokenSource source;
    auto inner = [&]() -> Task<int> {
        co_await Delay(1000, source.Token());
        co_return 1;
    };
    auto passesUp = [&]() -> Task<int> { co_return co_await inner(); };
    auto catches = [&]() -> Task<int> {
        bool canceled = false;
        try {
            co_return co_await inner();
        } catch (const OperationCanceledException&) {
            // C++ forbids co_await inside a catch handler, so the handler only sets a flag and the
            // next wait comes after it.
            canceled = true;
        }
        co_await NextFrame(); // a caught cancellation leaves the task free to wait again
        co_return canceled ? -1 : 0;
    };
    Task<int> up = passesUp();
    Task<int> caught = catches();
    source.Cancel();
    // The first step carries the cancellation up through both chains; the second lets `catches`
    // finish the NextFrame it awaited during that pump.
    Step(2);
    EXPECT_TRUE(up.IsCanceled());
    EXPECT_THROW(up.Result(), OperationCanceledException);
    ASSERT_TRUE(caught.IsCompletedSuccessfully());
    EXPECT_EQ(caught.Result(), -1);
}

} // namespace
