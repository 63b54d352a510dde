#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeBuild.h"

#include <box2d/box2d.h>
#include <cmath>

namespace platform::physics {
namespace {

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
    case BodyType::Dynamic:
        return b2_dynamicBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    }
    return b2_dynamicBody;
}

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}

bool Finite(float v) {
    return std::isfinite(v);
}

} // namespace

Rigidbody2D::~Rigidbody2D() = default;

bool Rigidbody2D::Refuse(const char* what) const {
    log::Errorf("Rigidbody2D on '{}': {}", GetObject().Path(), what);
    return false;
}

void Rigidbody2D::Awake() {
    m_World = &GetEngine().Service<PhysicsWorld>();
}

void Rigidbody2D::OnEnable() {
    CreateBody();
}

void Rigidbody2D::OnDisable() {
    DestroyBody();
}

void Rigidbody2D::CreateBody() {
    if (m_Link.body) return;
    StartPose pose = TakeStartPose(GetObject(), "Rigidbody2D");
    b2BodyDef def;
    def.type = ToBox2D(m_Type);
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
    def.linearVelocity = ToB2(m_Velocity);
    def.angularVelocity = m_AngularVelocity;
    def.linearDamping = m_Drag;
    def.angularDamping = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    def.fixedRotation = (m_Constraints & constraints::FreezeRotation) != 0;
    def.enabled = m_Simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Link.body = m_World->Box2D().CreateBody(&def);
    m_Link.object = &GetObject();
    m_Link.rigidbody = this;
    m_Link.lastXY = pose.position.xy();
    m_Link.lastRotation = pose.rotation;
    m_Link.lastAngle = def.angle;
    m_Link.syncedStamp = 0;
    m_Link.badPoseLogged = false;
    m_World->AddLink(m_Link);
    m_World->BindForces(GetObject(), m_Link.body);
    RefreshMass();
    UpdateStepWork();

    // Colliders already in the world below this object whose nearest body is now this one
    // move over (those enabled later attach themselves).
    std::vector<Collider2D*> adopt;
    auto walk = [&](auto& self, Object& o) -> void {
        if (!o.ActiveInHierarchy()) return;
        if (&o != &GetObject())
            for (const auto& c : o.Components())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->m_Link.body)
                    return; // a nearer body owns this branch
        for (const auto& c : o.Components())
            if (auto* col = dynamic_cast<Collider2D*>(c.get());
                col && col->m_Active && col->m_Rigidbody != this)
                adopt.push_back(col);
        for (size_t i = 0; i < o.ChildCount(); ++i)
            self(self, *o.Child(i));
    };
    walk(walk, GetObject());
    for (Collider2D* c : adopt) {
        c->Detach();
        c->Attach();
    }
}

void Rigidbody2D::DestroyBody() {
    if (!m_Link.body) return;
    // Colliders go first, one by one, so that their exits are handed out while they live;
    // those still enabled find another body, or their own, before the next step.
    while (!m_Colliders.empty()) {
        Collider2D* c = m_Colliders.back();
        c->Detach();
        if (c->m_Active) m_World->QueueReattach(*c);
    }
    m_World->RemoveStepWork(*this);
    m_World->RemoveLink(m_Link);
    m_World->BindForces(GetObject(), nullptr);
    m_World->Box2D().DestroyBody(m_Link.body);
    m_Link.body = nullptr;
    m_Velocity = {};
    m_AngularVelocity = 0;
    m_HasMove = m_HasTurn = false;
}

