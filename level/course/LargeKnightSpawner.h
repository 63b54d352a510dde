#pragma once
// A large-knight pick-up: the first own unit that touches it makes a large knight there, turned
// to face back down the pick-up's direction. Works once per level.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Contacts.h"

class LargeKnightSpawner final : public platform::Component, public platform::physics::IContactListener {
public:
    // Raised before the large knight is made.
    static Qor::Event<>& OnSpawn();

    platform::Handle<platform::Object> oldAppearance;
    platform::Handle<platform::Object> cuteAppearance;

    bool GuyDidEnter() const { return _guyDidEnter; }
    // The knight's rotation for the pick-up's z rotation: taken in 0..360, plus 180.
    static float KnightRotation(float pickupDegrees);

    void Awake() override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    bool _guyDidEnter = false;
};
