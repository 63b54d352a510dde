// Contacts and triggers: handed out after the step to both sides, ended at once when a side
// leaves the world, counted once per pair of colliders, and the stay sets that go with them.
#include "tests/platform/physics/PhysicsFixture.h"

#include <algorithm>
#include <functional>

using namespace physics_test;
using platform::FramePhase;
using Strings = std::vector<std::string>;

namespace {

bool Near(Vec2 a, Vec2 b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps;
}

// Calls `react` from its first trigger or collision enter.
class Reactor : public platform::Component, public ph::IContactListener {
public:
    explicit Reactor(std::function<void(Reactor&)> react) : m_React(std::move(react)) {}
    void OnTriggerEnter2D(ph::Collider2D&) override { Fire(); }
    void OnCollisionEnter2D(const ph::Collision2D&) override { Fire(); }

private:
    void Fire() {
        if (m_React) std::exchange(m_React, nullptr)(*this);
    }
    std::function<void(Reactor&)> m_React;
};

} // namespace

TEST_F(PhysicsTest, CollisionsAreHandedToBothSidesAfterTheStep) {
    Object* a = At("A", {0, 0});
    Object* b = At("B", {2, 0});
    Ball(a)->SetVelocity({5, 0});
    Ball(b)->SetVelocity({-1, 0});
    auto* la = Listen(a);
    auto* lb = Listen(b);

    // The gap of 1 closes at 6 per second, within the ninth step; Box2D finds the touch when
    // it next collides, at the start of the tenth.
    Step(9);
    EXPECT_TRUE(la->heard.empty());
    Step(1);
    ASSERT_EQ(la->Summary(), Strings{"enter B"});
    ASSERT_EQ(lb->Summary(), Strings{"enter A"});
    for (const Heard* h : {&la->heard[0], &lb->heard[0]}) {
        EXPECT_EQ(h->phase, FramePhase::FixedContacts);
        EXPECT_EQ(h->step, 10);
        EXPECT_EQ(h->collision.pointCount, 1);
        EXPECT_NEAR(h->collision.point.y, 0, 1e-4);
        EXPECT_GT(h->collision.point.x, a->GetTransform().Position().x);
        EXPECT_LT(h->collision.point.x, b->GetTransform().Position().x);
    }
    // Each side's normal points from the other toward itself; velocities are the other's minus its own.
    EXPECT_TRUE(Near(la->heard[0].collision.normal, {-1, 0}));
    EXPECT_TRUE(Near(lb->heard[0].collision.normal, {1, 0}));
    EXPECT_TRUE(Near(la->heard[0].collision.relativeVelocity, {-6, 0}));
    EXPECT_TRUE(Near(lb->heard[0].collision.relativeVelocity, {6, 0}));
    EXPECT_EQ(la->heard[0].collision.otherCollider, b->GetComponent<ph::Collider2D>());
    EXPECT_EQ(la->heard[0].collision.otherRigidbody, b->GetComponent<ph::Rigidbody2D>());

    a->GetComponent<ph::Rigidbody2D>()->SetVelocity({-3, 0});
    b->GetComponent<ph::Rigidbody2D>()->SetVelocity({3, 0});
    Step(2);
    EXPECT_EQ(la->Summary(), (Strings{"enter B", "exit B"}));
    EXPECT_EQ(lb->Summary(), (Strings{"enter A", "exit A"}));
    EXPECT_EQ(lb->heard[1].phase, FramePhase::FixedContacts);
}

TEST_F(PhysicsTest, TriggersReportEnterExitAndKeepAStaySet) {
    Object* zone = At("Zone", {0, 5});
    auto* box = zone->AddComponent<ph::BoxCollider2D>(Vec2{4, 2});
    box->SetTrigger(true);
    Object* unit = At("Unit", {0, 0});
    Ball(unit, 0.25f)->SetVelocity({0, 10});
    auto* lz = Listen(zone);
    auto* lu = Listen(unit);
    std::vector<ph::Collider2D*> inside;

    // The unit's edge reaches the zone (y = 4) after 3.75 / 10 s and leaves it at 6.25 / 10 s.
    for (int i = 0; i < 50 && lz->heard.empty(); ++i)
        Step();
    ASSERT_EQ(lz->Summary(), Strings{"trigger-enter Unit"});
    EXPECT_EQ(lu->Summary(), Strings{"trigger-enter Zone"});
    box->GetContacts(inside);
    EXPECT_EQ(inside, std::vector<ph::Collider2D*>{unit->GetComponent<ph::Collider2D>()});
    EXPECT_TRUE(box->IsTouchingLayers(ph::LayerMask(ph::LayerNumber::Default)));
    EXPECT_FALSE(box->IsTouchingLayers(ph::LayerMask(ph::LayerNumber::Guy)));
    // A trigger pushes nothing.
    EXPECT_NEAR(unit->GetComponent<ph::Rigidbody2D>()->Velocity().y, 10, 1e-4);

    Step(25);
    EXPECT_EQ(lz->Summary(), (Strings{"trigger-enter Unit", "trigger-exit Unit"}));
    EXPECT_EQ(lu->Summary(), (Strings{"trigger-enter Zone", "trigger-exit Zone"}));
    box->GetContacts(inside);
    EXPECT_TRUE(inside.empty());
}

