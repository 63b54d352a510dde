/*
 * Turns Box2D's contact callbacks into queued events and later calls the listeners on both sides.
 * Callbacks go through Collect and Push into m_Events; DispatchAll and the teardown calls take
 * events out and give them to Deliver, which tracks progress in m_Flights while RunSide calls the
 * listeners. Listeners can re-enter this class by taking colliders down, so loops go by index,
 * events are copied out before use, and the buffer is emptied only when no loop is walking it.
 * Each collider's m_Pending and the total m_Unconsumed count what is still queued.
 */
#include "platform/physics/ContactDispatch.h"

#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contacts.h"
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <functional>

namespace platform::physics {
namespace {

Vec2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}

} // namespace

ContactDispatch::ContactDispatch(const LayerMatrix& matrix) : m_Matrix(matrix) {
    // Nested hand-outs only come from teardowns inside listeners: a few levels at most.
    m_Flights.reserve(16);
}

// With room for 400 events (100 bodies), body 101 needs 404 and the buffer goes to 800.
void ContactDispatch::ReserveForBodies(size_t bodies) {
    size_t needed = bodies * kEventsPerBody;
    if (m_Events.capacity() >= needed) return;
    // Doubling keeps a crowd being built one body at a time at amortised constant cost.
    m_Events.reserve(std::max(needed, m_Events.capacity() * 2));
}

// This replaces b2ContactFilter's default test, so mask bits and group index play no part here.
bool ContactDispatch::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // categoryBits carries the layer number, not a bit: the matrix has 32 layers.
    return m_Matrix.Collides(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
}

void ContactDispatch::BeginContact(b2Contact* contact) {
    Collect(contact, true);
}

void ContactDispatch::EndContact(b2Contact* contact) {
    Collect(contact, false);
}

void ContactDispatch::Collect(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (m_Holding) {
        // The fixtures and child indices identify the contact, since Box2D destroys the b2Contact
        // itself after this callback.
        if (!begin) m_Held.push_back({fa, fb, contact->GetChildIndexA(), contact->GetChildIndexB()});
        return;
    }
    // A contact that came back skips Push, as its end did, so listeners hear nothing and the pair
    // count still includes it.
    if (begin && !m_Held.empty() && TakeHeld(*contact)) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return; // a fixture made on Box2D() directly, outside the layer
    Push(*a, *b, *fa, *fb, begin, contact);
}

void ContactDispatch::Push(Collider2D& a, Collider2D& b, const b2Fixture& fa, const b2Fixture& fb, bool begin,
                           const b2Contact* contact) {
    // Only the first piece to touch and the last to part make events. Two pieces landing on one
    // box count 1 (enter), 2 (silent); leaving, they count 1 (silent), 0 (exit).
    if ((a.m_MultiPiece || b.m_MultiPiece) && !CountPair(a, b, begin)) return;
    bool trigger = fa.IsSensor() || fb.IsSensor();
    Event e{&a, &b, a.m_Rigidbody, b.m_Rigidbody, {0, 0}, {0, 0}, {0, 0}, 0, Kind::None};
    if (trigger) {
        e.kind = begin ? Kind::TriggerEnter : Kind::TriggerExit;
    } else {
        e.kind = begin ? Kind::CollisionEnter : Kind::CollisionExit;
        e.relativeVelocity = fb.GetBody()->GetLinearVelocity() - fa.GetBody()->GetLinearVelocity();
        // Sensor contacts and exits never get here, so their normal, point and pointCount stay
        // zero.
        if (begin && contact && contact->GetManifold()->pointCount > 0) {
            b2WorldManifold world;
            contact->GetWorldManifold(&world);
            e.normal = world.normal;
            e.point = world.points[0];
            e.pointCount = static_cast<uint8_t>(contact->GetManifold()->pointCount);
        }
    }
    ++a.m_Pending;
    ++b.m_Pending;
    ++m_Unconsumed;
    m_Events.push_back(e);
}

