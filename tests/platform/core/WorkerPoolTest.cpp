#include "platform/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Every task runs once per run, and the caller sees all the tasks' writes when Run returns.
TEST(WorkerPoolTest, EachTaskRunsOnceAndIsDoneWhenRunReturns) {
    for (int workers : {0, 1, 3}) {
        WorkerPool pool(workers);
        for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{500}}) {
            for (int run = 0; run < 20; ++run) {
                std::vector<int> seen(count, 0); // plain ints: Run's end must order the writes
                std::atomic<int> calls{0};
                auto task = [&](size_t i) {
                    seen[i] += 1;
                    calls.fetch_add(1, std::memory_order_relaxed);
                };
                pool.Run(count, task);
                ASSERT_EQ(calls.load(), static_cast<int>(count))
                    << workers << " workers, " << count << " tasks";
                for (size_t i = 0; i < count; ++i)
                    ASSERT_EQ(seen[i], 1)
                        << "task " << i << " of " << count << " with " << workers << " workers";
            }
        }
    }
}

TEST(WorkerPoolTest, TasksShareTheWorkAndNoWorkersMeansTheCallerAlone) {
    WorkerPool alone(0);
    const auto caller = std::this_thread::get_id();
    bool elsewhere = false;
    auto check = [&](size_t) { elsewhere = elsewhere || std::this_thread::get_id() != caller; };
    alone.Run(100, check);
    EXPECT_FALSE(elsewhere);

    // With workers, tasks that wait for each other can only finish if they run at once.
    WorkerPool pool(3);
    std::atomic<int> arrived{0};
    auto meet = [&](size_t) {
        arrived.fetch_add(1);
        while (arrived.load() < 2)
            std::this_thread::yield();
    };
    pool.Run(2, meet);
    EXPECT_EQ(arrived.load(), 2);
}

} // namespace
} // namespace platform
