/*
 * Runs one task at a time: AddToQueue sorts the waiting tasks and, when idle, schedules Next,
 * which the running task's OnComplete then calls again for the following one. The pending start
 * holds a weak pointer, so destroying the manager during the delay cancels it.
 */
#include "framework/ui/ScreenQueueManager.h"

#include "platform/async/Task.h"
#include "platform/async/Waits.h"

#include <algorithm>
#include <utility>

namespace Corvane::UIFramework {

namespace {

platform::async::Task<> StartLater(std::weak_ptr<ScreenQueueManager*> manager,
                                   void (*start)(ScreenQueueManager&)) {
    co_await platform::async::Delay(ScreenQueueManager::ExecutionDelay);
    if (auto alive = manager.lock()) start(**alive);
}

} // namespace

ScreenQueueManager::~ScreenQueueManager() {
    // The running task is shared and may outlive the manager, whose address its handler captured.
    if (_current) _current->OnComplete().Remove(_currentToken);
}

void ScreenQueueManager::AddToQueue(std::shared_ptr<IQueueableTask> task) {
    if (!task) return;
    queue.push_back(std::move(task));
    std::stable_sort(queue.begin(), queue.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
    // Tasks added during the delay only join the queue: adding priority 5 and then 1 leaves one
    // start pending, and 1 runs first.
    if (!_inProgress && queue.size() == 1) StartAfterDelay();
}

void ScreenQueueManager::StartAfterDelay() {
    // Detached: it frees itself once resumed, or with the engine.
    StartLater(_alive, [](ScreenQueueManager& self) { self.Next(nullptr); }).Forget();
}

void ScreenQueueManager::Next(IQueueableTask* completed) {
    if (completed && completed == _current.get()) {
        completed->OnComplete().Remove(_currentToken);
        _finished = std::move(_current);
    }
    if (queue.empty()) {
        _inProgress = false;
        return;
    }
    _inProgress = true;
    _current = std::move(queue.front());
    queue.erase(queue.begin());
    // Hooked before Execute, because a task may complete inside it and re-enter Next.
    _currentToken = _current->OnComplete().Add([this](IQueueableTask& done) { Next(&done); });
    _current->Execute();
}

} // namespace Corvane::UIFramework
