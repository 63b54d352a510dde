#pragma once
// The engage area of a mid-track zone as a circle of open sand: a circle clip shape whose
// trigger collider is fitted to it (radius = the shape's radius, no rotation, local scale 1),
// so the area units enter is the area the sand opens.
#include "level/terrain/CircleClipper.h"
#include "platform/core/Handle.h"

namespace platform::physics {
class CircleCollider2D;
}

namespace Crowd {

class CircleEngageZone final : public CircleClipper {
public:
    // Template value: the trigger to fit (usually on this object).
    platform::Handle<platform::physics::CircleCollider2D> trigger;

    // Sets the radius and fits the trigger to it.
    void SetShape(float radius);
    // Fits the trigger to the shape; without a trigger warns and keeps the shape. Returns
    // whether a trigger was fitted.
    bool FitTrigger();

    void Start() override { FitTrigger(); }
};

} // namespace Crowd
