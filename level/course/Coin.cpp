/*
 * Runs a coin from idle spin and hop to pick-up and glow. A trigger entry either collects it at
 * once or, with the magnet power, starts a pull that Update carries out and ends with the same
 * Collect. Collect hides the model, starts the glow and raises the shared pick-up event, and
 * Update then plays the glow out. Awake must come before Init, since it finds the collider and
 * records the model's resting height.
 */
#include "level/course/Coin.h"

#include "framework/commons/Interpolate.h"
#include "framework/util/QvLerp.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/SimpleColliders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "shell/flow/CrowdContracts.h"

using LudrekVantorel::Commons::Interpolation::Ease;
using LudrekVantorel::Commons::Interpolation::Interpolate;
using LudrekVantorel::Commons::Interpolation::LoopMode;
using platform::Vec3;

Qor::Event<Coin&>& Coin::OnCoinPickedUp() {
    static Qor::Event<Coin&> event;
    return event;
}

void Coin::Awake() {
    _collider = GetComponent<platform::physics::Collider2D>();
    _available = true;
    if (platform::Object* target = _rotationTarget.Get())
        _defaultHeight = target->GetTransform().LocalPosition().z;
}

void Coin::SetGlowScale(float scale) {
    if (platform::Object* glow = _glow.Get()) glow->GetTransform().SetLocalScale({scale, scale, scale});
}

void Coin::Init() {
    _glowing = false;
    if (platform::Object* target = _rotationTarget.Get()) {
        target->SetActive(true);
        const Vec3 p = GetTransform().Position();
        // The starting angle follows from the position, so neighbouring coins are staggered: at
        // (2, 3) it is 5 times _degreesPerWorldUnit.
        target->GetTransform().SetLocalEulerAngles({0, 0, (p.x + p.y) * _degreesPerWorldUnit});
    }
    if (platform::physics::Collider2D* collider = _collider.Get()) collider->SetEnabled(true);
    SetGlowScale(0);

    Powers::IPowerManager* powers = Powers::IPowerManager::Instance();
    if (powers && powers->SelectedPowerType() == kMagnetPower) {
        magnet = true;
        heroOnly = powers->SelectedPowerHasHero();
        // A radius change rebuilds the fixture; only the circle trigger can take one.
        if (auto* circle = GetComponent<platform::physics::CircleCollider2D>())
            circle->SetRadius(heroOnly ? powers->CurrentDamageMultiplier() : kMagnetRadius);
    }
}

void Coin::OnTriggerEnter2D(platform::physics::Collider2D& other) {
    if (!_available) return;
    if (magnet && heroOnly) {
        Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance();
        Crowd::IGuyController* guy = pools ? pools->GetGuyForCollider(other) : nullptr;
        // Leaves before _available is cleared, so a unit other than the hero does not use up the
        // coin.
        if (!guy || guy->GuyType() != Crowd::GoodGuyType::GoodHero) return;
    }
    _available = false;
    if (!magnet) {
        Collect();
    } else if (!sucking) {
        sucking = true;
        elapsedTime = 0;
        suckStartPos = GetTransform().Position();
        // The time grows with the distance, so a coin twice as far away takes twice as long. It is
        // fixed here and does not change if the target moves.
        suckDuration = kSuckSecondsPerUnit * Vec3::Distance(suckStartPos, other.GetTransform().Position());
        suckTarget = &other.GetObject();
        if (platform::Object* target = _rotationTarget.Get()) {
            Vec3 local = target->GetTransform().LocalPosition();
            // Update skips the hop during the pull, so a coin caught in mid-hop would otherwise
            // keep that offset all the way.
            local.z = _defaultHeight;
            target->GetTransform().SetLocalPosition(local);
        }
    }
}

void Coin::Collect() {
    _glowing = true;
    _timePassed = 0;
    if (platform::physics::Collider2D* collider = _collider.Get()) collider->SetEnabled(false);
    if (platform::render::ParticleBurst* fx = _pickUpFX.Get()) fx->Play();
    if (platform::Object* target = _rotationTarget.Get()) target->SetActive(false);
    // Raised last, so listeners see the coin with its collider off and its model hidden.
    OnCoinPickedUp().Raise(*this);
}

void Coin::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    platform::Object* target = _rotationTarget.Get();
    if (target) {
        platform::Transform& t = target->GetTransform();
        // Multiplying on the left turns the model about the world's z axis, whatever its own tilt.
        t.SetRotation(platform::Quat::AngleAxis(-_rotationSpeed * dt, {0, 0, 1}) * t.Rotation());
    }

    if (sucking) {
        elapsedTime += dt;
        if (elapsedTime <= suckDuration) {
            // The goal is read again every frame, so the coin follows a moving target; if the
            // target is gone, it heads back to where the pull began.
            const Vec3 goal =
                suckTarget ? suckTarget->GetTransform().Position() - Vec3{0, 0, 0.5f} : suckStartPos;
            GetTransform().SetPosition(QvLerp::EaseInCubic(suckStartPos, goal, elapsedTime, suckDuration));
            return;
        }
        // The frame that ends the pull goes on to the code below, so the glow takes its first step
        // at once.
        sucking = false;
        Collect();
    }

    if (target) {
        const auto now = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
        // Driven by the engine's clock and not a timer per coin, so the wave stays in step
        // whenever a coin was set up: one 10 units further up the track hops a second later.
        Vec3 local = target->GetTransform().LocalPosition();
        // The hop runs up the track at 10 world units a second.
        local.z = Interpolate::Between(_defaultHeight, _defaultHeight - 0.75f)
                      .In(0.25f)
                      .WithExtraLoops(1, LoopMode::Rewind)
                      .WithEase(Ease::EaseOutQuad)
                      .WithDelay(2.0f)
                      .At(now - GetTransform().Position().y / 10.0f, true);
        target->GetTransform().SetLocalPosition(local);
    }

    if (_glowing) {
        _timePassed += dt;
        SetGlowScale(Interpolate::Between(0.0f, _glowMaxDiameter)
                         .In(_glowSizeSeconds)
                         .WithEase(Ease::EaseOutQuad)
                         .At(_timePassed, false));
        // The fade waits until the glow has reached full size, then takes 0.2 s: with
        // _glowSizeSeconds at 0.3, alpha reaches 0 at 0.5 s and the glow ends.
        const float alpha =
            Interpolate::Between(1.0f, 0.0f).In(0.2f).WithDelay(_glowSizeSeconds).At(_timePassed, false);
        if (platform::Object* glow = _glow.Get())
            if (auto* renderer = glow->GetComponent<platform::render::MeshRenderer>()) {
                // Reads the tint back so that only alpha changes and the colour is kept.
                platform::Color tint = renderer->Tint();
                tint.a = alpha;
                renderer->SetTint(tint);
            }
        if (alpha <= 0) _glowing = false;
    }
}
