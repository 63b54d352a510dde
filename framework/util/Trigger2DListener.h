#pragma once
// The contact sensor of course objects: makes its object's 2D collider a trigger and reports
// only crowd units (layers Guy, GuyFloor1, GuyFloor2) that enter it.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Contacts.h"

namespace platform::physics {
class Collider2D;
}

class Trigger2DListener : public platform::Component, public platform::physics::IContactListener {
public:
    void Awake() override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

    static bool IsCrowdUnitLayer(int layer);

    Qor::Event<platform::physics::Collider2D&> Entered;

private:
    platform::Handle<platform::physics::Collider2D> _collider;
};
