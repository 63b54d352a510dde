/*
 * Keeps one trauma level between 0 and 1, which Shake raises and Update turns into a noise pose
 * before letting it recover. The preset is held by pointer, so it must outlive its use here, and
 * edits to it show on the next frame. Until one is given, Update leaves the transform alone.
 */
#include "framework/commons/Shaker.h"

#include "platform/core/Engine.h"
#include "platform/core/Noise.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace LudrekVantorel::Commons::Shake {

void Shaker::Awake() {
    _seed = platform::Random::Value();
}

void Shaker::Shake(const ShakerPreset& preset, bool resetTrauma) {
    _preset = &preset;
    Shake(resetTrauma);
}

void Shaker::Shake(bool resetTrauma) {
    if (!_preset) {
        platform::log::Errorf("Shaker on '{}': shake without a preset", GetObject().Path());
        return;
    }
    if (resetTrauma) _trauma = 0;
    // With stress 0.6, two shakes in quick succession end at 1, not 1.2.
    _trauma = std::clamp(_trauma + _preset->Stress(), 0.0f, 1.0f);
}

void Shaker::Update() {
    if (!_preset) return;
    const platform::Time& time = GetEngine().GetTime();
    float amount = std::pow(_trauma, _preset->TraumaExponent());
    float t = static_cast<float>(time.TimeSinceStart()) * _preset->Frequency();
    float p[6];
    // Each axis reads its own noise row, offset by its index, so that the six do not move in step.
    // Noise of 0, 0.5 and 1 becomes -1, 0 and 1.
    for (int i = 0; i < 6; ++i)
        p[i] = 2 * platform::PerlinNoise(_seed + static_cast<float>(i), t) - 1;
    platform::Vec3 move = _preset->MaximumTranslationShake();
    platform::Vec3 turn = _preset->MaximumAngularShake();
    // The pose is set, not added to, so a resting offset has to sit on a parent object.
    GetTransform().SetLocalPosition({amount * move.x * p[0], amount * move.y * p[1], amount * move.z * p[2]});
    GetTransform().SetLocalEulerAngles(
        {amount * turn.x * p[3], amount * turn.y * p[4], amount * turn.z * p[5]});
    if (!_preset->IsEndless())
        _trauma = std::clamp(_trauma - _preset->RecoverySpeed() * time.DeltaTime(), 0.0f, 1.0f);
}

} // namespace LudrekVantorel::Commons::Shake
