#pragma once
// A 2D body for the object it sits on. Its colliders are those on its object and on children
// that have no nearer body. The body lives while the component is enabled on an active object;
// a new life starts at rest where the object stands.
//
// Angles are in degrees, as the transform's are. The body moves the object's x, y and z
// rotation; the object's z is its own (units climb and sink while their body stays flat).
// A turning body writes its rotation as a pure turn about z: tilts belong on child objects.
#include "platform/core/Component.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/ListenerCache.h"

#include <cstdint>
#include <span>
#include <vector>

class b2Body;

namespace platform::physics {

class Collider2D;
class PhysicsWorld;

enum class BodyType : uint8_t { Dynamic, Kinematic, Static };
enum class ForceMode : uint8_t { Force, Impulse };

namespace constraints {
enum : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = FreezePositionX | FreezePositionY,
    FreezeAll = FreezePosition | FreezeRotation,
};
}

class Rigidbody2D : public Component {
public:
    explicit Rigidbody2D(BodyType type = BodyType::Dynamic) : m_Type(type) {}
    ~Rigidbody2D() override;

    BodyType Type() const { return m_Type; }
    // Switching keeps the velocity (Box2D zeroes it only for static bodies), and contacts that
    // still hold across the switch neither end nor begin again.
    void SetType(BodyType type);
    bool IsKinematic() const { return m_Type == BodyType::Kinematic; }

    float Mass() const { return m_Mass; }
    bool SetMass(float mass);
    float Drag() const { return m_Drag; }
    bool SetDrag(float drag);
    float AngularDrag() const { return m_AngularDrag; }
    bool SetAngularDrag(float drag);
    float GravityScale() const { return m_GravityScale; }
    bool SetGravityScale(float scale);
    uint8_t Constraints() const { return m_Constraints; }
    void SetConstraints(uint8_t flags);

    // A body that is not simulated keeps its state but takes no part in the world; turning
    // it off ends its contacts.
    bool Simulated() const { return m_Simulated; }
    void SetSimulated(bool simulated);

    Vec2 Velocity() const;
    bool SetVelocity(Vec2 velocity);
    float AngularVelocity() const; // degrees per second
    bool SetAngularVelocity(float degreesPerSecond);

    Vec2 Position() const;
    float Rotation() const;
    // Teleports the body and its object.
    bool SetPosition(Vec2 position);
    bool SetRotation(float degrees);
    // Reaches the target at the end of the next step by moving there, so that what stands in
    // the way is pushed. Meant for kinematic bodies; the velocity is restored after the step.
    bool MovePosition(Vec2 target);
    bool MoveRotation(float degrees);

    bool AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    bool AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    bool AddTorque(float torque, ForceMode mode = ForceMode::Force);

    bool IsAwake() const;
    void WakeUp();

    std::span<Collider2D* const> AttachedColliders() const { return m_Colliders; }
    bool InWorld() const { return m_Link.body != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class ContactDispatch;

    bool Refuse(const char* what) const;
    void CreateBody();
    void DestroyBody();
    void RefreshMass();
    void ApplyType();
    void ApplyConstraints();
    void UpdateStepWork();
    // Called by the world around each step.
    void BeforeStep(float dt);
    void AfterStep();

    PhysicsWorld* m_World = nullptr;
    BodyLink m_Link;
    std::vector<Collider2D*> m_Colliders;
    ListenerCache m_Listeners;
    BodyType m_Type;
    float m_Mass = 1;
    float m_Drag = 0;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1;
    uint8_t m_Constraints = constraints::None;
    bool m_Simulated = true;
    Vec2 m_Velocity;             // while there is no body
    float m_AngularVelocity = 0; // radians per second, while there is no body

    // Step work: moves toward a target, frozen axes.
    bool m_HasMove = false, m_HasTurn = false;
    Vec2 m_MoveTarget;
    float m_TurnTarget = 0; // radians
    Vec2 m_SavedVelocity;
    float m_SavedAngular = 0;
    Vec2 m_FrozenAt;
    int32_t m_StepWorkIndex = -1;
};

} // namespace platform::physics
