#pragma once
// A queued task that opens screen type T through the frame and completes when a screen of
// exactly type T closes (also when the frame refused the open because T was already showing).
// When no layer holds T the open does nothing and the task waits for a close that never comes.
#include "framework/ui/IQueueableTask.h"
#include "framework/ui/ScreenTypes.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreenBase.h"
#include "platform/core/Handle.h"

#include <memory>
#include <utility>

namespace Corvane::UIFramework {

template <class T> class ScreenTask final : public IQueueableTask {
public:
    ScreenTask(int priority, std::shared_ptr<IScreenProperties> properties, UIFrame& frame)
        : _uiFrame(&frame), _properties(std::move(properties)), _priority(priority) {}
    ~ScreenTask() override { Unhook(); }
    ScreenTask(const ScreenTask&) = delete;
    ScreenTask& operator=(const ScreenTask&) = delete;

    int Priority() const override { return _priority; }
    Qor::Event<IQueueableTask&>& OnComplete() override { return _onComplete; }

    void Execute() override {
        UIFrame* frame = _uiFrame.Get();
        if (!frame) return;
        Unhook();
        _closedToken = frame->AddEventForAllScreens(OnScreenEvent::Closed,
                                                    [this](UIScreenBase& screen) { OnScreenClosed(screen); });
        _hooked = true;
        frame->template Open<T>(_properties);
    }

private:
    void OnScreenClosed(UIScreenBase& screen) {
        if (screen.GetScreenType() != ScreenTypeOf<T>()) return;
        Unhook();
        _onComplete.Raise(*this);
    }
    void Unhook() {
        if (!_hooked) return;
        _hooked = false;
        if (UIFrame* frame = _uiFrame.Get())
            frame->RemoveEventForAllScreens(OnScreenEvent::Closed, _closedToken);
    }

    platform::Handle<UIFrame> _uiFrame;
    std::shared_ptr<IScreenProperties> _properties;
    Qor::Event<IQueueableTask&> _onComplete;
    int _priority;
    UIFrame::EventToken _closedToken = 0;
    bool _hooked = false;
};

} // namespace Corvane::UIFramework
