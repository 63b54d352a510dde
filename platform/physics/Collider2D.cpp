#include "platform/physics/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuild.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace platform::physics {
namespace {

// Box2D keeps a fixture's proxies to itself; a member pointer formed in a derived class
// reaches them under the ordinary access rules.
struct FixtureAccess : b2Fixture {
    static b2FixtureProxy& Proxy(b2Fixture& f, int32 child) {
        return (f.*(&FixtureAccess::m_proxies))[child];
    }
};

bool Loose(const b2AABB& fat, const b2AABB& box) {
    // A fresh insert leaves one margin round the shape; more than two is left over from a
    // larger shape.
    const float slack = 2 * b2_aabbExtension;
    return box.lowerBound.x - fat.lowerBound.x > slack || box.lowerBound.y - fat.lowerBound.y > slack ||
           fat.upperBound.x - box.upperBound.x > slack || fat.upperBound.y - box.upperBound.y > slack;
}

// Box2D only grows a proxy's fat box when its shape no longer fits: one that shrank (a unit
// scaled down after it was placed) would keep pairing with everything its old size reached,
// every step, until it moved far enough. Each proxy left loose is inserted afresh round its
// shape, as Box2D itself makes them; only those, since a dig stroke rebuilds many cells
// between two steps. Contacts are left alone: those whose boxes no longer meet end in the
// next step as usual.
void RefitProxies(b2Body& body) {
    body.SetTransform(body.GetPosition(), body.GetAngle()); // boxes follow the shapes
    if (!body.IsEnabled()) return; // no proxies until it is enabled again, made to fit then
    b2BroadPhase& broadPhase =
        const_cast<b2ContactManager&>(body.GetWorld()->GetContactManager()).m_broadPhase;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2FixtureProxy& proxy = FixtureAccess::Proxy(*f, child);
            if (!Loose(broadPhase.GetFatAABB(proxy.proxyId), proxy.aabb)) continue;
            broadPhase.DestroyProxy(proxy.proxyId);
            proxy.proxyId = broadPhase.CreateProxy(proxy.aabb, &proxy);
        }
}

b2Shape::Type Box2DKind(ShapeDesc::Kind kind) {
    switch (kind) {
    case ShapeDesc::Kind::Circle:
        return b2Shape::e_circle;
    case ShapeDesc::Kind::Polygon:
        return b2Shape::e_polygon;
    case ShapeDesc::Kind::Edge:
        return b2Shape::e_edge;
    }
    return b2Shape::e_circle;
}

// Writes `d` into `shape`, which must be of the matching kind.
void Assign(b2Shape& shape, const ShapeDesc& d) {
    switch (d.kind) {
    case ShapeDesc::Kind::Circle: {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_p = d.v[0];
        circle.m_radius = d.radius;
        break;
    }
    case ShapeDesc::Kind::Polygon:
        SetConvex(static_cast<b2PolygonShape&>(shape), d);
        break;
    case ShapeDesc::Kind::Edge:
        static_cast<b2EdgeShape&>(shape).SetTwoSided(d.v[0], d.v[1]);
        break;
    }
}

Collider2D* OtherSide(const b2Contact& c, const Collider2D& self) {
    Collider2D* a = ContactDispatch::ColliderOf(c.GetFixtureA());
    Collider2D* b = ContactDispatch::ColliderOf(c.GetFixtureB());
    if (a == &self) return b;
    if (b == &self) return a;
    return nullptr;
}

} // namespace

Object& Collision2D::OtherObject() const {
    return otherCollider->GetObject();
}

Rigidbody2D* RaycastHit2D::Rigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

Collider2D::~Collider2D() = default;

bool Collider2D::Refuse(std::string_view message) const {
    log::Errorf("{} on '{}': {}", TypeName(), GetObject().Path(), message);
    return false;
}

void Collider2D::Awake() {
    m_World = &GetEngine().Service<PhysicsWorld>();
    m_Layer = GetObject().Layer();
}

void Collider2D::OnEnable() {
    m_Active = true;
    Attach();
}

void Collider2D::OnDisable() {
    m_Active = false;
    m_World->CancelReattach(*this);
    Detach();
}

void Collider2D::OnDestroy() {
    m_World->CancelReattach(*this);
}

void Collider2D::OnLayerChanged() {
    m_Layer = GetObject().Layer();
    ApplyFilter();
}

Object& Collider2D::BodyObject() const {
    return m_Rigidbody ? m_Rigidbody->GetObject() : GetObject();
}

