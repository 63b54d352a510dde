#pragma once
// A scenery figure that rests for a random delay, then hops twice, over and over.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class SpawnJump final : public platform::Component {
public:
    float height = 0.5f;
    // Seconds of half a hop.
    float duration = 0.25f;
    float minDelay = 0.5f;
    float maxDelay = 1.5f;
    platform::Handle<platform::Object> boxy;
    platform::Handle<platform::Object> cute;

    float Delay() const { return _delay; }
    float CycleSeconds() const { return _delay + 4 * duration; }
    platform::Object* Target() const { return _target.Get(); }

    void Awake() override;
    void Update() override;

private:
    platform::Handle<platform::Object> _target;
    float _delay = 0;
};
