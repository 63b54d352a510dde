#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/storage/PackagedAssets.h"

#include <box2d/box2d.h>
#include <cmath>
#include <ctime>

namespace platform::physics {
namespace {

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

bool FiniteQuat(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

template <class T> void AddIndexed(std::vector<T*>& list, T& item, int32_t& index) {
    if (index >= 0) return;
    index = static_cast<int32_t>(list.size());
    list.push_back(&item);
}

// The links sit in their components, their bodies in Box2D's blocks and their objects elsewhere
// again: a walk over thousands of them waits on memory at every link unless it fetches ahead,
// the link first and what it points to once the link has arrived.
constexpr size_t kLinkAhead = 16, kPointeeAhead = 8;

inline void FetchObject(const Object* o) {
    const char* t = reinterpret_cast<const char*>(&o->GetTransform());
    __builtin_prefetch(o);
    __builtin_prefetch(t);
    __builtin_prefetch(t + 64);
}

// Swap-and-pop; `indexOf` reaches the moved item's index field.
template <class T, class IndexOf> void RemoveIndexed(std::vector<T*>& list, int32_t& index, IndexOf indexOf) {
    if (index < 0) return;
    T* last = list.back();
    list[static_cast<size_t>(index)] = last;
    indexOf(*last) = index;
    list.pop_back();
    index = -1;
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : m_Engine(engine), m_World(std::make_unique<b2World>(b2Vec2(0, 0))) {
    // Discrete collision, as the game was tuned with. Box2D's time-of-impact pass (on by default)
    // runs for every dynamic body against every static shape; with a crowd pressed into the sand
    // it took most of a frame, and nothing here moves fast enough to pass through a collider
    // in one step.
    m_World->SetContinuousPhysics(false);
    m_World->SetContactFilter(&m_Dispatch);
    m_World->SetContactListener(&m_Dispatch);
    LoadLayerMatrix(DefaultLayerMatrixPath());
    m_StepSystem = engine.AddSystem(FramePhase::FixedPhysics, [this] {
        if (m_AutoSimulation && !m_Paused) Step(m_Engine.GetTime().FixedDeltaTime());
    });
    m_ContactSystem = engine.AddSystem(FramePhase::FixedContacts, [this] { m_Dispatch.DispatchAll(); });
}

PhysicsWorld::~PhysicsWorld() {
    m_Engine.RemoveSystem(m_StepSystem);
    m_Engine.RemoveSystem(m_ContactSystem);
}

std::filesystem::path PhysicsWorld::DefaultLayerMatrixPath() {
    return platform::storage::PackagedAssets::Root() / "settings/Physics2DSettings.json";
}

Vec2 PhysicsWorld::Gravity() const {
    b2Vec2 g = m_World->GetGravity();
    return {g.x, g.y};
}

bool PhysicsWorld::SetGravity(Vec2 gravity) {
    if (!IsFinite(gravity)) {
        log::Errorf("PhysicsWorld: gravity ({}, {}) is not finite", gravity.x, gravity.y);
        return false;
    }
    m_World->SetGravity({gravity.x, gravity.y});
    return true;
}

void PhysicsWorld::SetIterations(int velocity, int position) {
    if (velocity < 1 || position < 1) {
        log::Errorf("PhysicsWorld: iterations {} and {} must be at least 1", velocity, position);
        return;
    }
    m_VelocityIterations = velocity;
    m_PositionIterations = position;
}

bool PhysicsWorld::Simulate(float dt) {
    if (m_AutoSimulation) {
        log::Error("PhysicsWorld.Simulate: automatic simulation is on; turn it off to step by script");
        return false;
    }
    if (!std::isfinite(dt) || dt <= 0) {
        log::Errorf("PhysicsWorld.Simulate: step {} must be positive and finite", dt);
        return false;
    }
    Step(dt);
    m_Dispatch.DispatchAll();
    return true;
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    for (const ForceRecord& f : m_Forces) {
        if (!f.body) continue;
        b2Vec2 force = f.force;
        if (f.relative.x != 0 || f.relative.y != 0) force += f.body->GetWorldVector(f.relative);
        f.body->ApplyForceToCenter(force, true);
        if (f.torque != 0) f.body->ApplyTorque(f.torque, true);
    }
    for (Rigidbody2D* rb : m_StepWork)
        rb->BeforeStep(dt);
    const double before = ThreadCpuMs();
    m_World->Step(dt, m_VelocityIterations, m_PositionIterations);
    m_Box2DStepMs += ThreadCpuMs() - before;
    m_RebuildsSinceFlush = 0; // the step paired every waiting proxy
    ++m_StepCount;
    // No game code runs between here and the write-back, so the list stays as it is.
    for (Rigidbody2D* rb : m_StepWork)
        rb->AfterStep();
    for (size_t i = m_StepWork.size(); i-- > 0;)
        m_StepWork[i]->UpdateStepWork();
    WriteBack();
    m_Dispatch.SettleHoldovers();
}

void PhysicsWorld::SyncTransforms() {
    FlushReattach();
    BodyLink* const* links = m_Links.data();
    const size_t count = m_Links.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kLinkAhead < count) __builtin_prefetch(links[i + kLinkAhead]);
        if (i + kPointeeAhead < count) FetchObject(links[i + kPointeeAhead]->object);
        BodyLink* link = links[i];
        const Object& o = *link->object;
        const Transform& t = o.GetTransform();
        // Most bodies sit on root objects, whose local pose is their world pose.
        bool root = o.Parent() == nullptr;
        // The world pose of a child costs a walk to the root; a still one is known from its
        // stamp: the sand's cells, and a body's own child (a unit in its crowd) that the game
        // left alone since the last write-back took its stamp.
        const uint64_t stamp = root ? 0 : t.WorldStamp();
        if (stamp != 0 && stamp == link->syncedStamp) continue;
        Vec3 p = root ? t.LocalPosition() : t.Position();
        Quat q = root ? t.LocalRotation() : t.Rotation();
        if (p.x != link->lastXY.x || p.y != link->lastXY.y || q != link->lastRotation) Teleport(*link, p, q);
        link->syncedStamp = stamp;
    }
}

void PhysicsWorld::Teleport(BodyLink& link, Vec3 p, Quat q) {
    if (!IsFinite(p) || !FiniteQuat(q)) {
        if (!link.badPoseLogged)
            log::Errorf(
                "PhysicsWorld: '{}' was moved to a position or rotation that is not finite; its body stays "
                "where it was",
                link.object->Path());
        link.badPoseLogged = true;
        return;
    }
    link.badPoseLogged = false;
    // A move that leaves the rotation alone keeps the body's own (unwrapped) angle.
    float angle = q == link.lastRotation ? link.body->GetAngle() : ZAngle(q);
    link.body->SetTransform({p.x, p.y}, angle);
    if (link.body->GetType() != b2_staticBody) link.body->SetAwake(true);
    link.lastXY = {p.x, p.y};
    link.lastRotation = q;
    link.lastAngle = angle;
}

void PhysicsWorld::WriteBack() {
    BodyLink* const* links = m_Links.data();
    const size_t count = m_Links.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kLinkAhead < count) __builtin_prefetch(links[i + kLinkAhead]);
        // Only bodies are written back: the static colliders' links (the sand's cells) need
        // nothing more fetched.
        if (i + kPointeeAhead < count && links[i + kPointeeAhead]->rigidbody) {
            const BodyLink* ahead = links[i + kPointeeAhead];
            __builtin_prefetch(ahead->body);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead->body) + 64);
            FetchObject(ahead->object);
        }
        BodyLink* link = links[i];
        // A collider without a rigidbody has a static body of its own for good.
        if (!link->rigidbody) continue;
        const b2Body* b = link->body;
        if (b->GetType() == b2_staticBody) continue;
        const b2Vec2& p = b->GetPosition();
        float angle = b->GetAngle();
        bool moved = p.x != link->lastXY.x || p.y != link->lastXY.y;
        bool turned = angle != link->lastAngle;
        if (!moved && !turned) continue;
        Transform& t = link->object->GetTransform();
        bool root = link->object->Parent() == nullptr;
        if (moved) {
            // z is the object's own.
            if (root) {
                t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
                link->lastXY = {p.x, p.y};
            } else {
                t.SetPosition({p.x, p.y, t.Position().z});
                link->lastXY = t.Position().xy(); // as read back, so the next sync sees no move
            }
        }
        if (turned) {
            Quat q = Quat::AngleAxis(angle * Rad2Deg, {0, 0, 1});
            if (root)
                t.SetLocalRotation(q);
            else
                t.SetRotation(q);
            link->lastRotation = root ? q : t.Rotation();
            link->lastAngle = angle;
        }
        // A child's pose as written is its synced pose: the stamp lets the next sync skip the walk
        // to the root. Its matrix is made here rather than when it is drawn.
        link->syncedStamp = root ? 0 : t.WorldStamp();
    }
}