void Collider2D::Attach() {
    if (!m_Active || m_Rigidbody || m_OwnBody.body) return;
    // The nearest body up the parents that is in the world.
    for (Object* o = &GetObject(); o && !m_Rigidbody; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && !rb->IsDestroyed() && rb->m_Link.body) {
                m_Rigidbody = rb;
                break;
            }
    if (m_Rigidbody) {
        m_Rigidbody->m_Colliders.push_back(this);
    } else {
        StartPose pose = TakeStartPose(GetObject(), TypeName());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(pose.position.x, pose.position.y);
        def.angle = pose.angle;
        m_OwnBody.body = m_World->Box2D().CreateBody(&def);
        m_OwnBody.object = &GetObject();
        m_OwnBody.lastXY = pose.position.xy();
        m_OwnBody.lastRotation = pose.rotation;
        m_OwnBody.lastAngle = def.angle;
        m_OwnBody.syncedStamp = 0;
        m_World->AddLink(m_OwnBody);
    }
    std::vector<ShapeDesc> shapes;
    shapes.swap(m_World->m_Shapes);
    if (BuildInto(shapes)) ApplyShapes(shapes);
    shapes.clear();
    m_World->m_Shapes.swap(shapes);
    if (m_Rigidbody) m_Rigidbody->RefreshMass();
    FlushBroadPhase(*m_World);
}

void Collider2D::Detach() {
    m_World->m_Dispatch.BeforeTeardown(*this, m_Fixtures);
    DestroyFixtures();
    if (Rigidbody2D* rb = std::exchange(m_Rigidbody, nullptr)) {
        std::erase(rb->m_Colliders, this);
        rb->RefreshMass();
    }
    if (m_OwnBody.body) {
        m_World->RemoveLink(m_OwnBody);
        m_World->Box2D().DestroyBody(m_OwnBody.body);
        m_OwnBody.body = nullptr;
    }
    m_PairCounts.clear();
    m_World->m_Dispatch.AfterTeardown(*this);
}

// Box2D keeps moved proxies in a buffer until the next step, and removing a proxy scans that
// buffer: many rebuilds between two steps (a dig stroke cutting cells) would grow quadratic.
// Pairing the moved proxies every few rebuilds keeps the buffer short; it is the work the step
// would do anyway.
void Collider2D::FlushBroadPhase(PhysicsWorld& physics) {
    constexpr int kRebuildsPerFlush = 16;
    if (++physics.m_RebuildsSinceFlush < kRebuildsPerFlush) return;
    b2World& world = physics.Box2D();
    if (world.IsLocked()) return;
    physics.m_RebuildsSinceFlush = 0;
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
}

void Collider2D::DestroyFixtures() {
    if (m_Fixtures.empty()) return;
    b2Body* body = m_Fixtures.front()->GetBody();
    for (b2Fixture* f : m_Fixtures)
        body->DestroyFixture(f);
    m_Fixtures.clear();
}

bool Collider2D::BuildInto(std::vector<ShapeDesc>& shapes) const {
    ShapeFrame frame = ShapeFrame::Between(GetObject(), BodyObject());
    if (!frame.Invertible()) return Refuse("its object's scale flattens it");
    return BuildShapes(frame, shapes);
}

void Collider2D::ApplyShapes(const std::vector<ShapeDesc>& shapes) {
    b2Body* body = m_Rigidbody ? m_Rigidbody->m_Link.body : m_OwnBody.body;
    if (!body) return;
    // Fixtures keep their place while the kind of shape there stays; the rest are replaced.
    size_t keep = 0;
    while (keep < m_Fixtures.size() && keep < shapes.size() &&
           m_Fixtures[keep]->GetType() == Box2DKind(shapes[keep].kind))
        ++keep;
    if (keep < m_Fixtures.size()) {
        std::span<b2Fixture* const> leaving(m_Fixtures.data() + keep, m_Fixtures.size() - keep);
        m_World->m_Dispatch.BeforeTeardown(*this, leaving);
        for (size_t i = keep; i < m_Fixtures.size(); ++i)
            body->DestroyFixture(m_Fixtures[i]);
        m_Fixtures.resize(keep);
        m_World->m_Dispatch.AfterTeardown(*this);
        // A listener may have taken this collider out of the world, or rebuilt it, meanwhile.
        if (!m_Active || (m_Rigidbody ? m_Rigidbody->m_Link.body : m_OwnBody.body) != body ||
            m_Fixtures.size() != keep)
            return;
    }
    for (size_t i = 0; i < keep; ++i)
        Assign(*m_Fixtures[i]->GetShape(), shapes[i]);
    if (keep > 0) {
        // Shapes changed in place: refit their broad-phase boxes and let contacts update.
        RefitProxies(*body);
        if (body->GetType() != b2_staticBody) body->SetAwake(true);
        for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next)
            ce->other->SetAwake(true);
    }
    for (size_t i = keep; i < shapes.size(); ++i) {
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        b2Shape* shape = &circle;
        if (shapes[i].kind == ShapeDesc::Kind::Polygon) shape = &polygon;
        if (shapes[i].kind == ShapeDesc::Kind::Edge) shape = &edge;
        Assign(*shape, shapes[i]);
        b2FixtureDef def;
        def.shape = shape;
        def.density = 1;
        def.friction = m_Friction;
        def.restitution = m_Bounciness;
        def.isSensor = m_Trigger;
        def.filter.categoryBits = static_cast<uint16>(m_Layer);
        def.filter.maskBits = 0xFFFF;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        m_Fixtures.push_back(body->CreateFixture(&def));
    }
}

