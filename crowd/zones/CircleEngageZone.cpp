/*
 * Sets a circular clip shape and copies its radius to the trigger collider, so a change made
 * through SetShape reaches both.
 */
#include "crowd/zones/CircleEngageZone.h"

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/SimpleColliders.h"

namespace Crowd {

void CircleEngageZone::SetShape(float radius) {
    SetRadius(radius);
    FitTrigger();
}

bool CircleEngageZone::FitTrigger() {
    platform::physics::CircleCollider2D* circle = trigger.Get();
    // This returns before the transform is touched, so without a trigger the object's scale and
    // rotation stay as they were.
    if (!circle) {
        platform::log::Warningf("CircleEngageZone '{}': Assign a valid trigger collider.",
                                GetObject().Path());
        return false;
    }
    platform::Transform& t = GetTransform();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalEulerAngles({0, 0, 0});
    if (!circle->IsTrigger()) circle->SetTrigger(true);
    circle->SetRadius(Radius());
    circle->Refresh();
    return true;
}

} // namespace Crowd
