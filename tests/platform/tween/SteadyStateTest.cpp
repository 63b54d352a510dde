// Playing tweens allocates nothing once the pool has grown. This program replaces the global
// operator new to count allocations (for every test in it; they only forward to malloc).
#include "tests/platform/tween/TweenTestSupport.h"

#include "platform/tween/Animator.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <new>

namespace {
std::atomic<long> g_Allocations{0};
}

// Every form is replaced, so that each allocation and its release go through one allocator.
namespace {
void* Allocate(std::size_t size, std::size_t align = 0) noexcept {
    ++g_Allocations;
    size = size ? size : 1;
    return align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                             : std::malloc(size);
}
void* AllocateOrThrow(std::size_t size, std::size_t align = 0) {
    if (void* p = Allocate(size, align)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, static_cast<std::size_t>(a));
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using platform::tween::LoopType;
using tween_test::Box;

class SteadyStateTest : public tween_test::TweenTest {};

TEST_F(SteadyStateTest, PlayingTweensSequencesAndAnimatorsAllocatesNothing) {
    std::deque<Box> boxes(64);
    int ticks = 0;
    for (Box& box : boxes)
        FloatTo(box, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&ticks] { ++ticks; });
    platform::Object* mover = Create("Mover");
    Tweens().Move(*mover, {0, 5, 0}, 1).SetLoops(-1, LoopType::Incremental);
    Box a, b;
    Tweens()
        .CreateSequence()
        .Append(FloatTo(a, 1, 0.3f))
        .AppendCallback([&ticks] { ++ticks; })
        .Join(FloatTo(b, 1, 0.2f))
        .SetLoops(-1, LoopType::Restart);
    auto* animator = Create("Anim")->AddComponent<platform::tween::Animator>();
    animator->AddState("Run", 0.4f, true);
    animator->AddEvent("Run", 0.5f, [&ticks] { ++ticks; });
    Step(10); // warm: pool, lists and start values in place

    long before = g_Allocations.load();
    Step(120);
    EXPECT_EQ(g_Allocations.load() - before, 0);
    EXPECT_GT(ticks, 64 * 120);
}

} // namespace