bool Collider2D::GeometryChanged() {
    if (!m_Rigidbody && !m_OwnBody.body) {
        // Not in the world: check the geometry all the same, so that bad input is refused now.
        std::vector<ShapeDesc> shapes;
        return BuildShapes(ShapeFrame{}, shapes);
    }
    std::vector<ShapeDesc> shapes;
    shapes.swap(m_World->m_Shapes);
    bool ok = BuildInto(shapes);
    if (ok) ApplyShapes(shapes);
    shapes.clear();
    m_World->m_Shapes.swap(shapes);
    if (ok && m_Rigidbody) m_Rigidbody->RefreshMass();
    if (ok) FlushBroadPhase(*m_World);
    return ok;
}

void Collider2D::Refresh() {
    GeometryChanged();
}

bool Collider2D::SetOffset(Vec2 offset) {
    if (!IsFinite(offset)) return Refuse(Format("offset ({}, {}) is not finite", offset.x, offset.y));
    Vec2 old = std::exchange(m_Offset, offset);
    if (!GeometryChanged()) {
        m_Offset = old;
        return false;
    }
    return true;
}

void Collider2D::SetTrigger(bool trigger) {
    if (trigger == m_Trigger) return;
    m_Trigger = trigger;
    if (m_Fixtures.empty()) return;
    // Box2D would carry a touching contact across the switch without a word: end them all
    // and let the next step begin them as the new kind.
    m_World->m_Dispatch.BeforeTeardown(*this, m_Fixtures);
    DestroyFixtures();
    m_World->m_Dispatch.AfterTeardown(*this);
    GeometryChanged();
}

bool Collider2D::SetFriction(float friction) {
    if (!std::isfinite(friction) || friction < 0)
        return Refuse(Format("friction {} must be finite and not negative", friction));
    m_Friction = friction;
    for (b2Fixture* f : m_Fixtures)
        f->SetFriction(friction);
    if (!m_Fixtures.empty())
        for (b2ContactEdge* ce = m_Fixtures.front()->GetBody()->GetContactList(); ce; ce = ce->next)
            if (OtherSide(*ce->contact, *this)) ce->contact->ResetFriction();
    return true;
}

bool Collider2D::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness) || bounciness < 0)
        return Refuse(Format("bounciness {} must be finite and not negative", bounciness));
    m_Bounciness = bounciness;
    for (b2Fixture* f : m_Fixtures)
        f->SetRestitution(bounciness);
    if (!m_Fixtures.empty())
        for (b2ContactEdge* ce = m_Fixtures.front()->GetBody()->GetContactList(); ce; ce = ce->next)
            if (OtherSide(*ce->contact, *this)) ce->contact->ResetRestitution();
    return true;
}

void Collider2D::ApplyFilter() {
    for (b2Fixture* f : m_Fixtures) {
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = static_cast<uint16>(m_Layer);
        f->SetFilterData(filter); // refilters its contacts before the next step
    }
    // Pairs the new layer allows are found at the start of the next step, not its end.
    if (b2Body* body = m_Fixtures.empty() ? nullptr : m_Fixtures.front()->GetBody())
        body->SetTransform(body->GetPosition(), body->GetAngle());
}

void Collider2D::GetContacts(std::vector<Collider2D*>& out) const {
    out.clear();
    if (m_Fixtures.empty()) return;
    for (b2ContactEdge* ce = m_Fixtures.front()->GetBody()->GetContactList(); ce; ce = ce->next) {
        if (!ce->contact->IsTouching()) continue;
        Collider2D* other = OtherSide(*ce->contact, *this);
        if (!other) continue;
        // Two single-fixture colliders meet through one contact; only pieces need the check.
        if ((m_MultiPiece || other->m_MultiPiece) && std::find(out.begin(), out.end(), other) != out.end())
            continue;
        out.push_back(other);
    }
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (m_Fixtures.empty()) return false;
    for (b2ContactEdge* ce = m_Fixtures.front()->GetBody()->GetContactList(); ce; ce = ce->next)
        if (ce->contact->IsTouching() && OtherSide(*ce->contact, *this) == &other) return true;
    return false;
}

bool Collider2D::IsTouchingLayers(uint32_t layerMask) const {
    if (m_Fixtures.empty()) return false;
    for (b2ContactEdge* ce = m_Fixtures.front()->GetBody()->GetContactList(); ce; ce = ce->next)
        if (ce->contact->IsTouching())
            if (Collider2D* other = OtherSide(*ce->contact, *this);
                other && (layerMask & LayerBit(other->m_Layer)))
                return true;
    return false;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    b2Vec2 p(worldPoint.x, worldPoint.y);
    return std::any_of(m_Fixtures.begin(), m_Fixtures.end(), [&](b2Fixture* f) { return f->TestPoint(p); });
}

} // namespace platform::physics
