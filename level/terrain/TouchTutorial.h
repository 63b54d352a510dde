#pragma once
// The touch tutorial as the finger digger and the tutorial hand see it: while one is bound and
// teaching, each touch asks it whether and where to dig, and a lift is its to handle. The
// tutorial of the original game binds itself when its level is built.
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace Delvo {

class ITouchTutorial {
public:
    virtual ~ITouchTutorial() = default;
    // Whether a step is being taught; a tutorial not started yet leaves digging as it is.
    virtual bool Teaching() const = 0;
    // True: dig at `newPos`. False: dig nothing for this touch.
    virtual bool HandleTouch(const platform::Vec3& touchPos, platform::input::TouchPhase phase,
                             platform::Vec3& newPos) = 0;
    virtual void RestartTutorialStep() = 0;
    // The last finger lifted.
    virtual void TouchEnded() = 0;
    // The tutorial hand started: teach the current step.
    virtual void StartTutorial() = 0;

    static ITouchTutorial* Instance() { return s_instance; }
    static void SetInstance(ITouchTutorial* tutorial) { s_instance = tutorial; }

private:
    static inline ITouchTutorial* s_instance = nullptr; // not owned: the tutorial unbinds itself
};

} // namespace Delvo
