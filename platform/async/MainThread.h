#pragma once
// Reaching the main thread (the one that made the engine's async scheduler) from anywhere.
// Worker threads may post once the scheduler exists; the first task, wait or post on the main
// thread makes it.
#include <functional>

namespace platform::async {

class MainThread {
public:
    MainThread() = delete;

    // Runs `call` on the main thread in the scheduler's next pump.
    static void Post(std::function<void()> call);
    static bool IsMainThread();
};

} // namespace platform::async
