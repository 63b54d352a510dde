#pragma once
// The offline promotion popup as the run loop and the level-completed screen call it in place of
// an interstitial that cannot be shown: the original game's popup implements it. `lastTime` is
// the game time of the last ad moment, the base of its cooldown.
#include "level/hud/ViewScript.h"

#include <functional>

namespace Level::Hud {

class AOfflinePopup : public ViewScript {
public:
    float lastTime = 0;
    // Shows the popup when its rules allow and runs `done` when it closes; otherwise runs
    // `done` at once (nothing when empty).
    virtual void ShowOffline(std::function<void()> done) = 0;
};

} // namespace Level::Hud
