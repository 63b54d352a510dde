#pragma once
// The one persistent component through which plain objects get frame ticks and host routines
// that live as long as the application.
#include "framework/util/Event.h"
#include "platform/core/Component.h"

namespace Qor {

class RoutineRunner : public platform::Component {
public:
    static constexpr const char* kObjectName = "RUNTIME-RoutineRunner";
    // Makes the runner on its own object, kept across scene loads.
    static RoutineRunner& Create(platform::Engine& engine);

    void Update() override { OnUpdate.Raise(); }
    void LateUpdate() override { OnLateUpdate.Raise(); }

    Event<> OnUpdate;
    Event<> OnLateUpdate;
};

} // namespace Qor

// Raises three static tick events from whichever object carries it.
class UpdateClock : public platform::Component {
public:
    void Update() override { OnUpdate.Raise(); }
    void FixedUpdate() override { OnFixedUpdate.Raise(); }
    void LateUpdate() override { OnLateUpdate.Raise(); }

    static Qor::Event<> OnUpdate;
    static Qor::Event<> OnFixedUpdate;
    static Qor::Event<> OnLateUpdate;
};

// Callbacks after frames or seconds, on a routine of the owner (it ends with the owner).
class RoutineUtils {
public:
    static void WaitForFrames(int frameCount, std::function<void()> callback, platform::Component& owner);
    static void WaitForTime(float seconds, std::function<void()> callback, platform::Component& owner);
};
