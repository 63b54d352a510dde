#pragma once
// An engage trigger of a mid-track zone: tells the zone when one of the player's units enters
// its trigger collider. Enemies and colliders of no pooled unit raise nothing.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/physics/Contacts.h"

namespace Crowd {

class GuyController;

class EngageZoneTrigger final : public platform::Component, public platform::physics::IContactListener {
public:
    Qor::Event<GuyController&> OnZoneEnter;

    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;
};

} // namespace Crowd
