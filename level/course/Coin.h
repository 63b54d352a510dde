#pragma once
// A coin on the track. The first valid unit entry claims it: it is collected at once, or with
// the magnet power it first flies to the unit (0.5 s per world unit) and is collected on
// arrival. Between pick-ups it spins and hops; after one its glow grows and fades.
#include "framework/util/Event.h"
#include "level/run/IInitializable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"

namespace platform::render {
class MeshRenderer;
class ParticleBurst;
} // namespace platform::render

class Coin final : public platform::Component,
                   public platform::physics::IContactListener,
                   public IInitializable {
public:
    static constexpr int kMagnetPower = 7;
    static constexpr float kMagnetRadius = 2.0f;
    static constexpr float kSuckSecondsPerUnit = 0.5f;

    // Raised for every coin collected.
    static Qor::Event<Coin&>& OnCoinPickedUp();

    platform::Handle<platform::Object> _rotationTarget;
    float _rotationSpeed = 180.0f;
    platform::Handle<platform::render::ParticleBurst> _pickUpFX;
    platform::Handle<platform::Object> _glow;
    float _glowMaxDiameter = 2.0f;
    float _glowSizeSeconds = 0.3f;
    float _degreesPerWorldUnit = 20.0f;

    bool magnet = false;
    bool heroOnly = false;
    bool sucking = false;
    float suckDuration = 0;

    bool Available() const { return _available; }
    bool Glowing() const { return _glowing; }

    void Init() override;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(platform::physics::Collider2D& other) override;

private:
    void Collect();
    void SetGlowScale(float scale);

    platform::Handle<platform::physics::Collider2D> _collider;
    float _timePassed = 0;
    bool _glowing = false;
    float _defaultHeight = 0;
    bool _available = true;
    platform::Vec3 suckStartPos{};
    platform::Handle<platform::Object> suckTarget;
    float elapsedTime = 0;
};
