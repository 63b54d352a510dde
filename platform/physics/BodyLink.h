#pragma once
// Internal to the physics layer: a Box2D body and the object whose transform it follows.
// The world walks these around each step: teleporting bodies whose object was moved by its
// transform, and writing simulated bodies back.
#include "platform/core/Math.h"

#include <cstdint>

class b2Body;

namespace platform {
class Object;
}

namespace platform::physics {

class Rigidbody2D;

struct BodyLink {
    b2Body* body = nullptr;
    Object* object = nullptr;
    Rigidbody2D* rigidbody = nullptr; // null for the static body of a collider on its own
    // The world pose last synced either way; a difference means the transform was moved.
    Vec2 lastXY;
    Quat lastRotation;
    float lastAngle = 0; // the body angle that lastRotation stands for
    int32_t index = -1;  // in the world's list
    bool badPoseLogged = false;
    // The transform's world stamp when the last sync found it at lastXY and lastRotation (0: not
    // known): the same stamp again means nothing above or on it moved, and the sync is skipped.
    uint64_t syncedStamp = 0;
};

} // namespace platform::physics
