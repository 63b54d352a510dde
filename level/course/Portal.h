#pragma once
// Portal pairs: an own unit that enters one portal comes out at the same place relative to the
// other, once per unit for as long as the pair stays enabled (one level).
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"

#include <cstdint>
#include <vector>

namespace Crowd {
class IGuyController;
}

class Portal final : public platform::Component, public platform::physics::IContactListener {
public:
    static constexpr float kPulseScale = 1.25f;
    static constexpr float kPulseSeconds = 0.3f;

    Qor::Event<Portal&, Crowd::IGuyController&> PortalEntered;

    platform::Vec3 Position() const;
    // A scale pulse, skipped while one is still running.
    void PlayEffects();

    void Awake() override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    platform::Vec3 _scale{1, 1, 1};
};

class PortalSet final : public platform::Component {
public:
    platform::Handle<Portal> portalA;
    platform::Handle<Portal> portalB;

    bool Moved(Crowd::IGuyController& guy) const;
    void OnPortalEntered(Portal& portal, Crowd::IGuyController& guy);

    void OnEnable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    std::vector<uint64_t> _guys;
    int _tokenA = 0;
    int _tokenB = 0;
};
