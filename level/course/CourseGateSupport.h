#pragma once
// What the gates, portals and track spawners need from systems written elsewhere (haptics, the
// camera shaker, unit looks): each hook is optional and its step is skipped while it is unset.
// Also the unit lookup every trigger of these objects shares.
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>

namespace platform {
class Object;
}
namespace platform::physics {
class Collider2D;
}
namespace Crowd {
class IGuyController;
}

struct CourseGateHooks {
    // HapticManager.Vibrate with the medium-impact preset.
    std::function<void()> vibrateMedium;
    // CameraShaker.PlayLightShake on a gate's shaker (none: the scene's camera shaker).
    std::function<void(platform::Object* shaker)> playLightShake;
    // AppearanceScript.Setup on a pick-up's look with the player's attack and defense, as an own
    // unit, cute or not.
    std::function<void(platform::Object& look, bool cute)> dressLook;

    static CourseGateHooks& Get();
};

namespace CourseGates {
// The pooled unit that owns the collider, or none (no pools bound, or not a unit).
Crowd::IGuyController* GuyFor(const platform::physics::Collider2D& collider);
// A uniformly random point of the unit disc from the engine's generator (cosmetic draws).
platform::Vec2 InsideUnitCircle();
// A stable identity of a unit for one of its lives: a pooled unit taken again is a new one.
uint64_t LifeId(Crowd::IGuyController& guy);
} // namespace CourseGates
