#pragma once
// The engage area of a mid-track zone as a rectangle of open sand: a box clip shape whose trigger
// collider is fitted to it (size = width x height, the object's local rotation = the shape's
// rotation, local scale 1), so the area units enter is the area the sand opens.
#include "level/terrain/BoxClipper.h"
#include "platform/core/Handle.h"

namespace platform::physics {
class BoxCollider2D;
}

namespace Crowd {

class BoxEngageZone final : public BoxClipper {
public:
    // Template value: the trigger to fit (usually on this object).
    platform::Handle<platform::physics::BoxCollider2D> trigger;

    // Sets the shape and fits the trigger to it.
    void SetShape(float width, float height, float rotationDegrees);
    // Fits the trigger to the shape; without a trigger warns and keeps the shape. Returns
    // whether a trigger was fitted.
    bool FitTrigger();

    void Start() override { FitTrigger(); }
};

} // namespace Crowd
