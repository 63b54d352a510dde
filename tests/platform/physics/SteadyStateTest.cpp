// A running crowd allocates nothing per step once it has warmed up: contact buffers, the
// hand-out and the transform sync all reuse their memory, and neither do first contacts
// between bodies that have never touched anything. Counted by replacing operator new
// for this test program (tests/support/alloc; Box2D's own allocator is malloc and is not counted).
#include "tests/platform/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace physics_test;

TEST_F(PhysicsTest, AWarmCrowdStepsWithoutAllocating) {
    Object* gate = At("Gate", {0, 6});
    gate->AddComponent<ph::BoxCollider2D>(Vec2{4, 1});
    Object* zone = At("Zone", {0, 3});
    zone->AddComponent<ph::BoxCollider2D>(Vec2{6, 2})->SetTrigger(true);
    for (int i = 0; i < 60; ++i) {
        Object* unit =
            At("Unit", {static_cast<float>(i % 10) * 0.6f - 3, -static_cast<float>(i / 10) * 0.6f});
        Ball(unit, 0.25f)->SetDrag(1);
        unit->AddComponent<ph::ConstantForce2D>(Vec2{0, 3});
        Listen(unit)->heard.reserve(4096);
    }
    world->SetAutoSimulation(false);
    std::vector<ph::Collider2D*> inside;
    inside.reserve(128);
    auto* trigger = zone->GetComponent<ph::Collider2D>();
    for (int i = 0; i < 200; ++i)
        world->Simulate(0.02f);
    long before = testing_support::AllocationCount();
    for (int i = 0; i < 100; ++i) {
        world->Simulate(0.02f);
        trigger->GetContacts(inside);
    }
    long allocations = testing_support::AllocationCount() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(world->StepCount(), 0);
}

TEST_F(PhysicsTest, FirstContactsOfABuiltCrowdDoNotAllocate) {
    // Two crowds that have never touched run into each other, and into a trigger, while
    // measured: the listeners of each object are found and the events buffered in place.
    Object* zone = At("Zone", {0, 0});
    zone->AddComponent<ph::BoxCollider2D>(Vec2{2, 2})->SetTrigger(true);
    std::vector<Listener*> listeners;
    for (int i = 0; i < 80; ++i) {
        bool below = i < 40;
        float x = static_cast<float>(i % 8) * 0.6f - 2.1f;
        float y = static_cast<float>((i % 40) / 8) * 0.6f + 3;
        Object* unit = At("Unit", {x, below ? -y : y});
        ph::Rigidbody2D* rb = Ball(unit, 0.25f);
        rb->SetGravityScale(0);
        rb->SetDrag(1);
        unit->AddComponent<ph::ConstantForce2D>(Vec2{0, below ? 6.0f : -6.0f});
        listeners.push_back(Listen(unit));
        listeners.back()->heard.reserve(4096);
    }
    world->SetAutoSimulation(false);
    world->Simulate(0.02f);
    for (const Listener* l : listeners)
        ASSERT_TRUE(l->heard.empty());
    long before = testing_support::AllocationCount();
    for (int i = 0; i < 150; ++i)
        world->Simulate(0.02f);
    long allocations = testing_support::AllocationCount() - before;
    EXPECT_EQ(allocations, 0);
    size_t heard = 0, touched = 0;
    for (const Listener* l : listeners) {
        heard += l->heard.size();
        touched += !l->heard.empty();
    }
    EXPECT_EQ(touched, listeners.size());
    EXPECT_GT(heard, 2 * listeners.size());
}
