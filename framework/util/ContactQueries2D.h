#pragma once
// Contact queries of one collider, filtered the way the physics queries are (layer mask of the
// other collider, triggers or not). They read the contacts as of the last physics step.
#include "platform/core/Math.h"
#include "platform/physics/Contacts.h"

#include <cstdint>
#include <vector>

namespace platform::physics {
class Collider2D;
class Rigidbody2D;
} // namespace platform::physics

namespace Tavik::TechnicalOptimization {

struct ContactPoint2D {
    platform::Vec2 point;
    platform::Vec2 normal; // unit, from the other collider toward this one
    float separation = 0;  // negative while they overlap
    platform::physics::Collider2D* collider = nullptr;
    platform::physics::Collider2D* otherCollider = nullptr;
    platform::physics::Rigidbody2D* rigidbody = nullptr;
    platform::physics::Rigidbody2D* otherRigidbody = nullptr;
};

// What names a collider across passes: its handle id, which no later collider reuses.
uint64_t ColliderIdentifier(const platform::physics::Collider2D& collider);

// The colliders touching `collider` that pass `filter`, each once, into `out` (emptied first).
int GetContactColliders(const platform::physics::Collider2D& collider, platform::physics::QueryFilter filter,
                        std::vector<platform::physics::Collider2D*>& out);

// The contact points of `collider` that pass `filter`, into `out` (emptied first). A trigger
// overlap has no contact points, so it adds none.
int GetContactPoints(platform::physics::Collider2D& collider, platform::physics::QueryFilter filter,
                     std::vector<ContactPoint2D>& out);

} // namespace Tavik::TechnicalOptimization