void Rigidbody2D::RefreshMass() {
    b2Body* b = m_Link.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // The shapes give the distribution, the component the total.
    if (md.mass > 0) {
        md.I *= m_Mass / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = m_Mass;
    b->SetMassData(&md);
}

void Rigidbody2D::SetType(BodyType type) {
    if (type == m_Type) return;
    m_Type = type;
    if (!m_Link.body) return;
    // Box2D drops every contact of the body here; the world holds them over to the next step.
    m_World->m_Dispatch.BeginHoldover();
    m_Link.body->SetType(ToBox2D(type));
    m_World->m_Dispatch.EndHoldover();
    // SetType only touches the proxies, which Box2D pairs at the end of the next step; a
    // same-place teleport makes it pair them at its start, so held contacts come back in time.
    m_Link.body->SetTransform(m_Link.body->GetPosition(), m_Link.body->GetAngle());
    RefreshMass();
}

bool Rigidbody2D::SetMass(float mass) {
    if (!Finite(mass) || mass <= 0)
        return Refuse(Format("mass {} must be positive and finite", mass).c_str());
    m_Mass = mass;
    RefreshMass();
    return true;
}

bool Rigidbody2D::SetDrag(float drag) {
    if (!Finite(drag) || drag < 0)
        return Refuse(Format("drag {} must be finite and not negative", drag).c_str());
    m_Drag = drag;
    if (m_Link.body) m_Link.body->SetLinearDamping(drag);
    return true;
}

bool Rigidbody2D::SetAngularDrag(float drag) {
    if (!Finite(drag) || drag < 0)
        return Refuse(Format("angular drag {} must be finite and not negative", drag).c_str());
    m_AngularDrag = drag;
    if (m_Link.body) m_Link.body->SetAngularDamping(drag);
    return true;
}

bool Rigidbody2D::SetGravityScale(float scale) {
    if (!Finite(scale)) return Refuse(Format("gravity scale {} is not finite", scale).c_str());
    m_GravityScale = scale;
    if (m_Link.body) m_Link.body->SetGravityScale(scale);
    return true;
}

void Rigidbody2D::SetConstraints(uint8_t flags) {
    m_Constraints = flags & constraints::FreezeAll;
    if (!m_Link.body) return;
    bool fixed = (m_Constraints & constraints::FreezeRotation) != 0;
    if (m_Link.body->IsFixedRotation() != fixed) {
        m_Link.body->SetFixedRotation(fixed);
        RefreshMass();
    }
    UpdateStepWork();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == m_Simulated) return;
    m_Simulated = simulated;
    b2Body* b = m_Link.body;
    if (!b) return;
    if (simulated) {
        b->SetEnabled(true);
        return;
    }
    auto& dispatch = m_World->m_Dispatch;
    for (size_t i = 0; i < m_Colliders.size(); ++i)
        dispatch.BeforeTeardown(*m_Colliders[i], m_Colliders[i]->m_Fixtures);
    if (m_Link.body == b && !m_Simulated) b->SetEnabled(false);
    for (size_t i = 0; i < m_Colliders.size(); ++i)
        dispatch.AfterTeardown(*m_Colliders[i]);
}

Vec2 Rigidbody2D::Velocity() const {
    if (!m_Link.body) return m_Velocity;
    b2Vec2 v = m_Link.body->GetLinearVelocity();
    return {v.x, v.y};
}

bool Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (!IsFinite(velocity))
        return Refuse(Format("velocity ({}, {}) is not finite", velocity.x, velocity.y).c_str());
    if (m_Link.body)
        m_Link.body->SetLinearVelocity(ToB2(velocity));
    else
        m_Velocity = velocity;
    return true;
}

float Rigidbody2D::AngularVelocity() const {
    return (m_Link.body ? m_Link.body->GetAngularVelocity() : m_AngularVelocity) * Rad2Deg;
}

bool Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Finite(degreesPerSecond))
        return Refuse(Format("angular velocity {} is not finite", degreesPerSecond).c_str());
    if (m_Link.body)
        m_Link.body->SetAngularVelocity(degreesPerSecond * Deg2Rad);
    else
        m_AngularVelocity = degreesPerSecond * Deg2Rad;
    return true;
}

Vec2 Rigidbody2D::Position() const {
    if (!m_Link.body) return GetTransform().Position().xy();
    b2Vec2 p = m_Link.body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    return (m_Link.body ? m_Link.body->GetAngle() : ZAngle(GetTransform().Rotation())) * Rad2Deg;
}

bool Rigidbody2D::SetPosition(Vec2 position) {
    if (!IsFinite(position))
        return Refuse(Format("position ({}, {}) is not finite", position.x, position.y).c_str());
    Transform& t = GetTransform();
    t.SetPosition({position.x, position.y, t.Position().z});
    if (m_Link.body) m_World->Teleport(m_Link, t.Position(), t.Rotation());
    return true;
}

bool Rigidbody2D::SetRotation(float degrees) {
    if (!Finite(degrees)) return Refuse(Format("rotation {} is not finite", degrees).c_str());
    Transform& t = GetTransform();
    t.SetRotation(Quat::AngleAxis(degrees, {0, 0, 1}));
    if (m_Link.body) m_World->Teleport(m_Link, t.Position(), t.Rotation());
    return true;
}

