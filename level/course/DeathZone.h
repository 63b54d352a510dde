#pragma once
// A trigger area that kills every own unit entering it, and enemies too when _alsoKillBadGuys.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Contacts.h"

#include <cstdint>

namespace platform::physics {
class BoxCollider2D;
}

class DeathZone final : public platform::Component, public platform::physics::IContactListener {
public:
    // The zone's box; the one on this object when not set.
    platform::Handle<platform::physics::BoxCollider2D> _trigger;
    bool _alsoKillBadGuys = false;

    static bool IsInLayerMask(const platform::Object& object, uint32_t mask);
    uint32_t GuyLayers() const { return _guyLayer; }

    void Awake() override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    uint32_t _guyLayer = 0;
};
