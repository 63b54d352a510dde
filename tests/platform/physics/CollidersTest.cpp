// Collider geometry: where shapes land relative to their body (child offset, rotation,
// scale), several outlines, and edges open or closed into a loop.
#include "tests/platform/physics/PhysicsFixture.h"

using namespace physics_test;
using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, ChildCollidersArePlacedByTheirLocalTransform) {
    Object* body = At("Body", {10, 0});
    body->GetTransform().SetLocalEulerAngles({0, 0, 90});
    auto* rb = body->AddComponent<ph::Rigidbody2D>(ph::BodyType::Kinematic);
    Object* arm = At("Arm", {2, 0}, body); // 2 along the body's x, which points up the world
    arm->GetTransform().SetLocalScale({3, 1, 1});
    auto* box = arm->AddComponent<ph::BoxCollider2D>(Vec2{1, 1});
    box->SetOffset({0.5f, 0});
    ASSERT_EQ(box->AttachedRigidbody(), rb);
    // The arm's box is 3 x 1 in the body's frame, centred 2 + 1.5 along it: in the world it
    // stands upright from y = 2 to 5 above the body.
    struct Probe {
        Vec2 point;
        bool inside;
    } probes[] = {{{10, 2.1f}, true},  {{10, 4.9f}, true},     {{10.45f, 3.5f}, true}, {{10, 1.9f}, false},
                  {{10, 5.1f}, false}, {{10.6f, 3.5f}, false}, {{12.5f, 0}, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(box->OverlapPoint(p.point), p.inside) << p.point.x << ", " << p.point.y;

    // The shape turns with the body.
    rb->SetRotation(0);
    EXPECT_TRUE(box->OverlapPoint({13.5f, 0}));
    EXPECT_FALSE(box->OverlapPoint({10, 3.5f}));

    // Without the body, the child stands on its own static body, in the same place.
    rb->SetEnabled(false);
    Step();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(box->InWorld());
    EXPECT_TRUE(box->OverlapPoint({13.5f, 0}));
}

TEST_F(PhysicsTest, PolygonsTakeSeveralOutlinesAndAnOffset) {
    Object* o = At("Islands", {0, 0});
    auto* poly = o->AddComponent<ph::PolygonCollider2D>();
    const std::vector<Vec2> paths[] = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{3, 0}, {4, 0}, {3.5f, 1}}};
    ASSERT_TRUE(poly->SetPaths(paths));
    EXPECT_EQ(poly->PathCount(), 2u);
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 0.5f}));
    EXPECT_TRUE(poly->OverlapPoint({3.5f, 0.3f}));
    EXPECT_FALSE(poly->OverlapPoint({2, 0.5f}));
    ASSERT_TRUE(poly->SetOffset({0, 10}));
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 10.5f}));
    EXPECT_FALSE(poly->OverlapPoint({0.5f, 0.5f}));
    std::array<ph::Collider2D*, 4> found{};
    EXPECT_EQ(world->OverlapBox({2, 10.5f}, {6, 2}, 0, {}, found), 1u) << "one collider, however many pieces";
}

TEST_F(PhysicsTest, EdgesAreTwoSidedAndLoopsCloseThem) {
    const Vec2 square[] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "open");
        Object* pen = At("Pen", {0, 0});
        auto* edge = pen->AddComponent<ph::EdgeCollider2D>();
        ASSERT_TRUE(edge->SetPoints(square));
        ASSERT_TRUE(edge->SetLoop(loop));
        // From inside, heading out through the left side, which only the loop closes.
        Object* ball = At("Ball", {0, 0});
        auto* rb = Ball(ball, 0.25f);
        rb->SetVelocity({-5, 0});
        auto* lp = Listen(pen);
        Step(40);
        if (loop) {
            EXPECT_GT(ball->GetTransform().Position().x, -2) << "held in";
            EXPECT_EQ(lp->Summary(), Strings{"enter Ball"}) << "stopped against the side";
        } else {
            EXPECT_LT(ball->GetTransform().Position().x, -2) << "out through the open side";
            EXPECT_TRUE(lp->heard.empty());
        }
        // From outside, the bottom side stops it too: segments have no back face.
        rb->SetPosition({0, -4});
        rb->SetVelocity({0, 5});
        lp->heard.clear();
        Step(40);
        EXPECT_LT(ball->GetTransform().Position().y, -2);
        EXPECT_EQ(lp->Summary(), loop ? (Strings{"exit Ball", "enter Ball"}) : Strings{"enter Ball"});
        Engine().DestroyImmediate(pen);
        Engine().DestroyImmediate(ball);
    }
}