void PhysicsWorld::SetLayerMatrix(const LayerMatrix& matrix) {
    m_Matrix = matrix;
    RefilterAll();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    m_Matrix.Set(a, b, collide);
    RefilterAll();
}

bool PhysicsWorld::LoadLayerMatrix(const std::filesystem::path& path) {
    if (!m_Matrix.LoadFile(path)) return false;
    RefilterAll();
    return true;
}

void PhysicsWorld::RefilterAll() {
    for (b2Body* b = m_World->GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            f->Refilter();
        b->SetTransform(b->GetPosition(), b->GetAngle()); // pair anew at the next step's start
    }
}

void PhysicsWorld::FlushReattach() {
    while (!m_Reattach.empty()) {
        Collider2D* c = m_Reattach.back();
        m_Reattach.pop_back();
        c->m_ReattachIndex = -1;
        c->Attach();
    }
}

void PhysicsWorld::AddLink(BodyLink& link) {
    link.syncedStamp = 0;
    AddIndexed(m_Links, link, link.index);
    if (!link.rigidbody) return;
    // Static bodies (walls, sand cells) begin contacts only with these, so they need no room.
    m_Dispatch.ReserveForBodies(++m_BodyLinks);
}

void PhysicsWorld::RemoveLink(BodyLink& link) {
    RemoveIndexed(m_Links, link.index, [](BodyLink& l) -> int32_t& { return l.index; });
    if (link.rigidbody) --m_BodyLinks;
}

