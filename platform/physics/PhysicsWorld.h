#pragma once
// The 2D physics world of an engine: Box2D under the scene. x runs across the track, y along
// it; bodies are flat and leave their object's z alone.
//
// Stepping is automatic in the fixed phase (FixedPhysics steps, FixedContacts hands out the
// contacts), or by script with Simulate(dt) when automatic simulation is off. Around each
// step the world teleports bodies whose object was moved by its transform, and afterwards
// writes simulated bodies back into their objects (x, y and the z rotation).
//
// Queries take a layer mask and whether triggers count, and fill a caller's buffer. They see
// the world as of the last step or teleport: SyncTransforms() first if objects were moved.
#include "platform/core/Engine.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/ContactDispatch.h"
#include "platform/physics/Contacts.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/ShapeBuild.h"

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

class b2World;
class b2Body;

namespace platform::physics {

class Collider2D;
class ConstantForce2D;
class Rigidbody2D;

class PhysicsWorld : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec2 Gravity() const;
    bool SetGravity(Vec2 gravity);
    void SetIterations(int velocity, int position);

    // Off: no automatic steps; the script calls Simulate. Turning it back on carries on.
    bool AutoSimulation() const { return m_AutoSimulation; }
    void SetAutoSimulation(bool on) { m_AutoSimulation = on; }
    // Paused: no automatic steps. Bodies keep their velocities for when it resumes.
    bool Paused() const { return m_Paused; }
    void Pause() { m_Paused = true; }
    void Resume() { m_Paused = false; }
    // One step of `dt` seconds and its contacts handed out, before this returns. Only while
    // automatic simulation is off.
    bool Simulate(float dt);
    int64_t StepCount() const { return m_StepCount; }
    // Thread CPU spent inside Box2D's own step so far: what a bare world of the same bodies costs,
    // against which the layer's and the game's work is measured.
    double Box2DStepMs() const { return m_Box2DStepMs; }
    // Teleports every body whose object was moved since the last step.
    void SyncTransforms();

    const LayerMatrix& Layers() const { return m_Matrix; }
    // Existing contacts are filtered again before the next step.
    void SetLayerMatrix(const LayerMatrix& matrix);
    void SetLayerCollision(int a, int b, bool collide);
    bool LoadLayerMatrix(const std::filesystem::path& path);
    static std::filesystem::path DefaultLayerMatrixPath();

    // Overlaps: each collider once; returns how many were written, at most out.size().
    size_t OverlapPoint(Vec2 point, QueryFilter filter, std::span<Collider2D*> out);
    size_t OverlapCircle(Vec2 center, float radius, QueryFilter filter, std::span<Collider2D*> out);
    size_t OverlapBox(Vec2 center, Vec2 size, float angleDegrees, QueryFilter filter,
                      std::span<Collider2D*> out);
    // Everything within `radius` of the segment from `from` to `to`: what a circle cast along it
    // touches, at a fraction of its cost, when only the colliders are wanted.
    size_t OverlapCapsule(Vec2 from, Vec2 to, float radius, QueryFilter filter, std::span<Collider2D*> out);
    // Casts: `direction` need not be unit length; an infinite distance reaches kMaxCastDistance.
    // Colliders the cast starts inside are not hit by rays; a circle cast reports them at 0.
    bool Raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter, RaycastHit2D& hit);
    // All hits, nearest first, each collider once; the nearest that fit in `out` are kept.
    size_t RaycastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter,
                      std::span<RaycastHit2D> out);
    size_t CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, QueryFilter filter,
                         std::span<RaycastHit2D> out);
    static constexpr float kMaxCastDistance = 1e5f;

    // The Box2D world underneath, for debug drawing and tools. Bodies made on it directly are
    // not part of the scene: no transform sync, no contact calls.
    b2World& Box2D() { return *m_World; }
    Engine& GetEngine() const { return m_Engine; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class ConstantForce2D;

    void Step(float dt);
    void WriteBack();
    void RefilterAll();
    void FlushReattach();
    void Teleport(BodyLink& link, Vec3 position, Quat rotation);

    void AddLink(BodyLink& link);
    void RemoveLink(BodyLink& link);
    void AddForce(ConstantForce2D& force);
    void RemoveForce(ConstantForce2D& force);
    void UpdateForce(ConstantForce2D& force);
    // The constant forces on `object` push `body` from now on (null: nothing to push).
    void BindForces(Object& object, b2Body* body);
    void AddStepWork(Rigidbody2D& body);
    void RemoveStepWork(Rigidbody2D& body);
    void QueueReattach(Collider2D& collider);
    void CancelReattach(Collider2D& collider);

    Engine& m_Engine;
    LayerMatrix m_Matrix;
    ContactDispatch m_Dispatch{m_Matrix};
    std::unique_ptr<b2World> m_World; // after the dispatch: it holds pointers to it
    std::vector<BodyLink*> m_Links;
    size_t m_BodyLinks = 0; // those of Rigidbody2Ds: every contact has one on a side
    // Constant forces with what they need each step, side by side: the loop touches nothing else.
    struct ForceRecord {
        b2Body* body;
        b2Vec2 force, relative;
        float torque;
        ConstantForce2D* owner;
    };
    std::vector<ForceRecord> m_Forces;
    std::vector<Rigidbody2D*> m_StepWork;
    std::vector<Collider2D*> m_Reattach;
    std::vector<ShapeDesc> m_Shapes; // scratch for colliders building fixtures
    int m_RebuildsSinceFlush = 0;    // collider rebuilds whose proxies wait for the next pairing
    Engine::SystemId m_StepSystem = 0;
    Engine::SystemId m_ContactSystem = 0;
    int m_VelocityIterations = 8;
    int m_PositionIterations = 3;
    int64_t m_StepCount = 0;
    double m_Box2DStepMs = 0;
    bool m_AutoSimulation = true;
    bool m_Paused = false;
};

} // namespace platform::physics
