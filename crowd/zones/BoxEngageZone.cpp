/*
 * Sets a rectangular clip shape and copies its size and rotation to the trigger's collider and
 * this object's transform.
 */
#include "crowd/zones/BoxEngageZone.h"

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/SimpleColliders.h"

namespace Crowd {

void BoxEngageZone::SetShape(float width, float height, float rotationDegrees) {
    SetWidth(width);
    SetHeight(height);
    SetRotation(rotationDegrees);
    FitTrigger();
}

bool BoxEngageZone::FitTrigger() {
    platform::physics::BoxCollider2D* box = trigger.Get();
    if (!box) {
        platform::log::Warningf("BoxEngageZone '{}': Assign a valid trigger collider.", GetObject().Path());
        return false;
    }
    platform::Transform& t = GetTransform();
    // Scale 1 keeps the collider as large as the shape: at scale 2, a 3 x 4 box would cover 6 x 8.
    t.SetLocalScale({1, 1, 1});
    t.SetLocalEulerAngles({0, 0, Rotation()});
    if (!box->IsTrigger()) box->SetTrigger(true);
    box->SetSize({Width(), Height()});
    box->Refresh();
    return true;
}

} // namespace Crowd
