// A running crowd allocates nothing per step once it has warmed up: contact buffers, the
// hand-out and the transform sync all reuse their memory. Counted by replacing operator new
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