bool ContactDispatch::CountPair(Collider2D& a, Collider2D& b, bool begin) {
    // Counted on the single-fixture side when there is one: it touches few multi-piece
    // colliders at a time, so its list stays short.
    Collider2D* owner = &a;
    Collider2D* key = &b;
    // When both sides are multi-piece the lower address owns the count, so begin and end find the
    // same list whichever way round Box2D names the pair.
    if (a.m_MultiPiece && (!b.m_MultiPiece || std::less<>{}(&b, &a))) std::swap(owner, key);
    auto& counts = owner->m_PairCounts;
    auto it = std::find_if(counts.begin(), counts.end(), [key](const auto& p) { return p.first == key; });
    if (begin) {
        // Entries are removed on reaching zero, so one found here already counts a touching piece
        // and the begin stays silent.
        if (it != counts.end()) return ++it->second == 1;
        counts.emplace_back(key, 1);
        return true;
    }
    if (it == counts.end()) return true;
    if (--it->second > 0) return false;
    *it = counts.back();
    counts.pop_back();
    return true;
}

bool ContactDispatch::TakeHeld(const b2Contact& c) {
    const b2Fixture* fa = c.GetFixtureA();
    const b2Fixture* fb = c.GetFixtureB();
    int32 ia = c.GetChildIndexA(), ib = c.GetChildIndexB();
    for (size_t i = 0; i < m_Held.size(); ++i) {
        const Held& h = m_Held[i];
        // Box2D may name the two fixtures the other way round when it makes the contact again; the
        // child indices then swap with them.
        bool same = (h.a == fa && h.b == fb && h.childA == ia && h.childB == ib) ||
                    (h.a == fb && h.b == fa && h.childA == ib && h.childB == ia);
        if (!same) continue;
        m_Held[i] = m_Held.back();
        m_Held.pop_back();
        return true;
    }
    return false;
}

void ContactDispatch::EndHeld(const Held& h) {
    Push(*ColliderOf(h.a), *ColliderOf(h.b), *h.a, *h.b, false, nullptr);
}

void ContactDispatch::SettleHoldovers() {
    // EndHeld only queues exits, so no listener runs and m_Held cannot change under this loop.
    for (const Held& h : m_Held)
        EndHeld(h);
    m_Held.clear();
}

void ContactDispatch::DispatchAll() {
    ++m_Depth;
    while (m_Cursor < m_Events.size()) {
        // Copied, and the cursor moved on, before any listener runs: a teardown inside one can
        // append events and reallocate the buffer, and must not find this event again.
        Event e = m_Events[m_Cursor++];
        // FlushPendingOf already delivered this one and took it off the counts.
        if (e.kind == Kind::None) continue;
        --e.a->m_Pending;
        --e.b->m_Pending;
        --m_Unconsumed;
        Deliver(e);
    }
    --m_Depth;
    MaybeClear();
}

// Clearing resets the cursor, which would pull the buffer from under an outer loop, hence the
// depth test. Events still owed to other colliders also keep it.
void ContactDispatch::MaybeClear() {
    if (m_Depth == 0 && m_Unconsumed == 0) {
        m_Events.clear();
        m_Cursor = 0;
    }
}

void ContactDispatch::BeforeTeardown(Collider2D& collider, std::span<b2Fixture* const> leaving) {
    ++m_TeardownSerial;
    // Finish hand-outs in progress that name it, while it is still alive.
    for (size_t i = 0; i < m_Flights.size(); ++i) {
        if (m_Flights[i].event.a != &collider && m_Flights[i].event.b != &collider) continue;
        // Whichever RunSide is waiting further up the stack finds stage 2 when its listener
        // returns, and stops.
        RunSide(i, 0);
        RunSide(i, 1);
    }
    // Held-over contacts of leaving fixtures will not come back: they end with the rest.
    for (size_t i = 0; i < m_Held.size();) {
        Held h = m_Held[i];
        bool leaves = std::find(leaving.begin(), leaving.end(), h.a) != leaving.end() ||
                      std::find(leaving.begin(), leaving.end(), h.b) != leaving.end();
        if (!leaves) {
            ++i;
            continue;
        }
        // The last entry moves into slot i, so i stays put and that entry is checked next.
        m_Held[i] = m_Held.back();
        m_Held.pop_back();
        EndHeld(h);
    }
    // Runs last so that the exits just queued follow older events of the same pair.
    FlushPendingOf(collider);
}

void ContactDispatch::AfterTeardown(Collider2D& collider) {
    ++m_TeardownSerial;
    // Delivers the exits Box2D raised while the fixtures were being removed, so the collider must
    // still be alive here.
    FlushPendingOf(collider);
    MaybeClear();
}

