#pragma once
// A pooled blood splat ("BloodSplat" pool): Splat colours its sprite and particles, turns it by
// a random angle about z and moves it under the level's debris node.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"

#include <vector>

class BloodSplat : public platform::Component {
public:
    std::vector<platform::Handle<platform::render::ParticleBurst>> _bloodFX;
    // The splat's sprite, coloured through its tint.
    platform::Handle<platform::render::MeshRenderer> _bloodSprite;

    void Splat(platform::Color color);

    void Awake() override;

private:
    platform::Transform* _transform = nullptr;
};
