#pragma once
// Polled enter and stay notices for one collider: the colliders touching it, or its contact
// points. Plain objects: nothing calls them but their owner's Update calls.
#include "framework/util/ColliderOverlapPass.h"

namespace Tavik::TechnicalOptimization {

struct ColliderOverlapTraits {
    using Item = platform::physics::Collider2D*;
    using Arg = platform::physics::Collider2D&;
    static constexpr std::string_view kWarning =
        "[Collider2DOverlap] No collider source. Terminating update.";
    static int Query(platform::physics::Collider2D& c, platform::physics::QueryFilter f,
                     std::vector<Item>& out) {
        return GetContactColliders(c, f, out);
    }
    static uint64_t IdOf(const Item& item) { return ColliderIdentifier(*item); }
    static Arg ArgOf(const Item& item) { return *item; }
};

struct ContactPointOverlapTraits {
    using Item = ContactPoint2D;
    using Arg = const ContactPoint2D&;
    static constexpr std::string_view kWarning =
        "[ContactPoint2DOverlap] No collider source. Terminating update.";
    static int Query(platform::physics::Collider2D& c, platform::physics::QueryFilter f,
                     std::vector<Item>& out) {
        return GetContactPoints(c, f, out);
    }
    // A point is named by its other collider: a collider that newly touches at two points is
    // entered twice in that pass.
    static uint64_t IdOf(const Item& item) { return ColliderIdentifier(*item.otherCollider); }
    static Arg ArgOf(const Item& item) { return item; }
};

class Collider2DOverlap final : public ColliderOverlapPass<ColliderOverlapTraits> {
public:
    using ColliderOverlapPass::ColliderOverlapPass;
};

class ContactPoint2DOverlap final : public ColliderOverlapPass<ContactPointOverlapTraits> {
public:
    using ColliderOverlapPass::ColliderOverlapPass;
};

} // namespace Tavik::TechnicalOptimization
