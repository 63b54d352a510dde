// Frames cost no heap allocation: none when nothing waits, and none in steady state once the
// scheduler's lists have grown to fit. This program counts every operator new to check it.
#include "tests/platform/async/AsyncTestSupport.h"
#include "tests/support/AllocationCounter.h"

using platform::async::Delay;
using platform::async::NextFrame;
using platform::async::Task;
using platform::async::WaitUntil;
using platform::async::Yield;

namespace {

class AllocationTest : public async_test::AsyncTest {
protected:
    long AllocationsOver(int frames) {
        long before = testing_support::AllocationCount();
        Step(frames);
        return testing_support::AllocationCount() - before;
    }
};

TEST_F(AllocationTest, IdleFramesAllocateNothing) {
    Scheduler();
    Step(2);
    EXPECT_EQ(AllocationsOver(100), 0);
}

TEST_F(AllocationTest, SteadyWaitingReusesTheSchedulerLists) {
    int frames = 0, delays = 0, yields = 0, posts = 0;
    bool even = false;
    auto perFrame = [&]() -> Task<> {
        for (;;) {
            co_await NextFrame();
            ++frames;
            even = !even;
        }
    };
    auto delayed = [&]() -> Task<> {
        for (;;) {
            co_await Delay(20);
            ++delays;
            co_await WaitUntil([&even] { return even; });
        }
    };
    auto yielding = [&]() -> Task<> {
        for (;;) {
            co_await Yield();
            ++yields;
        }
    };
    std::function<void()> repost = [&] {
        ++posts;
        Scheduler().Post([&] { repost(); });
    };
    Task<> a = perFrame(), b = delayed(), c = yielding();
    Scheduler().Post(repost);
    Step(10);
    EXPECT_EQ(AllocationsOver(100), 0);
    EXPECT_EQ(frames, 110);
    EXPECT_EQ(yields, 110);
    EXPECT_EQ(posts, 110);
    EXPECT_GT(delays, 30);
}

} // namespace
