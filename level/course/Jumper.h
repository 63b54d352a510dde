#pragma once
// A drop-away object: once anything enters its trigger it moves along the depth axis to
// `maxHeight`, easing in, and rests there.
#include "platform/core/Component.h"
#include "platform/physics/Contacts.h"

class Jumper final : public platform::Component, public platform::physics::IContactListener {
public:
    float maxHeight = 1;
    float timeToMaxHeight = 1;

    bool Falling() const { return _fall; }

    void Awake() override;
    void Update() override;
    // A later entry restarts the move.
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    float _timePassed = 0;
    float _startingZ = 0;
    bool _fall = false;
};
