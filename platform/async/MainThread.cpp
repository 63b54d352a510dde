/*
 * Hands calls and thread checks to the engine's scheduler; without an engine, the thread check
 * answers false.
 */
#include "platform/async/MainThread.h"

#include "platform/async/Scheduler.h"

namespace platform::async {

void MainThread::Post(std::function<void()> call) {
    Scheduler::Current().Post(std::move(call));
}

bool MainThread::IsMainThread() {
    Engine* engine = Engine::TryGet();
    return engine && engine->Service<Scheduler>().IsMainThread();
}

} // namespace platform::async
