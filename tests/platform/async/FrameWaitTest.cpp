// Frame-based waits (NextFrame, Yield, WaitUntil) and the order of one pump.
#include "tests/platform/async/AsyncTestSupport.h"

#include <stdexcept>

using platform::async::Delay;
using platform::async::NextFrame;
using platform::async::Task;
using platform::async::WaitUntil;
using platform::async::Yield;

namespace {

class FrameWaitTest : public async_test::AsyncTest {};

TEST_F(FrameWaitTest, NextFrameResumesInTheFollowingFrameWhereverAwaited) {
    auto body = [this]() -> Task<> {
        Mark("start");
        co_await NextFrame(); // awaited between frames
        MarkResumed("a");
        co_await NextFrame(); // awaited inside the pump
        MarkResumed("b");
    };
    Task<> fromOutside = body();
    Task<> fromUpdate;
    hook->next = [&] { fromUpdate = MarkAfterWait([] { return NextFrame(); }, "update"); };
    Step(3);
    // Both became due as frame 2 began; the one from Update was waiting first.
    EXPECT_EQ(trace, (async_test::Trace{"start@0", "a@1", "update@2", "b@2"}));
    EXPECT_TRUE(fromOutside.IsCompletedSuccessfully());
}

TEST_F(FrameWaitTest, YieldResumesInTheNextPumpEvenTheSameFrame) {
    auto body = [this]() -> Task<> {
        co_await Yield(); // awaited in Update: this frame's pump is still to come
        MarkResumed("a");
        co_await Yield(); // awaited inside the pump: next frame
        MarkResumed("b");
    };
    Task<> t;
    Step();
    hook->next = [&] { t = body(); };
    Step(2);
    EXPECT_EQ(trace, (async_test::Trace{"a@2", "b@3"}));
}

TEST_F(FrameWaitTest, WaitUntilChecksAtOnceThenOncePerFrameInThePump) {
    int checks = 0;
    bool open = false;
    auto body = [&]() -> Task<> {
        co_await WaitUntil([&] {
            ++checks;
            EXPECT_TRUE(InPump() || Frame() == 0);
            return open;
        });
        MarkResumed("open");
    };
    Task<> t = body();
    EXPECT_EQ(checks, 1);
    Step(5);
    EXPECT_EQ(checks, 6);
    hook->next = [&] { open = true; }; // set in Update: seen by the same frame's pump
    Step();
    EXPECT_EQ(trace, async_test::Trace{"open@6"});
    Step(3);
    EXPECT_EQ(checks, 7);
}

TEST_F(FrameWaitTest, WaitUntilAlreadyTrueDoesNotSuspend) {
    auto body = [this]() -> Task<> {
        co_await WaitUntil([] { return true; });
        Mark("went on");
    };
    Task<> t = body();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(trace, async_test::Trace{"went on@0"});
}

TEST_F(FrameWaitTest, ThrowingOrMissingConditionFaultsTheWaitingTask) {
    int calls = 0;
    auto throwsOnSecondCheck = [&] {
        if (++calls == 2) throw std::runtime_error("sensor gone");
        return false;
    };
    auto wait = [](std::function<bool()> condition) -> Task<> { co_await WaitUntil(std::move(condition)); };
    Task<> throwing = wait(throwsOnSecondCheck);
    Task<> missing = wait(nullptr);
    EXPECT_FALSE(throwing.IsCompleted());
    Step();
    ASSERT_TRUE(throwing.IsFaulted());
    EXPECT_THROW(
        {
            try {
                throwing.Result();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "sensor gone");
                throw;
            }
        },
        std::runtime_error);
    ASSERT_TRUE(missing.IsFaulted());
    EXPECT_THROW(missing.Result(), std::invalid_argument);
}

TEST_F(FrameWaitTest, OnePumpRunsContinuationsInTheOrderTheyBecameDue) {
    bool flag = false;
    std::vector<Task<>> tasks;
    tasks.push_back(MarkAfterWait([&flag] { return WaitUntil([&flag] { return flag; }); }, "condition"));
    tasks.push_back(MarkAfterWait([] { return NextFrame(); }, "next-frame"));
    tasks.push_back(MarkAfterWait([] { return Delay(5); }, "timer"));
    // Timers fell due before the frame began, next-frame waits as it began; then what Update
    // queues, in call order; conditions are seen last, when the pump checks them.
    hook->next = [&] {
        Scheduler().Post([&] { Mark("post"); });
        tasks.push_back(MarkAfterWait([] { return Yield(); }, "yield"));
        flag = true;
    };
    Step();
    EXPECT_EQ(trace, (async_test::Trace{"timer@1", "next-frame@1", "post@1", "yield@1", "condition@1"}));
}

TEST_F(FrameWaitTest, WorkQueuedDuringThePumpWaitsForTheNextFrame) {
    // A task that yields forever, and a call that reposts itself, each run once per frame.
    int yields = 0, posts = 0;
    auto spin = [&]() -> Task<> {
        for (;;) {
            co_await Yield();
            ++yields;
        }
    };
    Task<> spinner = spin();
    std::function<void()> repost = [&] {
        ++posts;
        Scheduler().Post(repost);
    };
    Scheduler().Post(repost);
    Step(10);
    EXPECT_EQ(yields, 10);
    EXPECT_EQ(posts, 10);
}

} // namespace
