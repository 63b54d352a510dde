/*
 * Holds the one shared set of optional hooks and the small helpers for finding, scattering and
 * identifying units.
 */
#include "level/course/CourseGateSupport.h"

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "shell/flow/CrowdContracts.h"

CourseGateHooks& CourseGateHooks::Get() {
    static CourseGateHooks hooks;
    return hooks;
}

namespace CourseGates {

Crowd::IGuyController* GuyFor(const platform::physics::Collider2D& collider) {
    Crowd::IGuyPoolManager* pools = Crowd::IGuyPoolManager::Instance();
    return pools ? pools->GetGuyForCollider(collider) : nullptr;
}

// Points in the corners of the square are drawn again, which keeps the spread even over the disc;
// pulling them inwards would crowd the rim. About 79 of 100 draws pass.
platform::Vec2 InsideUnitCircle() {
    for (;;) {
        const float x = platform::Random::Range(-1.0f, 1.0f);
        const float y = platform::Random::Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

// The index fills the upper 32 bits and the generation the lower: index 2 with generation 5 gives
// 0x200000005.
uint64_t LifeId(Crowd::IGuyController& guy) {
    const platform::HandleTable::Id id = guy.GuyObject().HandleId();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

} // namespace CourseGates
