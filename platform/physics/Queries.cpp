// The world's queries: overlaps by AABB query plus an exact test per fixture, rays through
// Box2D's ray cast, and circle casts as a swept AABB query plus a shape cast per fixture
// (Box2D 2.4 has no world-level shape cast).
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <cmath>

namespace platform::physics {
namespace {

bool Accepts(const QueryFilter& filter, const b2Fixture& f) {
    return (filter.layerMask & LayerBit(f.GetFilterData().categoryBits)) &&
           (filter.hitTriggers || !f.IsSensor());
}

Vec2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}

// Adds each collider once, until the buffer is full; counts what it could not keep too.
template <class Test> class OverlapCollector : public b2QueryCallback {
public:
    OverlapCollector(QueryFilter filter, std::span<Collider2D*> out, Test test)
        : m_Filter(filter), m_Out(out), m_Test(std::move(test)) {}

    bool ReportFixture(b2Fixture* f) override {
        if (!Accepts(m_Filter, *f)) return true;
        // A collider of several pieces is listed once: the exact test of its other pieces is spared.
        Collider2D* c = ContactDispatch::ColliderOf(f);
        const auto listed = m_Out.begin() + static_cast<std::ptrdiff_t>(m_Count);
        if (std::find(m_Out.begin(), listed, c) != listed || !m_Test(*f)) return true;
        m_Out[m_Count++] = c;
        return m_Count < m_Out.size();
    }
    size_t Count() const { return m_Count; }

private:
    QueryFilter m_Filter;
    std::span<Collider2D*> m_Out;
    Test m_Test;
    size_t m_Count = 0;
};

// Keeps hits sorted nearest first, one per collider, the nearest that fit.
class HitList {
public:
    explicit HitList(std::span<RaycastHit2D> out) : m_Out(out) {}

    void Add(const RaycastHit2D& hit) {
        for (size_t i = 0; i < m_Count; ++i)
            if (m_Out[i].collider == hit.collider) {
                if (m_Out[i].fraction <= hit.fraction) return;
                Erase(i);
                break;
            }
        if (m_Count == m_Out.size()) {
            if (m_Count == 0 || m_Out[m_Count - 1].fraction <= hit.fraction) return;
            --m_Count; // the farthest makes room
        }
        size_t at = m_Count;
        while (at > 0 && m_Out[at - 1].fraction > hit.fraction) {
            m_Out[at] = m_Out[at - 1];
            --at;
        }
        m_Out[at] = hit;
        ++m_Count;
    }
    size_t Count() const { return m_Count; }

private:
    void Erase(size_t i) {
        for (size_t j = i + 1; j < m_Count; ++j)
            m_Out[j - 1] = m_Out[j];
        --m_Count;
    }
    std::span<RaycastHit2D> m_Out;
    size_t m_Count = 0;
};

class RayCollector : public b2RayCastCallback {
public:
    RayCollector(QueryFilter filter, float length, HitList* all)
        : m_Filter(filter), m_Length(length), m_All(all) {}

    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!Accepts(m_Filter, *f)) return -1; // ignore and go on
        RaycastHit2D hit{ContactDispatch::ColliderOf(f), ToVec(point), ToVec(normal), fraction * m_Length,
                         fraction};
        if (m_All) {
            m_All->Add(hit);
            return 1; // every hit
        }
        m_Nearest = hit;
        m_Found = true;
        return fraction; // clip to the nearest so far
    }

    bool m_Found = false;
    RaycastHit2D m_Nearest;

private:
    QueryFilter m_Filter;
    float m_Length;
    HitList* m_All;
};

