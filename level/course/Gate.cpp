/*
 * Opens a set of walls on the first contact and ignores later ones until Init closes them again.
 */
#include "level/course/Gate.h"

#include "level/course/CourseGateSupport.h"
#include "platform/render/ParticleBurst.h"

void Gate::Init() {
    _activated = false;
    WallsSetActive(true);
}

void Gate::WallsSetActive(bool active) {
    for (auto& wall : walls)
        if (platform::Object* object = wall.Get()) object->SetActive(active);
}

void Gate::OnTriggerEnter2D(platform::physics::Collider2D&) {
    if (_activated) return;
    // Set before the effects, so a crowd streaming through plays them and the shake only once per
    // build.
    _activated = true;
    WallsSetActive(false);
    for (auto& effect : effects)
        if (platform::render::ParticleBurst* burst = effect.Get()) burst->Play();
    if (auto& shake = CourseGateHooks::Get().playLightShake) shake(shaker.Get());
}
