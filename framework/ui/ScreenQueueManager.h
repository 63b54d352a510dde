#pragma once
// Runs queued tasks one after another in ascending priority (the order among equal priorities
// is not defined), each once the previous one reports completion. The first task of an idle
// queue starts ExecutionDelay ms later on the main thread, so that tasks added in the same frame
// are sorted before any runs. A task that never completes holds the queue.
#include "framework/ui/IQueueableTask.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Corvane::UIFramework {

class ScreenQueueManager {
public:
    static constexpr int ExecutionDelay = 3; // milliseconds

    ScreenQueueManager() = default;
    ~ScreenQueueManager();
    ScreenQueueManager(const ScreenQueueManager&) = delete;
    ScreenQueueManager& operator=(const ScreenQueueManager&) = delete;

    void AddToQueue(std::shared_ptr<IQueueableTask> task);

    bool InProgress() const { return _inProgress; }
    size_t PendingCount() const { return queue.size(); }
    // The task that runs now (null when none does).
    IQueueableTask* Current() const { return _current.get(); }

private:
    void StartAfterDelay();
    void Next(IQueueableTask* completed);

    std::vector<std::shared_ptr<IQueueableTask>> queue;
    bool _inProgress = false;
    std::shared_ptr<IQueueableTask> _current;
    // The task that just completed, kept until the next one so that it outlives its own raise.
    std::shared_ptr<IQueueableTask> _finished;
    Qor::Event<IQueueableTask&>::Token _currentToken = 0;
    // Lets the pending start find out that this manager is gone.
    std::shared_ptr<ScreenQueueManager*> _alive = std::make_shared<ScreenQueueManager*>(this);
};

} // namespace Corvane::UIFramework
