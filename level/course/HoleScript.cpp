/*
 * Sizes a hole's collider once at Start, from the object's local scale. Colliders set in the
 * editor are kept, and missing ones are looked up on the object; when both exist, only the circle
 * is resized.
 */
#include "level/course/HoleScript.h"

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

#include <cmath>

using platform::physics::BoxCollider2D;
using platform::physics::CircleCollider2D;

namespace {
// A zero scale would divide by zero: such a hole keeps the inset of a unit scale.
float SafeScale(float scale) {
    return std::abs(scale) > 1e-6f ? scale : 1.0f;
}
} // namespace

// The inset is divided by the scale to stay constant in world units: at scale 3 the radius is
// 0.45, which is 1.35 in the world, 0.15 short of 1.5.
float HoleScript::CatchRadius(float scaleX) {
    return 0.5f - kEdgeInset / SafeScale(scaleX);
}

// The inset counts twice per axis, once for each side: scale 3 gives 0.9.
platform::Vec2 HoleScript::CatchSize(float scaleX, float scaleY) {
    return {1.0f - 2.0f * kEdgeInset / SafeScale(scaleX), 1.0f - 2.0f * kEdgeInset / SafeScale(scaleY)};
}

void HoleScript::Start() {
    const platform::Vec3 scale = GetTransform().LocalScale();
    if (!circle) circle = GetComponent<CircleCollider2D>();
    if (!box) box = GetComponent<BoxCollider2D>();
    if (CircleCollider2D* round = circle.Get()) {
        round->SetRadius(CatchRadius(scale.x));
    } else if (BoxCollider2D* square = box.Get()) {
        square->SetSize(CatchSize(scale.x, scale.y));
    } else {
        platform::log::Errorf("HoleScript on '{}': no circle or box collider to catch units",
                              GetObject().Path());
    }
}
