/*
 * Lets one splat object be used again: each Splat call recolours the sprite and particles, draws a
 * new angle and reparents the object before the bursts play.
 */
#include "level/props/BloodSplat.h"

#include "level/build/WorldObject.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"

void BloodSplat::Awake() {
    _transform = &GetObject().GetTransform();
}

void BloodSplat::Splat(platform::Color color) {
    if (platform::render::MeshRenderer* sprite = _bloodSprite.Get()) sprite->SetTint(color);
    // Covers a Splat that comes before Awake has stored the transform.
    if (!_transform) _transform = &GetObject().GetTransform();
    _transform->SetEulerAngles({0, 0, platform::Random::Range(0.0f, 180.0f)});
    if (WorldObject* world = WorldObject::Instance()) GetObject().SetParent(&world->BushParent(), true);
    for (const auto& handle : _bloodFX)
        if (platform::render::ParticleBurst* fx = handle.Get()) {
            fx->Settings().color = color;
            fx->Play();
        }
}
