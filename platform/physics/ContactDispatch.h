#pragma once
// Internal to the physics layer: Box2D's contact filter and listener, and the hand-out of what
// they collect.
//
// During the step, begin and end contacts go into one reused buffer; after it, DispatchAll
// hands them to the listeners of both sides. A collider whose fixtures leave the world
// (disabled, destroyed, rebuilt) is bracketed by BeforeTeardown/AfterTeardown: first whatever
// is still owed to it is handed out, then the exits its removal raised, so that no event ever
// names a freed collider and every listener hears an enter before its exit.
//
// Contacts Box2D drops while a body changes type are held over; those that come back in the
// next step are not reported at all, the others end after that step.
#include "platform/core/Handle.h"
#include "platform/physics/LayerMatrix.h"

#include <box2d/box2d.h>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::physics {

class Collider2D;
class Rigidbody2D;

class ContactDispatch final : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactDispatch(const LayerMatrix& matrix);

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void DispatchAll();
    void BeforeTeardown(Collider2D& collider, std::span<b2Fixture* const> leaving);
    void AfterTeardown(Collider2D& collider);

    void BeginHoldover() { m_Holding = true; }
    void EndHoldover() { m_Holding = false; }
    // After a step: held-over contacts that did not come back end now.
    void SettleHoldovers();

    size_t Undelivered() const { return m_Unconsumed; }
    // Called as bodies join the world: the event buffer is kept large enough for a step in
    // which every body begins and ends a few contacts, so that a crowd that starts to churn
    // does not grow it in the middle of a frame.
    void ReserveForBodies(size_t bodies);
    static constexpr size_t kEventsPerBody = 4;

    static Collider2D* ColliderOf(const b2Fixture* fixture) {
        // GetUserData has no const overload in 2.4.
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
    }

private:
    enum class Kind : uint8_t { None, CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    struct Event {
        Collider2D* a;
        Collider2D* b;
        // The bodies they rode on when it happened: a collider leaving its body still tells
        // the body's object of the exits that causes.
        Rigidbody2D* bodyA;
        Rigidbody2D* bodyB;
        b2Vec2 normal; // A toward B, as Box2D gives it
        b2Vec2 point;
        b2Vec2 relativeVelocity; // B's minus A's
        uint8_t pointCount;
        Kind kind;
    };
    // An event being handed out: where each side has got to, so that a teardown in the middle
    // can finish it while both colliders are still alive.
    struct Flight {
        Event event;
        Handle<Collider2D> a, b;
        uint8_t stage[2]; // 0: the collider's object, 1: its body's object, 2: done
        uint32_t next[2]; // listener index within the stage
    };
    struct Held {
        b2Fixture* a;
        b2Fixture* b;
        int32 childA, childB;
    };

    void Collect(b2Contact* contact, bool begin);
    void Push(Collider2D& a, Collider2D& b, const b2Fixture& fa, const b2Fixture& fb, bool begin,
              const b2Contact* contact);
    bool CountPair(Collider2D& a, Collider2D& b, bool begin);
    bool TakeHeld(const b2Contact& contact);
    void EndHeld(const Held& held);
    void FlushPendingOf(Collider2D& collider);
    void Deliver(const Event& event);
    void RunSide(size_t flight, int side);
    void MaybeClear();

    const LayerMatrix& m_Matrix;
    std::vector<Event> m_Events;
    std::vector<Flight> m_Flights;
    std::vector<Held> m_Held;
    size_t m_Cursor = 0;
    size_t m_Unconsumed = 0;
    uint64_t m_TeardownSerial = 0;
    int m_Depth = 0;
    bool m_Holding = false;
};

} // namespace platform::physics
