#include "framework/util/RigidbodyExtensions.h"

#include "platform/core/Object.h"
#include "platform/physics/Rigidbody2D.h"

void RigidbodyExtensions::RotateAround(platform::physics::Rigidbody2D& body, platform::Vec3 pivot,
                                       platform::Quat rotation) {
    platform::Transform& transform = body.GetTransform();
    platform::Vec3 position(body.Position(), transform.Position().z);
    platform::Vec3 moved = pivot + rotation * (position - pivot);
    body.SetPosition(moved.xy());
    platform::Quat turned = platform::Quat::Euler({0, 0, body.Rotation()}) * rotation;
    transform.SetRotation(turned);
    // The body keeps the x and z angles of the turn with y at 0; a 2D body has only the z one.
    body.SetRotation(turned.EulerAngles().z);
}
