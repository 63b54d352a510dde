/*
 * Drives the bull from the physics step: the first step moves loading to idle, the second idle to
 * walking, and force is first added on the third.
 */
#include "level/course/BullScript.h"

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody2D.h"

void BullScript::Awake() {
    rbody = GetComponent<platform::physics::Rigidbody2D>();
    walkDir = GetTransform().Up();
    if (!rbody) platform::log::Errorf("BullScript on '{}': no Rigidbody2D on the object", GetObject().Path());
}

void BullScript::FixedUpdate() {
    switch (state) {
    case BullState::loading:
        state = BullState::idle;
        return;
    case BullState::idle:
        state = BullState::walking;
        return;
    case BullState::sleeping:
        return;
    case BullState::walking:
        break;
    }
    platform::physics::Rigidbody2D* body = rbody.Get();
    // Speed counts in any direction, so a bull shoved to 1.2 or faster gets no force until it
    // slows.
    if (!body || body->Velocity().Length() >= kWalkSpeed) return;
    walkDir = GetTransform().Up() * 1.1f;
    // Normalising cancels the 1.1 scale, so the push is kWalkForce whatever walkDir's length.
    body->AddForce(platform::Vec2{walkDir.x, walkDir.y}.Normalized() * kWalkForce);
}
