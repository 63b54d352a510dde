// Tasks: eager start, results and exceptions through nested awaits, detaching, and the log
// line for failures nobody looked at.
#include "tests/platform/async/AsyncTestSupport.h"

#include <memory>
#include <stdexcept>

using platform::async::Delay;
using platform::async::NextFrame;
using platform::async::Task;
using platform::log::Level;

namespace {

// Covers the life of a task: it starts at once, suspends, passes a result or exception to whoever
// awaits it, and may be dropped before it ends. Small coroutines that return a value or throw
// after a delay are stacked into deeper chains, and the tests step frames and then inspect the
// outermost task. The last test ties this to the log, where a failure appears only if nobody read
// or awaited it.
class TaskTest : public async_test::AsyncTest {
protected:
    Task<int> ValueAfter(int ms, int value) {
        co_await Delay(ms);
        co_return value;
    }
    Task<int> ThrowAfter(int ms, std::string message) {
        // With `ms` at 0 there is no suspension, and the caller receives a task that has already
        // failed. The body is still a coroutine, so the exception is stored in the task and not
        // thrown at the call.
        if (ms > 0) co_await Delay(ms);
        throw std::runtime_error(message);
    }
    Task<int> Sum() {
        int a = co_await ValueAfter(3, 20);
        Task<int> later = ValueAfter(40, 2);
        // The reference points into the result held by `later`, so adding 20 turns the stored 2
        // into 22 and the second await returns 22. The sum is then 20 + 22 = 42.
        int& b = co_await later; // awaiting a held task gives its stored result
        b += 20;
        co_return a + co_await later;
    }
    Task<> Rethrows(int ms) {
        Mark("before");
        co_await ThrowAfter(ms, "deep failure");
        Mark("not reached");
    }
    Task<std::string> Catches(int ms) {
        try {
            co_await Rethrows(ms);
        } catch (const std::runtime_error& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return "nothing";
    }
};

TEST_F(TaskTest, RunsAtOnceUpToItsFirstSuspension) {
    auto body = [this]() -> Task<> {
        Mark("sync");
        co_await NextFrame();
        MarkResumed("async");
    };
    Task<> t = body();
    EXPECT_EQ(trace, async_test::Trace{"sync@0"});
    EXPECT_FALSE(t.IsCompleted());
    Step();
    EXPECT_EQ(trace, (async_test::Trace{"sync@0", "async@1"}));
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(TaskTest, NestedAwaitsPassResultsUp) {
    Task<int> sum = Sum();
    Step(2);
    // The 3 ms wait ends in frame 1, and the 40 ms wait starts there, at about 16.7 ms. It falls
    // due near 56.7 ms, which is past frame 3 at 50 ms, so frame 4 completes the sum.
    EXPECT_FALSE(sum.IsCompleted());
    Step(2);
    ASSERT_TRUE(sum.IsCompletedSuccessfully());
    EXPECT_EQ(sum.Result(), 42);
    EXPECT_EQ(Scheduler().RunningTaskCount(), 0u);
}

TEST_F(TaskTest, AwaitingAnRvalueTaskMovesAMoveOnlyResultOut) {
    auto make = []() -> Task<std::unique_ptr<int>> {
        co_await NextFrame();
        co_return std::make_unique<int>(7);
    };
    auto take = [&]() -> Task<int> {
        // The awaited task is a temporary, so its result is moved out; a unique_ptr could not be
        // copied from a stored one.
        std::unique_ptr<int> p = co_await make();
        co_return *p;
    };
    Task<int> t = take();
    Step();
    EXPECT_EQ(t.Result(), 7);
}

TEST_F(TaskTest, ExceptionsTravelUpNestedAwaits) {
    // Thrown after a wait, and thrown before the first one (the inner task is then already
    // faulted when awaited).
    for (int ms : {10, 0}) {
        trace.clear();
        Task<std::string> outer = Catches(ms);
        Step(2);
        ASSERT_TRUE(outer.IsCompletedSuccessfully()) << ms;
        EXPECT_EQ(outer.Result(), "caught deep failure");
        // Two steps have passed since the task started, so the mark carries the current frame
        // minus 2: before@0 in the first round, before@2 in the second. A single mark also proves
        // that the line after the failed await did not run.
        EXPECT_EQ(trace, async_test::Trace{"before@" + std::to_string(Frame() - 2)});
    }
    Task<> uncaught = Rethrows(10);
    Step(2);
    ASSERT_TRUE(uncaught.IsFaulted());
    EXPECT_FALSE(uncaught.IsCanceled());
    EXPECT_THROW(uncaught.Result(), std::runtime_error);
    // Each failure above was caught by an awaiter or read through Result, so none is left to log.
    EXPECT_EQ(logs.Count(Level::Exception), 0);
}

TEST_F(TaskTest, ResultAndAwaitRefuseWhatIsNotThere) {
    Task<int> running = ValueAfter(100, 1);
    EXPECT_THROW(running.Result(), std::logic_error);
    Task<int> empty;
    EXPECT_FALSE(empty.Valid());
    EXPECT_THROW(empty.Result(), std::logic_error);
    // A task has one awaiter at a time; a second is told so instead of being lost.
    auto await = [](Task<int>& t) -> Task<int> { co_return co_await t; };
    Task<int> first = await(running);
    // `first` ran up to its await at once and is already registered as the awaiter, so this one
    // faults immediately. The refusal must not disturb `first`, which still gets its value below.
    Task<int> second = await(running);
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.Result(), std::logic_error);
    Task<int> fromEmpty = await(empty);
    EXPECT_THROW(fromEmpty.Result(), std::logic_error);
    StepSeconds(0.2);
    EXPECT_EQ(first.Result(), 1);
}

TEST_F(TaskTest, DroppedTaskRunsOnAndFreesItself) {
    int done = 0;
    // The frames reach `done` through this closure, so it has to stay in scope until both tasks
    // have finished.
    auto body = [&](int frames) -> Task<> {
        for (int i = 0; i < frames; ++i)
            co_await NextFrame();
        ++done;
    };
    { Task<> dropped = body(2); }
    body(3).Forget();
    EXPECT_EQ(Scheduler().RunningTaskCount(), 2u);
    // The two-frame task ends here, and the three-frame one needs the extra step below.
    Step(2);
    EXPECT_EQ(done, 1);
    Step();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Scheduler().RunningTaskCount(), 0u);
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

TEST_F(TaskTest, DroppingATaskSomeoneAwaitsLeavesThatAwaiterWaiting) {
    // The awaiter only borrowed the task; with it gone there is no result to resume with.
    auto held = std::make_unique<Task<int>>(ValueAfter(10, 5));
    auto awaiter = [&]() -> Task<int> { co_return co_await *held; };
    Task<int> waiting = awaiter();
    // The awaiter is already suspended on the task at this point; the reset destroys only the
    // handle, and the 10 ms coroutine still runs to its end in frame 1.
    held.reset();
    Step(3);
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_EQ(Scheduler().RunningTaskCount(), 1u); // the awaiter; the dropped task finished
}

TEST_F(TaskTest, AFailureNobodyObservesIsLoggedOnce) {
    struct Case {
        const char* name;
        std::function<void()> run;
        int logged;
    };
    // Observed failures carry the text "seen" and unobserved ones "lost", so the log check can
    // tell that the right message was written.
    const Case cases[] = {
        {"dropped while running", [&] { ThrowAfter(10, "lost A").Forget(); }, 1},
        {"dropped after failing", [&] { ThrowAfter(0, "lost B").Forget(); }, 1},
        {"held, destroyed unread", [&] { Task<int> t = ThrowAfter(0, "lost C"); }, 1},
        {"result read",
         [&] {
             Task<int> t = ThrowAfter(0, "seen");
             EXPECT_THROW(t.Result(), std::runtime_error);
         },
         0},
        {"exception read",
         [&] {
             Task<int> t = ThrowAfter(0, "seen");
             EXPECT_TRUE(t.Exception());
         },
         0},
        {"awaited", [&] { Catches(10).Forget(); }, 0},
    };
    for (const Case& c : cases) {
        logs.Clear();
        c.run();
        // Gives the 10 ms cases time to fail, which they do in the first of the two frames. It
        // also shows that failures already logged are not logged again later.
        Step(2);
        EXPECT_EQ(logs.Count(Level::Exception), c.logged) << c.name;
        if (c.logged) {
            EXPECT_TRUE(logs.Contains("lost", Level::Exception)) << c.name;
        }
    }
}

} // namespace
