#pragma once
// Trauma shake: each shake adds a preset's stress to the trauma; every frame the object's local
// pose is smooth noise scaled by trauma^exponent while the trauma recovers towards 0.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace LudrekVantorel::Commons::Shake {

class ShakerPreset {
public:
    float _stress = 0;
    platform::Vec3 _maximumTranslationShake{1, 1, 1};
    platform::Vec3 _maximumAngularShake{15, 15, 15};
    float _frequency = 25;
    float _traumaExponent = 1;
    float _recoverySpeed = 1;
    bool _endless = false;

    float Stress() const { return _stress; }
    platform::Vec3 MaximumTranslationShake() const { return _maximumTranslationShake; }
    platform::Vec3 MaximumAngularShake() const { return _maximumAngularShake; }
    float Frequency() const { return _frequency; }
    float TraumaExponent() const { return _traumaExponent; }
    float RecoverySpeed() const { return _recoverySpeed; }
    bool IsEndless() const { return _endless; }
};

class Shaker : public platform::Component {
public:
    void Awake() override;
    void Update() override;

    void Shake(const ShakerPreset& preset, bool resetTrauma);
    // Again with the last preset; does nothing (with an error) before any preset was given.
    void Shake(bool resetTrauma);

    float Trauma() const { return _trauma; }
    const ShakerPreset* Preset() const { return _preset; }

private:
    const ShakerPreset* _preset = nullptr;
    float _trauma = 0;
    float _seed = 0;
};

} // namespace LudrekVantorel::Commons::Shake
