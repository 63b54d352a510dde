// Frames cost no heap allocation: none when nothing waits, and none in steady state once the
// scheduler's lists have grown to fit. This program counts every operator new to check it.
#include "tests/platform/async/AsyncTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};

void* Allocate(std::size_t size) {
    if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
} // namespace

// The sanitizers pair each allocation with its release, so every plain form is replaced.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

using platform::async::Delay;
using platform::async::NextFrame;
using platform::async::Task;
using platform::async::WaitUntil;
using platform::async::Yield;

namespace {

class AllocationTest : public async_test::AsyncTest {
protected:
    long AllocationsOver(int frames) {
        g_Allocations = 0;
        g_Counting = true;
        Step(frames);
        g_Counting = false;
        return g_Allocations.load();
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
