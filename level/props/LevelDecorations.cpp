/*
 * Drives four independent dressing components that share no state. The glow pulse and the depth
 * noise recompute their value each frame from a clock or a stored start, so nothing builds up over
 * time. The rolling look instead adds a turn per physics step from the distance moved since the
 * last one. The visibility switch acts only when its object is enabled.
 */
#include "level/props/LevelDecorations.h"

#include "level/run/QvGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Noise.h"
#include "platform/core/Object.h"
#include "shell/monetization/GameGlobalsRemote.h"

#include <cmath>
#include <numbers>

using platform::Vec3;

void EmissionCycleScript::Start() {
    if (platform::render::MeshRenderer* r = renderer.Get()) material = &r->UniqueMaterial();
}

void EmissionCycleScript::Update() {
    if (!material) return;
    constexpr double kDegreesPerSecond = 600;
    const double t = GetEngine().GetTime().TimeSinceStart();
    // The sine is shifted from −1..1 to 0..1: at 0.15 s the angle is 90° and k is 1, at 0.45 s it
    // is 270° and k is 0.
    const auto k = static_cast<float>((std::sin(kDegreesPerSecond * t * std::numbers::pi / 180.0) + 1) / 2);
    material->SetColor(platform::render::Material::kEmissionColor,
                       {color.r * k, color.g * k, color.b * k, color.a * k});
}

void PerlinNoiseOffset::Awake() {
    _startingZ = GetTransform().LocalPosition().z;
}

void PerlinNoiseOffset::Update() {
    const Vec3 world = GetTransform().Position();
    Vec3 local = GetTransform().LocalPosition();
    // Built from the stored start, not the current z, or the noise would add up frame after frame.
    local.z = -(_startingZ + platform::PerlinNoise(world.x + _increment, world.y + _increment) * _scale);
    GetTransform().SetLocalPosition(local);
}

void RotationSimulator::Start() {
    _lastPosition = GetTransform().Position();
}

void RotationSimulator::FixedUpdate() {
    // A zero radius turns rolling off and avoids the division below.
    if (_radius == 0) return;
    const Vec3 position = GetTransform().Position();
    const Vec3 d = _lastPosition - position;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // At right angles to the movement in the xy plane; a move purely along z gives no axis and no
    // turn.
    const Vec3 axis{-d.y, d.x, 0};
    const float axisLength = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    if (distance > 0 && axisLength > 1e-5f) {
        // Arc length over radius is the angle in radians: 0.5 units on a 0.5 radius is 1 radian,
        // about 57.3°.
        const float degrees = distance / _radius * 180.0f / std::numbers::pi_v<float>;
        const Vec3 unit{axis.x / axisLength, axis.y / axisLength, 0};
        GetTransform().SetRotation(platform::Quat::AngleAxis(degrees, unit) * GetTransform().Rotation());
    }
    _lastPosition = position;
}

void VisibilityInOriginalGame::OnEnable() {
    auto record = QvGameManager::gameGlobalsRemoteTune();
    if (!record) return;
    // This only hides; nothing here activates the object again.
    if (!record->preserveOriginalGame && activeIfOriginalGame) GetObject().SetActive(false);
}
