/*
 * Drives the scenery figure's hops along local z from the engine clock. Awake chooses the visible
 * body and rolls the delay; Update reads both and computes the position afresh each frame, so no
 * hop progress is stored.
 */
#include "level/course/SpawnJump.h"

#include "framework/commons/Interpolate.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "shell/player/QvGameGlobals.h"

using LudrekVantorel::Commons::Interpolation::Ease;
using LudrekVantorel::Commons::Interpolation::Interpolate;
using LudrekVantorel::Commons::Interpolation::LoopMode;

void SpawnJump::Awake() {
    const bool cuteBody = QvGameGlobals::cuteBody;
    if (platform::Object* c = cute.Get()) c->SetActive(cuteBody);
    if (platform::Object* b = boxy.Get()) b->SetActive(!cuteBody);
    _target = cuteBody ? cute : boxy;
    // Rolled once per figure, so neighbours hop out of step while each keeps a steady rhythm.
    _delay = platform::Random::Range(minDelay, maxDelay);
}

void SpawnJump::Update() {
    platform::Object* target = _target.Get();
    if (!target) return;
    const float now = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
    // Each half runs out to -height and rewinds, taking two durations. With a delay of 1 and a
    // duration of 0.25, a cycle lasts 2 seconds.
    const float z = Interpolate::Between(0.0f, -height)
                        .In(duration)
                        .WithExtraLoops(1, LoopMode::Rewind)
                        .WithEase(Ease::EaseOutQuad)
                        .WithDelay(_delay)
                        .Between(0.0f, -height)
                        .In(duration)
                        .WithExtraLoops(1, LoopMode::Rewind)
                        .WithEase(Ease::EaseOutQuad)
                        .At(now, true);
    platform::Transform& t = target->GetTransform();
    platform::Vec3 p = t.LocalPosition();
    p.z = z;
    t.SetLocalPosition(p);
}