void PhysicsWorld::AddForce(ConstantForce2D& force) {
    if (force.m_Index >= 0) return;
    auto* rb = force.GetComponent<Rigidbody2D>();
    force.m_Index = static_cast<int32_t>(m_Forces.size());
    m_Forces.push_back({rb ? rb->m_Link.body : nullptr, {}, {}, 0, &force});
    UpdateForce(force);
}

void PhysicsWorld::RemoveForce(ConstantForce2D& force) {
    if (force.m_Index < 0) return;
    size_t i = static_cast<size_t>(force.m_Index);
    m_Forces[i] = m_Forces.back();
    m_Forces[i].owner->m_Index = static_cast<int32_t>(i);
    m_Forces.pop_back();
    force.m_Index = -1;
}

void PhysicsWorld::UpdateForce(ConstantForce2D& force) {
    if (force.m_Index < 0) return;
    ForceRecord& r = m_Forces[static_cast<size_t>(force.m_Index)];
    r.force = {force.m_Force.x, force.m_Force.y};
    r.relative = {force.m_RelativeForce.x, force.m_RelativeForce.y};
    r.torque = force.m_Torque;
}

void PhysicsWorld::BindForces(Object& object, b2Body* body) {
    for (const auto& c : object.Components())
        if (auto* f = dynamic_cast<ConstantForce2D*>(c.get()); f && f->m_Index >= 0)
            m_Forces[static_cast<size_t>(f->m_Index)].body = body;
}

void PhysicsWorld::AddStepWork(Rigidbody2D& body) {
    AddIndexed(m_StepWork, body, body.m_StepWorkIndex);
}

void PhysicsWorld::RemoveStepWork(Rigidbody2D& body) {
    RemoveIndexed(m_StepWork, body.m_StepWorkIndex,
                  [](Rigidbody2D& b) -> int32_t& { return b.m_StepWorkIndex; });
}

void PhysicsWorld::QueueReattach(Collider2D& collider) {
    AddIndexed(m_Reattach, collider, collider.m_ReattachIndex);
}

void PhysicsWorld::CancelReattach(Collider2D& collider) {
    RemoveIndexed(m_Reattach, collider.m_ReattachIndex,
                  [](Collider2D& c) -> int32_t& { return c.m_ReattachIndex; });
}

} // namespace platform::physics
