#pragma once
// A unit of work the screen queue runs one at a time: smaller priorities first. A task raises
// OnComplete with itself once it is done; until then the queue waits.
#include "framework/util/Event.h"

namespace Corvane::UIFramework {

class IQueueableTask {
public:
    virtual ~IQueueableTask() = default;
    virtual int Priority() const = 0;
    virtual void Execute() = 0;
    virtual Qor::Event<IQueueableTask&>& OnComplete() = 0;
};

} // namespace Corvane::UIFramework
