// Calls posted to the main thread, from it and from other threads.
#include "tests/platform/async/AsyncTestSupport.h"

#include <stdexcept>
#include <thread>

using platform::async::MainThread;
using platform::log::Level;

namespace {

// Checks that posted calls queue up until the scheduler's pump, then run there in posting order on
// the main thread, whichever thread posted them. The tests post through MainThread or the
// scheduler, step frames, and compare the order of the calls and the count still pending.
class MainThreadTest : public async_test::AsyncTest {};

TEST_F(MainThreadTest, PostedCallsRunInThePumpInOrder) {
    MainThread::Post([&] { MarkResumed("a"); });
    MainThread::Post([&] {
        MarkResumed("b");
        // Posted while the pump is running, so it is held back to frame 2 instead of extending the
        // current pump.
        MainThread::Post([&] { MarkResumed("posted while pumping"); });
    });
    hook->next = [&] { MainThread::Post([&] { MarkResumed("from update"); }); };
    EXPECT_TRUE(trace.empty());
    Step(2);
    EXPECT_EQ(trace, (async_test::Trace{"a@1", "b@1", "from update@1", "posted while pumping@2"}));
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

TEST_F(MainThreadTest, WorkerThreadsPostOntoTheMainThread) {
    EXPECT_TRUE(MainThread::IsMainThread());
    // Starts as true so that the check below fails unless the worker really stored false.
    bool workerIsMain = true;
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread worker([&] {
        workerIsMain = MainThread::IsMainThread();
        for (int i = 0; i < 3; ++i)
            Scheduler().Post([&order, &ranOn, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
    });
    // Joining first makes it sound to read `workerIsMain` and fixes the pending count at 3.
    // `order` needs no lock, since the posted calls touch it only in Step, on this thread.
    worker.join();
    EXPECT_FALSE(workerIsMain);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(Scheduler().PendingCount(), 3u);
    Step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(MainThreadTest, AThrowingCallIsLoggedAndTheRestStillRun) {
    bool after = false;
    MainThread::Post([] { throw std::runtime_error("bad call"); });
    MainThread::Post([&] { after = true; });
    Step();
    EXPECT_TRUE(after);
    EXPECT_TRUE(logs.Contains("bad call", Level::Exception));
}

TEST_F(MainThreadTest, EmptyCallIsRefusedWithAnError) {
    MainThread::Post(nullptr);
    EXPECT_TRUE(logs.Contains("empty", Level::Error));
    // The refused call was not queued, so the step that follows has nothing empty to invoke.
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
    Step();
}

} // namespace
