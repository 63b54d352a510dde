/*
 * Moves an object in depth after a trigger entry, always from the world z saved in Awake, so a
 * later entry starts again from there.
 */
#include "level/course/Jumper.h"

#include "framework/commons/Interpolate.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using LudrekVantorel::Commons::Interpolation::Ease;
using LudrekVantorel::Commons::Interpolation::Interpolate;

void Jumper::Awake() {
    _startingZ = GetTransform().Position().z;
}

void Jumper::OnTriggerEnter2D(platform::physics::Collider2D&) {
    _fall = true;
    _timePassed = 0;
}

void Jumper::Update() {
    if (!_fall) return;
    _timePassed += GetEngine().GetTime().DeltaTime();
    platform::Vec3 p = GetTransform().Position();
    // Quadratic easing covers a quarter of the distance in half the time: from 0 to 1 in 1 s, z is
    // 0.25 at 0.5 s.
    p.z = Interpolate::Between(_startingZ, maxHeight)
              .In(timeToMaxHeight)
              .WithEase(Ease::EaseInQuad)
              .At(_timePassed, false);
    GetTransform().SetPosition(p);
}
