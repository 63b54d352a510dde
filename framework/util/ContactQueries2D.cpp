/*
 * Answers which colliders touch a given collider and at which points, putting both answers through
 * the same filter. The collider list comes from the collider itself and is then pruned; the points
 * are gathered from Box2D's contact list and turned to the asking collider's point of view.
 */
#include "framework/util/ContactQueries2D.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactDispatch.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace Tavik::TechnicalOptimization {

using platform::physics::Collider2D;
using platform::physics::QueryFilter;

namespace {
// The layer mask is tested against the other collider only, but with hitTriggers off a trigger on
// either side rejects the pair.
bool Passes(const Collider2D& self, const Collider2D& other, QueryFilter filter) {
    if (!(filter.layerMask & platform::physics::LayerBit(other.Layer()))) return false;
    return filter.hitTriggers || (!self.IsTrigger() && !other.IsTrigger());
}
} // namespace

// Index in the high half, generation in the low: index 3, generation 2 gives 0x0000000300000002. A
// reused slot differs by its generation.
uint64_t ColliderIdentifier(const Collider2D& collider) {
    const platform::HandleTable::Id id = collider.HandleId();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

int GetContactColliders(const Collider2D& collider, QueryFilter filter, std::vector<Collider2D*>& out) {
    collider.GetContacts(out);
    std::erase_if(out, [&](const Collider2D* other) { return !Passes(collider, *other, filter); });
    return static_cast<int>(out.size());
}

int GetContactPoints(Collider2D& collider, QueryFilter filter, std::vector<ContactPoint2D>& out) {
    out.clear();
    auto* world = collider.GetEngine().FindService<platform::physics::PhysicsWorld>();
    if (!world || !collider.InWorld()) return 0;
    // The collider's fixtures are the physics layer's own, so walk the world's contact list.
    using platform::physics::ContactDispatch;
    for (b2Contact* c = world->Box2D().GetContactList(); c; c = c->GetNext()) {
        // Box2D lists a contact as soon as the fixtures' bounding boxes overlap, so being listed
        // does not yet mean touching.
        if (!c->IsTouching()) continue;
        Collider2D* a = ContactDispatch::ColliderOf(c->GetFixtureA());
        Collider2D* b = ContactDispatch::ColliderOf(c->GetFixtureB());
        // The asking collider may be either side of the contact; which side it is picks the other
        // collider and decides whether the normal is flipped.
        const bool selfIsA = a == &collider;
        if (!selfIsA && b != &collider) continue;
        Collider2D* other = selfIsA ? b : a;
        if (!other || !Passes(collider, *other, filter)) continue;
        const int count = c->GetManifold()->pointCount;
        if (count == 0) continue;
        b2WorldManifold manifold;
        c->GetWorldManifold(&manifold);
        // Box2D's normal runs from A to B.
        const platform::Vec2 normal = selfIsA ? platform::Vec2{-manifold.normal.x, -manifold.normal.y}
                                              : platform::Vec2{manifold.normal.x, manifold.normal.y};
        // A manifold holds one or two points here; they share the normal and the colliders, but
        // each has its own separation.
        for (int i = 0; i < count; ++i)
            out.push_back({{manifold.points[i].x, manifold.points[i].y},
                           normal,
                           manifold.separations[i],
                           &collider,
                           other,
                           collider.AttachedRigidbody(),
                           other->AttachedRigidbody()});
    }
    return static_cast<int>(out.size());
}

} // namespace Tavik::TechnicalOptimization
