#pragma once
// The idle time-out window: the idle timer shows it when the player has left the level alone and
// hides it when the count restarts. Its continue button, a tap anywhere on it, Back, Enter or Space
// resume play through the in-level screen's continue, which restarts the idle count.
#include "level/hud/ViewScript.h"

namespace Original::Widgets {

class TimeOutWindow final : public Level::Hud::ViewScript {
public:
    static TimeOutWindow* instance() { return s_instance.Get(); }

    platform::Handle<platform::Object> continueButton;

    void ContinueButtonTapped();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline platform::Handle<TimeOutWindow> s_instance;
};

} // namespace Original::Widgets
