// The global allocation operators, counting. Linked as an object library into the test
// programs that measure allocations, and only those.
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free, which the optimizer's check cannot follow.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Initialized at compile time, so allocations made by static constructors before main are counted
// too. Relaxed order is enough because the number guards no other data.
std::atomic<long> g_Allocations{0};

// Counts the attempt, so a failed allocation is included; failure is reported as null.
void* Allocate(std::size_t size, std::size_t align = 0) noexcept {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // operator new must return a non-null pointer even for zero bytes, which malloc(0) does not
    // promise.
    if (size == 0) size = 1;
    // aligned_alloc is given a size rounded up to a multiple of the alignment: 100 bytes at 64
    // become 163 / 64 * 64 = 128. The default of 0 falls through to malloc.
    if (align > alignof(std::max_align_t))
        return std::aligned_alloc(align, (size + align - 1) / align * align);
    return std::malloc(size);
}

void* AllocateOrThrow(std::size_t size, std::size_t align = 0) {
    if (void* p = Allocate(size, align)) return p;
    throw std::bad_alloc();
}
} // namespace

long testing_support::AllocationCount() {
    return g_Allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n);
}
// The nothrow forms skip AllocateOrThrow, so the caller sees null on failure.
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
// Frees are not counted, so the total never drops when memory is released.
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
// free also releases aligned_alloc memory, so the size and alignment arguments can be ignored here
// and below.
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
