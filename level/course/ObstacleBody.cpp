/*
 * Records the body's rotation once in Awake, then on each Init places the body at a point derived
 * from the root and restores that rotation. Without a Rigidbody2D, Awake logs an error and Init
 * does nothing.
 */
#include "level/course/ObstacleBody.h"

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody2D.h"

void ObstacleBody::Awake() {
    _rb = GetComponent<platform::physics::Rigidbody2D>();
    if (platform::physics::Rigidbody2D* rb = _rb.Get())
        _startingRot = rb->Rotation();
    else
        platform::log::Errorf("ObstacleBody on '{}': no Rigidbody2D on the object", GetObject().Path());
}

void ObstacleBody::Init() {
    platform::physics::Rigidbody2D* rb = _rb.Get();
    if (!rb) return;
    const platform::Transform& root = _root ? _root->GetTransform() : GetTransform();
    const platform::Vec3 rest = root.TransformPoint(root.LocalPosition());
    rb->SetPosition({rest.x, rest.y});
    rb->SetRotation(_startingRot);
}
