#pragma once
// The base of every 2D collider. A collider rides on the nearest enabled Rigidbody2D of its
// object or its parents (placed by its object's transform relative to the body's object);
// with none, it stands on a static body of its own, which follows its object when moved.
//
// Geometry set at run time (offset, size, radius, points) updates the fixture in place where
// the shape keeps its kind, so contacts that still hold carry on. Bad geometry (zero or
// negative sizes, non-finite numbers, degenerate polygons) is refused with a logged error
// naming the object, and the previous shape stays.
#include "platform/core/Component.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/ListenerCache.h"

#include <string_view>
#include <utility>
#include <vector>

class b2Fixture;
class b2Body;
class b2World;

namespace platform::physics {

class PhysicsWorld;
class Rigidbody2D;
struct ShapeFrame;
struct ShapeDesc;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vec2 Offset() const { return m_Offset; }
    bool SetOffset(Vec2 offset);
    bool IsTrigger() const { return m_Trigger; }
    // A trigger reports overlaps and pushes nothing. Switching ends current contacts; the
    // overlaps begin again, as the other kind, in the next step.
    void SetTrigger(bool trigger);
    float Friction() const { return m_Friction; }
    bool SetFriction(float friction);
    float Bounciness() const { return m_Bounciness; }
    bool SetBounciness(float bounciness);

    // The body this collider rides on, or null when it stands on its own static body.
    Rigidbody2D* AttachedRigidbody() const { return m_Rigidbody; }
    // True while it has fixtures in the world.
    bool InWorld() const { return !m_Fixtures.empty(); }
    int Layer() const { return m_Layer; }

    // Rebuilds the fixtures from where the object now stands relative to its body: for a
    // child collider moved inside its body, or a scale change.
    void Refresh();

    // The colliders touching this one now, each once (for a trigger: those inside it). This is
    // the stay set: it agrees with the enter and exit calls handed out after each step.
    void GetContacts(std::vector<Collider2D*>& out) const;
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(uint32_t layerMask = kAllLayers) const;
    bool OverlapPoint(Vec2 worldPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLayerChanged() override;

protected:
    // multiPiece: the collider may hold several fixtures (polygons, edge lists), so a pair of
    // colliders may touch through several Box2D contacts and is counted as one.
    explicit Collider2D(bool multiPiece) : m_MultiPiece(multiPiece) {}

    virtual std::string_view TypeName() const = 0;
    // Appends the shapes for `frame`; returns false after logging when the geometry is refused.
    virtual bool BuildShapes(const ShapeFrame& frame, std::vector<ShapeDesc>& out) const = 0;
    // Rebuilds after a geometry change. On refusal logs, keeps the old fixtures, returns false.
    static void FlushBroadPhase(PhysicsWorld& physics);
    bool GeometryChanged();
    // Logs "<Type> on '<path>': <message>" as an error; returns false.
    bool Refuse(std::string_view message) const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class ContactDispatch;

    // Builds the shapes against the current body; false (logged) when refused.
    bool BuildInto(std::vector<ShapeDesc>& shapes) const;
    void Attach();
    void Detach();
    void ApplyShapes(const std::vector<ShapeDesc>& shapes);
    void DestroyFixtures();
    void ApplyFilter();
    Object& BodyObject() const;

    PhysicsWorld* m_World = nullptr;
    Rigidbody2D* m_Rigidbody = nullptr;
    BodyLink m_OwnBody; // the static body when there is no Rigidbody2D
    std::vector<b2Fixture*> m_Fixtures;
    ListenerCache m_Listeners;
    // Open contact counts with colliders that may touch this one through several fixtures.
    std::vector<std::pair<Collider2D*, int>> m_PairCounts;
    Vec2 m_Offset;
    float m_Friction = 0.4f;
    float m_Bounciness = 0;
    int32_t m_Pending = 0; // undelivered events naming this collider
    int32_t m_ReattachIndex = -1;
    int m_Layer = 0;
    bool m_Trigger = false;
    bool m_MultiPiece;
    bool m_Active = false; // between OnEnable and OnDisable
};

} // namespace platform::physics
