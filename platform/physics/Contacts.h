#pragma once
// What the physics layer tells components about contacts, and what its queries answer.
//
// Contacts begin and end inside Box2D's step, where bodies may not change. The world collects
// them during the step and hands them out after it (the FixedContacts phase, or at the end of
// Simulate), to every IContactListener component on the collider's object and, when the body
// sits on an ancestor, on the body's object too; both sides of a pair hear about it.
//
// Disabling or destroying a collider or body, or deactivating its object, ends its contacts at
// once: the exits are handed out before the call that caused them returns, so the listeners
// still see a live collider. Every listener hears an enter before the matching exit, even when
// the enter's own listener is what took the collider away (a unit dying on a hit).
//
// Listeners may disable, deactivate, Destroy (deferred) and move things freely. They must not
// DestroyImmediate an object with colliders: its memory would go while calls still name it.
#include "platform/core/Math.h"

#include <cstdint>

namespace platform {
class Object;
}

namespace platform::physics {

class Collider2D;
class Rigidbody2D;

// One side's view of a collision.
struct Collision2D {
    Collider2D* collider = nullptr; // this side's collider
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr; // null for a static collider
    Rigidbody2D* otherRigidbody = nullptr;
    Vec2 normal; // unit, from the other collider toward this one (zero on exit)
    Vec2 point;  // first contact point in world space, when pointCount > 0
    int pointCount = 0;
    Vec2 relativeVelocity; // the other body's velocity minus this one's, when it was seen

    Object& OtherObject() const;
};

// Components implement the calls they care about. Listeners are found once per object and
// cached; the cache is rebuilt when the object's components change. Components that are
// disabled still hear (a disabled behaviour may re-enable itself on a hit); destroyed ones do not.
class IContactListener {
public:
    virtual ~IContactListener() = default;
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

// Which colliders a query sees.
struct QueryFilter {
    uint32_t layerMask = 0xFFFFFFFFu;
    bool hitTriggers = true;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0; // of the cast's length
    Rigidbody2D* Rigidbody() const;
};

} // namespace platform::physics
