#pragma once
// A piece of track that slides sideways by _length on the game clock (there and back every
// 2 x _seconds) until an own unit enters its trigger, then stays put until the next Init.
#include "framework/util/Event.h"
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class Trigger2DListener;
namespace platform::physics {
class Collider2D;
}

class Mover final : public platform::Component, public IInitializable {
public:
    bool _froozeOnGuyEnterTrigger = true;
    // The band whose entries stop the mover; the one on this object when not set.
    platform::Handle<Trigger2DListener> _trigger;
    float _length = 1.0f;
    float _seconds = 1.0f;
    bool _reverseInitialDirection = false;

    bool Moving() const { return _moving; }

    void Init() override;
    void OnTrigger(platform::physics::Collider2D& collider);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    platform::Vec2 _startingPos{};
    float _startValue = 0;
    float _endValue = 0;
    bool _moving = false;
    platform::Handle<Trigger2DListener> _subscribedTo;
    Qor::Event<platform::physics::Collider2D&>::Token _token = 0;
};