// Delivers one collider's events in queue order and leaves the rest. With A-B, C-D, A-C queued,
// flushing A delivers the first and third, then stops as its m_Pending is 0; C-D waits for
// DispatchAll.
void ContactDispatch::FlushPendingOf(Collider2D& collider) {
    ++m_Depth;
    for (size_t i = m_Cursor; i < m_Events.size() && collider.m_Pending > 0; ++i) {
        Event e = m_Events[i];
        if (e.kind == Kind::None || (e.a != &collider && e.b != &collider)) continue;
        // Marked before delivery so that neither a nested flush nor the outer DispatchAll hands it
        // out twice.
        m_Events[i].kind = Kind::None;
        --e.a->m_Pending;
        --e.b->m_Pending;
        --m_Unconsumed;
        Deliver(e);
    }
    --m_Depth;
}

void ContactDispatch::Deliver(const Event& e) {
    // Nested deliveries push and pop above this entry, so its index stays valid even if the vector
    // reallocates; the handles tell later whether a collider was freed.
    m_Flights.push_back({e, Handle<Collider2D>(e.a), Handle<Collider2D>(e.b), {0, 0}, {0, 0}});
    size_t index = m_Flights.size() - 1;
    RunSide(index, 0);
    RunSide(index, 1);
    m_Flights.pop_back();
}

void ContactDispatch::RunSide(size_t index, int side) {
    for (;;) {
        // Fetched again on each pass, because a nested Deliver may have moved m_Flights.
        Flight& f = m_Flights[index];
        uint8_t& stage = f.stage[side];
        if (stage >= 2) return;
        Collider2D* self = side == 0 ? f.event.a : f.event.b;
        Collider2D* other = side == 0 ? f.event.b : f.event.a;
        Rigidbody2D* selfBody = side == 0 ? f.event.bodyA : f.event.bodyB;
        Rigidbody2D* otherBody = side == 0 ? f.event.bodyB : f.event.bodyA;
        Object* target = &self->GetObject();
        ListenerCache* cache = &self->m_Listeners;
        if (stage == 1) {
            Rigidbody2D* rb = selfBody;
            // With no body, or a body on the collider's own object, stage 0 has already reached
            // these listeners; a second round would call them twice.
            if (!rb || &rb->GetObject() == target) {
                stage = 2;
                return;
            }
            target = &rb->GetObject();
            cache = &rb->m_Listeners;
        }
        auto entries = cache->For(*target);
        uint32_t next = f.next[side];
        if (next >= entries.size()) {
            ++stage;
            f.next[side] = 0;
            continue;
        }
        // Advanced before the call: if this listener tears the collider down, BeforeTeardown
        // resumes with the next listener instead of calling this one again.
        f.next[side] = next + 1;
        ListenerCache::Entry entry = entries[next];
        if (entry.component->IsDestroyed()) continue;

        uint64_t serial = m_TeardownSerial;
        Kind kind = f.event.kind;
        if (kind == Kind::TriggerEnter) {
            entry.listener->OnTriggerEnter2D(*other);
        } else if (kind == Kind::TriggerExit) {
            entry.listener->OnTriggerExit2D(*other);
        } else {
            // Box2D's normal points from A to B, the stored velocity is B's minus A's: side A
            // sees both turned round.
            float flip = side == 0 ? -1.0f : 1.0f;
            Collision2D c;
            c.collider = self;
            c.otherCollider = other;
            c.rigidbody = selfBody;
            c.otherRigidbody = otherBody;
            c.normal = ToVec(f.event.normal) * flip;
            c.point = ToVec(f.event.point);
            c.pointCount = f.event.pointCount;
            // Gives the other body's velocity minus this one's. With A at rest and B moving at (0,
            // -5), (0, -5) is stored: A receives (0, -5) and B (0, 5).
            c.relativeVelocity = ToVec(f.event.relativeVelocity) * -flip;
            if (kind == Kind::CollisionEnter)
                entry.listener->OnCollisionEnter2D(c);
            else
                entry.listener->OnCollisionExit2D(c);
        }
        // The handles need checking only if a teardown ran during the call. The event's raw
        // pointers must not be used again once either collider is gone, so both sides are marked
        // done.
        if (m_TeardownSerial != serial) {
            // Something left the world meanwhile; a freed collider ends this hand-out.
            Flight& g = m_Flights[index];
            if (!g.a.Get() || !g.b.Get()) {
                g.stage[0] = g.stage[1] = 2;
                return;
            }
        }
    }
}

} // namespace platform::physics