// A cast's direction and length, or false (logged) when they are bad.
bool CastSegment(const char* query, Vec2 origin, Vec2 direction, float& distance, Vec2& unit) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(distance) || distance < 0) {
        log::Errorf(
            "PhysicsWorld.{}: origin ({}, {}), direction ({}, {}) and distance {} must be finite, the "
            "distance not negative",
            query, origin.x, origin.y, direction.x, direction.y, distance);
        return false;
    }
    float length = direction.Length();
    if (length <= 1e-12f) {
        log::Errorf("PhysicsWorld.{}: the direction is zero", query);
        return false;
    }
    unit = direction / length;
    distance = std::min(distance, PhysicsWorld::kMaxCastDistance);
    return distance > 0; // a zero-length cast hits nothing
}

} // namespace

size_t PhysicsWorld::OverlapPoint(Vec2 point, QueryFilter filter, std::span<Collider2D*> out) {
    if (!IsFinite(point)) {
        log::Errorf("PhysicsWorld.OverlapPoint: point ({}, {}) is not finite", point.x, point.y);
        return 0;
    }
    if (out.empty()) return 0;
    FlushReattach();
    b2Vec2 p(point.x, point.y);
    OverlapCollector collector(filter, out, [p](const b2Fixture& f) { return f.TestPoint(p); });
    b2AABB box{{p.x - b2_linearSlop, p.y - b2_linearSlop}, {p.x + b2_linearSlop, p.y + b2_linearSlop}};
    m_World->QueryAABB(&collector, box);
    return collector.Count();
}

size_t PhysicsWorld::OverlapCircle(Vec2 center, float radius, QueryFilter filter,
                                   std::span<Collider2D*> out) {
    if (!IsFinite(center) || !std::isfinite(radius) || radius <= 0) {
        log::Errorf("PhysicsWorld.OverlapCircle: center ({}, {}) must be finite and radius {} positive",
                    center.x, center.y, radius);
        return 0;
    }
    if (out.empty()) return 0;
    FlushReattach();
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf({center.x, center.y}, b2Rot(0));
    OverlapCollector collector(filter, out, [&](const b2Fixture& f) {
        return b2TestOverlap(&circle, 0, f.GetShape(), 0, xf, f.GetBody()->GetTransform());
    });
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    m_World->QueryAABB(&collector, box);
    return collector.Count();
}

size_t PhysicsWorld::OverlapCapsule(Vec2 from, Vec2 to, float radius, QueryFilter filter,
                                    std::span<Collider2D*> out) {
    if (!IsFinite(from) || !IsFinite(to) || !std::isfinite(radius) || radius <= 0) {
        log::Errorf(
            "PhysicsWorld.OverlapCapsule: ends ({}, {}), ({}, {}) must be finite and radius {} positive",
            from.x, from.y, to.x, to.y, radius);
        return 0;
    }
    if ((to - from).SqrLength() <= b2_linearSlop * b2_linearSlop)
        return OverlapCircle(from, radius, filter, out);
    if (out.empty()) return 0;
    FlushReattach();
    // A rounded edge is the capsule: one distance test per fixture, where a sweep iterates.
    b2EdgeShape capsule;
    capsule.SetTwoSided({from.x, from.y}, {to.x, to.y});
    capsule.m_radius = radius;
    const b2Transform identity({0, 0}, b2Rot(0));
    OverlapCollector collector(filter, out, [&](const b2Fixture& f) {
        return b2TestOverlap(&capsule, 0, f.GetShape(), 0, identity, f.GetBody()->GetTransform());
    });
    b2AABB box;
    capsule.ComputeAABB(&box, identity, 0);
    m_World->QueryAABB(&collector, box);
    return collector.Count();
}