// Each way of taking a body or collider out of the world, applied to a unit touching a wall
// and standing in a trigger: the wall and the trigger hear the exits before the call returns
// (Destroy, which is deferred, by the end of the frame).
TEST_F(PhysicsTest, LeavingTheWorldEndsContactsAtOnce) {
    struct Case {
        const char* name;
        std::function<void(platform::Engine&, Object& unit)> leave;
        bool deferred;
    };
    const Case cases[] = {
        {"deactivate object", [](auto&, Object& u) { u.SetActive(false); }, false},
        {"disable collider", [](auto&, Object& u) { u.GetComponent<ph::Collider2D>()->SetEnabled(false); },
         false},
        {"disable body", [](auto&, Object& u) { u.GetComponent<ph::Rigidbody2D>()->SetEnabled(false); },
         false},
        {"stop simulating", [](auto&, Object& u) { u.GetComponent<ph::Rigidbody2D>()->SetSimulated(false); },
         false},
        {"deactivate parent", [](auto&, Object& u) { u.Parent()->SetActive(false); }, false},
        {"destroy object", [](platform::Engine& e, Object& u) { e.Destroy(&u); }, true},
        {"destroy collider",
         [](platform::Engine& e, Object& u) { e.Destroy(u.GetComponent<ph::Collider2D>()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* root = At("Root", {0, 0});
        Object* wall = At("Wall", {0, 1}, root);
        wall->AddComponent<ph::BoxCollider2D>(Vec2{4, 1});
        Object* zone = At("Zone", {0, 0}, root);
        auto* trigger = zone->AddComponent<ph::CircleCollider2D>(3.0f);
        trigger->SetTrigger(true);
        Object* squad = At("Squad", {0, 0}, root);
        Object* unit = At("Unit", {0, 0.2f}, squad);
        Ball(unit, 0.3f);
        unit->AddComponent<ph::ConstantForce2D>(Vec2{0, 5}); // keeps it pressed on the wall
        auto* lw = Listen(wall);
        auto* lz = Listen(zone);
        auto* lu = Listen(unit);
        Step(3);
        ASSERT_EQ(lw->Summary(), Strings{"enter Unit"});
        ASSERT_EQ(lz->Summary(), Strings{"trigger-enter Unit"});

        c.leave(Engine(), *unit);
        if (c.deferred) {
            EXPECT_EQ(lw->heard.size(), 1u);
            Step();
        }
        EXPECT_EQ(lw->Summary(), (Strings{"enter Unit", "exit Unit"}));
        EXPECT_EQ(lz->Summary(), (Strings{"trigger-enter Unit", "trigger-exit Unit"}));
        if (!c.deferred) {
            // The unit's own listeners hear them too, while its object winds down.
            Strings heard = lu->Summary();
            ASSERT_EQ(heard.size(), 4u);
            std::sort(heard.begin(), heard.begin() + 2);
            std::sort(heard.begin() + 2, heard.end());
            EXPECT_EQ(heard, (Strings{"enter Wall", "trigger-enter Zone", "exit Wall", "trigger-exit Zone"}));
        }
        std::vector<ph::Collider2D*> inside;
        trigger->GetContacts(inside);
        EXPECT_TRUE(inside.empty());
        Step(2);
        EXPECT_EQ(lw->heard.size(), 2u) << "nothing more once it is gone";
        Engine().DestroyImmediate(root);
    }
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

// A unit dies in its own enter call (the usual arrow hit), before the other side or its own
// later listener has heard the enter. Everyone still hears the enter, then the exit.
TEST_F(PhysicsTest, DyingInsideAnEnterKeepsEnterBeforeExitEverywhere) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "collision");
        Object* arrow = At("Arrow", {0, 0});
        arrow->AddComponent<ph::BoxCollider2D>(Vec2{0.2f, 1})->SetTrigger(trigger);
        Object* unit = At("Unit", {3, 0});
        Ball(unit, 0.25f)->SetVelocity({-20, 0});
        unit->AddComponent<Reactor>([](Reactor& r) { r.GetObject().SetActive(false); });
        auto* later = Listen(unit);
        auto* la = Listen(arrow);

        Step(10);
        const char* kind = trigger ? "trigger-" : "";
        EXPECT_EQ(la->Summary(),
                  (Strings{std::string(kind) + "enter Unit", std::string(kind) + "exit Unit"}));
        EXPECT_EQ(later->Summary(),
                  (Strings{std::string(kind) + "enter Arrow", std::string(kind) + "exit Arrow"}));
        EXPECT_FALSE(unit->ActiveSelf());
        Engine().DestroyImmediate(arrow);
        Engine().DestroyImmediate(unit);
    }
}

TEST_F(PhysicsTest, ConcaveColliderTouchesAsOneCollider) {
    // A cup: the ball sits in its notch, touching the floor and both inner walls, which are
    // different convex pieces.
    Object* cup = At("Cup", {0, 0});
    auto* poly = cup->AddComponent<ph::PolygonCollider2D>();
    const Vec2 outline[] = {{-1, 0},      {1, 0},        {1, 2},     {0.5f, 2},
                            {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, 2}, {-1, 2}};
    ASSERT_TRUE(poly->SetPoints(outline));
    EXPECT_GE(poly->PieceCount(), 2u);
    Object* ball = At("Ball", {0, 1.2f});
    Ball(ball, 0.5f);
    ball->AddComponent<ph::ConstantForce2D>(Vec2{0, -10});
    auto* lc = Listen(cup);
    auto* lb = Listen(ball);
    Step(20);
    EXPECT_EQ(lc->Summary(), Strings{"enter Ball"});
    EXPECT_EQ(lb->Summary(), Strings{"enter Cup"});
    std::vector<ph::Collider2D*> touching;
    poly->GetContacts(touching);
    EXPECT_EQ(touching.size(), 1u);

    ball->GetComponent<ph::ConstantForce2D>()->SetEnabled(false);
    ball->GetComponent<ph::Rigidbody2D>()->SetVelocity({0, 20});
    Step(10);
    EXPECT_EQ(lc->Summary(), (Strings{"enter Ball", "exit Ball"}));
    EXPECT_EQ(lb->Summary(), (Strings{"enter Cup", "exit Cup"}));
}

TEST_F(PhysicsTest, ChildCollidersReportToTheirObjectAndTheBodyObject) {
    Object* unit = At("Unit", {0, 0});
    auto* rb = unit->AddComponent<ph::Rigidbody2D>();
    Object* feet = At("Feet", {0, -1}, unit);
    auto* shape = feet->AddComponent<ph::CircleCollider2D>(0.25f);
    EXPECT_EQ(shape->AttachedRigidbody(), rb);
    auto* onBody = Listen(unit);
    auto* onFeet = Listen(feet);
    Object* floor = At("Floor", {0, -2});
    floor->AddComponent<ph::BoxCollider2D>(Vec2{10, 1});
    rb->SetVelocity({0, -5});
    Step(10);
    EXPECT_EQ(onBody->Summary(), Strings{"enter Floor"});
    EXPECT_EQ(onFeet->Summary(), Strings{"enter Floor"});
    EXPECT_EQ(onBody->heard[0].collision.collider, shape);
    // The feet stand 1 below the body: the body stops with its centre 1.25 above the floor's top.
    EXPECT_NEAR(unit->GetTransform().Position().y, -1.5f + 1.25f, 0.02f);

    // A listener added later is found too.
    auto* late = Listen(unit);
    rb->SetVelocity({0, 10});
    Step(3);
    EXPECT_EQ(late->Summary(), Strings{"exit Floor"});
    EXPECT_EQ(onFeet->Summary(), (Strings{"enter Floor", "exit Floor"}));

    // Taking the feet away tells the body's object too, though they no longer ride on it.
    rb->SetVelocity({0, -10});
    Step(5);
    ASSERT_EQ(late->Summary(), (Strings{"exit Floor", "enter Floor"}));
    feet->SetActive(false);
    EXPECT_EQ(late->Summary(), (Strings{"exit Floor", "enter Floor", "exit Floor"}));
    EXPECT_EQ(late->heard.back().collision.rigidbody, rb);
}

TEST_F(PhysicsTest, EveryListenerOnACrowdedObjectHearsAsItsComponentsChange) {
    // More listeners than the cache holds in place, with some coming and going between contacts.
    Object* ball = At("Ball", {0, 2});
    auto* rb = Ball(ball);
    rb->SetGravityScale(0);
    std::vector<Listener*> listeners;
    for (int i = 0; i < 6; ++i)
        listeners.push_back(Listen(ball));
    Object* floor = At("Floor", {0, 0});
    floor->AddComponent<ph::BoxCollider2D>(Vec2{10, 1});
    rb->SetVelocity({0, -10});
    Step(10);
    for (const Listener* l : listeners)
        EXPECT_EQ(l->Summary(), Strings{"enter Floor"});

    // Down to the few held in place, then back above them with a new one.
    for (int i = 0; i < 3; ++i)
        Engine().Destroy(listeners[static_cast<size_t>(i)]);
    Step(1);
    rb->SetVelocity({0, 10});
    Step(3);
    for (size_t i = 3; i < listeners.size(); ++i)
        EXPECT_EQ(listeners[i]->Summary(), (Strings{"enter Floor", "exit Floor"})) << i;
    for (int i = 0; i < 3; ++i)
        listeners.push_back(Listen(ball));
    rb->SetVelocity({0, -10});
    Step(5);
    for (size_t i = 3; i < 6; ++i)
        EXPECT_EQ(listeners[i]->Summary(), (Strings{"enter Floor", "exit Floor", "enter Floor"})) << i;
    for (size_t i = 6; i < listeners.size(); ++i)
        EXPECT_EQ(listeners[i]->Summary(), Strings{"enter Floor"}) << i;
}
