#pragma once
// Timed gates: each GateTimer counts down from the moment anything crosses it; the GateManager
// of a row of them switches off every gate behind the furthest one crossed, so only the
// newest countdown can time out.
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Contacts.h"

#include <vector>

class GateTimer final : public platform::Component, public platform::physics::IContactListener {
public:
    float countdownSeconds = 0;

    bool Crossed() const { return _crossed; }
    float RemainingSeconds() const { return _remainingSeconds; }
    bool HasTimedOut() const { return _remainingSeconds <= 0 && Enabled(); }

    void Init();
    void Awake() override { Init(); }
    void Update() override;
    // A later crossing restarts the countdown.
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    bool _crossed = false;
    float _remainingSeconds = 0;
};

// Re-armed by its section at every build (its gates with it).
class GateManager final : public platform::Component, public IInitializable {
public:
    // In track order.
    std::vector<platform::Handle<GateTimer>> gates;

    bool HasTimedOut() const;
    void Init() override;
    void Update() override;
};