size_t PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, QueryFilter filter,
                                std::span<Collider2D*> out) {
    if (!IsFinite(center) || !IsFinite(size) || !std::isfinite(angleDegrees) || size.x <= 0 || size.y <= 0) {
        log::Errorf(
            "PhysicsWorld.OverlapBox: center ({}, {}), size ({}, {}) and angle {} must be finite, the size "
            "positive",
            center.x, center.y, size.x, size.y, angleDegrees);
        return 0;
    }
    if (out.empty()) return 0;
    FlushReattach();
    b2PolygonShape box;
    box.SetAsBox(std::max(size.x * 0.5f, b2_linearSlop), std::max(size.y * 0.5f, b2_linearSlop));
    b2Transform xf({center.x, center.y}, b2Rot(angleDegrees * Deg2Rad));
    OverlapCollector collector(filter, out, [&](const b2Fixture& f) {
        return b2TestOverlap(&box, 0, f.GetShape(), 0, xf, f.GetBody()->GetTransform());
    });
    b2AABB aabb;
    box.ComputeAABB(&aabb, xf, 0);
    m_World->QueryAABB(&collector, aabb);
    return collector.Count();
}

bool PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter,
                           RaycastHit2D& hit) {
    Vec2 unit;
    if (!CastSegment("Raycast", origin, direction, distance, unit)) return false;
    FlushReattach();
    RayCollector collector(filter, distance, nullptr);
    Vec2 end = origin + unit * distance;
    m_World->RayCast(&collector, {origin.x, origin.y}, {end.x, end.y});
    if (collector.m_Found) hit = collector.m_Nearest;
    return collector.m_Found;
}

size_t PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter,
                                std::span<RaycastHit2D> out) {
    Vec2 unit;
    if (!CastSegment("RaycastAll", origin, direction, distance, unit) || out.empty()) return 0;
    FlushReattach();
    HitList hits(out);
    RayCollector collector(filter, distance, &hits);
    Vec2 end = origin + unit * distance;
    m_World->RayCast(&collector, {origin.x, origin.y}, {end.x, end.y});
    return hits.Count();
}

size_t PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                   QueryFilter filter, std::span<RaycastHit2D> out) {
    if (!std::isfinite(radius) || radius <= 0) {
        log::Errorf("PhysicsWorld.CircleCastAll: radius {} must be positive and finite", radius);
        return 0;
    }
    Vec2 unit;
    if (!CastSegment("CircleCastAll", origin, direction, distance, unit) || out.empty()) return 0;
    FlushReattach();
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform start({origin.x, origin.y}, b2Rot(0));
    b2Vec2 travel(unit.x * distance, unit.y * distance);
    b2AABB box;
    circle.ComputeAABB(&box, start, 0);
    box.lowerBound = b2Min(box.lowerBound, box.lowerBound + travel);
    box.upperBound = b2Max(box.upperBound, box.upperBound + travel);

    HitList hits(out);
    struct Sweep : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (!Accepts(filter, *f)) return true;
            const b2Transform& xf = f->GetBody()->GetTransform();
            Collider2D* c = ContactDispatch::ColliderOf(f);
            if (b2TestOverlap(circle, 0, f->GetShape(), 0, *start, xf)) {
                // Starting inside: a hit at once, facing back along the cast.
                hits->Add({c, {start->p.x, start->p.y}, -unit, 0, 0});
                return true;
            }
            b2ShapeCastInput input;
            input.proxyA.Set(f->GetShape(), 0);
            input.proxyB.Set(circle, 0);
            input.transformA = xf;
            input.transformB = *start;
            input.translationB = travel;
            b2ShapeCastOutput output;
            if (b2ShapeCast(&output, &input) && output.lambda <= 1)
                hits->Add(
                    {c, ToVec(output.point), ToVec(output.normal), output.lambda * distance, output.lambda});
            return true;
        }
        QueryFilter filter;
        const b2CircleShape* circle;
        const b2Transform* start;
        b2Vec2 travel;
        Vec2 unit;
        float distance;
        HitList* hits;
    } sweep;
    sweep.filter = filter;
    sweep.circle = &circle;
    sweep.start = &start;
    sweep.travel = travel;
    sweep.unit = unit;
    sweep.distance = distance;
    sweep.hits = &hits;
    m_World->QueryAABB(&sweep, box);
    return hits.Count();
}

} // namespace platform::physics
