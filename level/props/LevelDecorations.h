#pragma once
// Small dressing components of sections: a glow pulse, a noisy depth, a rolling look and a
// switch that shows an object only in the original-game mode.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"

// Pulses the renderer's own material's "_EmissionColor" between 0 and `color` every 0.6 s.
class EmissionCycleScript : public platform::Component {
public:
    platform::Handle<platform::render::MeshRenderer> renderer;
    platform::Color color{1, 1, 1, 1};

    void Start() override;
    void Update() override;

private:
    platform::render::Material* material = nullptr;
};

// Local z = −(the z it started at + Perlin noise at its world x, y (+ increment) × scale).
class PerlinNoiseOffset : public platform::Component {
public:
    float _increment = 0.1f;
    float _scale = 1;

    void Awake() override;
    void Update() override;

private:
    float _startingZ = 0;
};

// Turns the object as if it rolled on a ball of `_radius` along the way it moved each step.
class RotationSimulator : public platform::Component {
public:
    float _radius = 0.5f;

    void Start() override;
    void FixedUpdate() override;

private:
    platform::Vec3 _lastPosition{};
};

// With activeIfOriginalGame set, the object shows only while the remote preserveOriginalGame
// is on; without the remote record nothing changes.
class VisibilityInOriginalGame : public platform::Component {
public:
    bool activeIfOriginalGame = false;

    void OnEnable() override;
};
