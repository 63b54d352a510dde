// Delays in real and in scaled time: when they resume, in which order, and bad arguments.
#include "tests/platform/async/AsyncTestSupport.h"

#include <cmath>
#include <limits>

using platform::async::Delay;
using platform::async::DelayScaled;
using platform::async::Task;

namespace {

class DelayTest : public async_test::AsyncTest {
protected:
    Task<> MarkAfter(int ms, std::string label) {
        co_await Delay(ms);
        MarkResumed(label);
    }
    Task<> MarkAfterScaled(double seconds, std::string label) {
        co_await DelayScaled(seconds);
        MarkResumed(label);
    }
};

TEST_F(DelayTest, RealDelayResumesInTheFirstFrameAtOrPastItsTime) {
    // Frames are 1/60 s apart; clock sums that land a hair short of the due time still count.
    struct Case {
        int ms;
        int64_t frame;
    };
    const Case cases[] = {{1, 1}, {3, 1}, {16, 1}, {17, 2}, {50, 3}, {100, 6}, {1000, 60}};
    std::vector<Task<>> tasks;
    for (const Case& c : cases)
        tasks.push_back(MarkAfter(c.ms, std::to_string(c.ms)));
    Step(61);
    async_test::Trace expected;
    for (const Case& c : cases)
        expected.push_back(std::to_string(c.ms) + "@" + std::to_string(c.frame));
    std::ranges::sort(trace);
    std::ranges::sort(expected);
    EXPECT_EQ(trace, expected);
    for (const Task<>& t : tasks)
        EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST_F(DelayTest, ZeroDelayGoesOnWithoutSuspending) {
    Task<> t = MarkAfter(0, "zero");
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(trace, async_test::Trace{"zero@0"});
}

TEST_F(DelayTest, ShortDelayResumesNextFrameWhereverItWasAwaited) {
    auto chain = [this]() -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await Delay(3); // the second and third are awaited inside the pump
            MarkResumed("chain" + std::to_string(i));
        }
    };
    Task<> chained = chain();
    Task<> fromUpdate;
    hook->next = [&] { fromUpdate = MarkAfter(3, "update"); }; // awaited in Update of frame 1
    Step(4);
    // Both frame-2 timers fall due at the same time: the one from Update started first.
    EXPECT_EQ(trace, (async_test::Trace{"chain0@1", "update@2", "chain1@2", "chain2@3"}));
}

TEST_F(DelayTest, DueDelaysResumeInTheOrderTheyFellDue) {
    // Same due time: start order. Real and scaled timers falling due in one frame interleave
    // by when within the frame each came due, not by kind or start order.
    std::vector<Task<>> tasks;
    tasks.push_back(MarkAfter(50, "a50"));
    tasks.push_back(MarkAfter(20, "b20"));
    tasks.push_back(MarkAfter(35, "c35"));
    tasks.push_back(MarkAfter(20, "d20"));
    tasks.push_back(MarkAfterScaled(0.030, "e30s"));
    tasks.push_back(MarkAfterScaled(0.018, "f18s"));
    Step(3);
    EXPECT_EQ(trace, (async_test::Trace{"f18s@2", "b20@2", "d20@2", "e30s@2", "c35@3", "a50@3"}));
}

TEST_F(DelayTest, ScaledDelayFollowsTheTimeScale) {
    struct Case {
        float scale;
        int64_t frame; // 0.1 s of game time
    };
    for (const Case& c : {Case{1.0f, 6}, Case{2.0f, 3}, Case{0.5f, 12}}) {
        trace.clear();
        Engine().GetTime().SetTimeScale(c.scale);
        const int64_t start = Frame();
        Task<> t = MarkAfterScaled(0.1, "scaled");
        Step(13);
        EXPECT_EQ(trace, async_test::Trace{"scaled@" + std::to_string(start + c.frame)})
            << "scale " << c.scale;
    }
}

TEST_F(DelayTest, ScaledDelayStandsStillAtTimeScaleZeroWhileRealDelayGoesOn) {
    Engine().GetTime().SetTimeScale(0);
    Task<> scaled = MarkAfterScaled(0.1, "scaled");
    Task<> real = MarkAfter(100, "real");
    Step(60);
    EXPECT_EQ(trace, async_test::Trace{"real@6"});
    Engine().GetTime().SetTimeScale(1);
    Step(6);
    EXPECT_EQ(trace, (async_test::Trace{"real@6", "scaled@66"}));
}

TEST_F(DelayTest, BadDurationFaultsTheTaskNamingTheWait) {
    auto real = [](int ms) -> Task<> { co_await Delay(ms); };
    auto scaled = [](double s) -> Task<> { co_await DelayScaled(s); };
    struct Case {
        Task<> task;
        const char* name;
    };
    Case cases[] = {{real(-1), "Delay:"},
                    {scaled(-0.5), "DelayScaled:"},
                    {scaled(std::nan("")), "DelayScaled:"},
                    {scaled(std::numeric_limits<double>::infinity()), "DelayScaled:"}};
    for (Case& c : cases) {
        ASSERT_TRUE(c.task.IsFaulted()) << c.name;
        try {
            c.task.Result();
            ADD_FAILURE() << c.name << " did not throw";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

} // namespace