bool Rigidbody2D::MovePosition(Vec2 target) {
    if (!IsFinite(target))
        return Refuse(Format("move target ({}, {}) is not finite", target.x, target.y).c_str());
    if (!m_Link.body) return false;
    m_MoveTarget = target;
    m_HasMove = true;
    UpdateStepWork();
    return true;
}

bool Rigidbody2D::MoveRotation(float degrees) {
    if (!Finite(degrees)) return Refuse(Format("move rotation {} is not finite", degrees).c_str());
    if (!m_Link.body) return false;
    m_TurnTarget = degrees * Deg2Rad;
    m_HasTurn = true;
    UpdateStepWork();
    return true;
}

bool Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    if (!IsFinite(force)) return Refuse(Format("force ({}, {}) is not finite", force.x, force.y).c_str());
    if (!m_Link.body) return false;
    if (mode == ForceMode::Impulse)
        m_Link.body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        m_Link.body->ApplyForceToCenter(ToB2(force), true);
    return true;
}

bool Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    if (!IsFinite(force) || !IsFinite(worldPoint))
        return Refuse(
            Format("force ({}, {}) at ({}, {}) is not finite", force.x, force.y, worldPoint.x, worldPoint.y)
                .c_str());
    if (!m_Link.body) return false;
    if (mode == ForceMode::Impulse)
        m_Link.body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        m_Link.body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    return true;
}

bool Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    if (!Finite(torque)) return Refuse(Format("torque {} is not finite", torque).c_str());
    if (!m_Link.body) return false;
    if (mode == ForceMode::Impulse)
        m_Link.body->ApplyAngularImpulse(torque, true);
    else
        m_Link.body->ApplyTorque(torque, true);
    return true;
}

bool Rigidbody2D::IsAwake() const {
    return m_Link.body && m_Link.body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (m_Link.body) m_Link.body->SetAwake(true);
}

void Rigidbody2D::UpdateStepWork() {
    bool needed = m_Link.body && (m_HasMove || m_HasTurn || (m_Constraints & constraints::FreezePosition));
    if (needed)
        m_World->AddStepWork(*this);
    else
        m_World->RemoveStepWork(*this);
}

void Rigidbody2D::BeforeStep(float dt) {
    b2Body* b = m_Link.body;
    if (m_HasMove || m_HasTurn) {
        b2Vec2 v = b->GetLinearVelocity();
        m_SavedVelocity = {v.x, v.y};
        m_SavedAngular = b->GetAngularVelocity();
        // Moving there over the step, rather than teleporting, is what pushes others aside.
        if (m_HasMove) b->SetLinearVelocity((1.0f / dt) * (ToB2(m_MoveTarget) - b->GetPosition()));
        if (m_HasTurn) {
            float delta = std::remainder(m_TurnTarget - b->GetAngle(), 2.0f * std::numbers::pi_v<float>);
            b->SetAngularVelocity(delta / dt);
        }
        b->SetAwake(true);
    }
    if (m_Constraints & constraints::FreezePosition) {
        b2Vec2 p = b->GetPosition();
        m_FrozenAt = {p.x, p.y};
        b2Vec2 v = b->GetLinearVelocity();
        if (m_Constraints & constraints::FreezePositionX) v.x = 0;
        if (m_Constraints & constraints::FreezePositionY) v.y = 0;
        b->SetLinearVelocity(v);
    }
}

void Rigidbody2D::AfterStep() {
    b2Body* b = m_Link.body;
    if (m_HasMove || m_HasTurn) {
        if (m_HasMove) b->SetLinearVelocity(ToB2(m_SavedVelocity));
        if (m_HasTurn) b->SetAngularVelocity(m_SavedAngular);
        m_HasMove = m_HasTurn = false;
    }
    if (m_Constraints & constraints::FreezePosition) {
        b2Vec2 p = b->GetPosition();
        b2Vec2 v = b->GetLinearVelocity();
        if (m_Constraints & constraints::FreezePositionX) p.x = m_FrozenAt.x, v.x = 0;
        if (m_Constraints & constraints::FreezePositionY) p.y = m_FrozenAt.y, v.y = 0;
        if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
        b->SetLinearVelocity(v);
    }
}

} // namespace platform::physics
