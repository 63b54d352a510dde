/*
 * Creates the persistent runner, defines the static tick events shared by every UpdateClock, and
 * turns delayed callbacks into routines started on an owner component.
 */
#include "framework/util/RoutineRunner.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace Qor {

RoutineRunner& RoutineRunner::Create(platform::Engine& engine) {
    platform::Object* object = engine.CreateObject(kObjectName);
    engine.Scenes().DontDestroyOnLoad(*object);
    return *object->AddComponent<RoutineRunner>();
}

} // namespace Qor

Qor::Event<> UpdateClock::OnUpdate;
Qor::Event<> UpdateClock::OnFixedUpdate;
Qor::Event<> UpdateClock::OnLateUpdate;

namespace {

// The callback is taken by value so that the coroutine frame owns it across the waits; a reference
// could dangle once the caller returns.
platform::Routine FramesRoutine(int count, std::function<void()> callback) {
    // A count of zero or less skips the waiting and goes straight to the callback.
    while (count-- > 0)
        co_await platform::WaitForEndOfFrame{};
    callback();
}

platform::Routine TimeRoutine(float seconds, std::function<void()> callback) {
    co_await platform::WaitForSeconds{seconds};
    callback();
}

} // namespace

void RoutineUtils::WaitForFrames(int frameCount, std::function<void()> callback, platform::Component& owner) {
    owner.StartRoutine(FramesRoutine(frameCount, std::move(callback)));
}

void RoutineUtils::WaitForTime(float seconds, std::function<void()> callback, platform::Component& owner) {
    owner.StartRoutine(TimeRoutine(seconds, std::move(callback)));
}
