// Bad input never reaches Box2D (which asserts): it is refused with an error naming the
// component and the object's path, and what was there before stays.
#include "tests/platform/physics/PhysicsFixture.h"

#include <functional>
#include <limits>

using namespace physics_test;
using platform::log::Level;

namespace {
// Every ordered comparison with NaN is false, so a test such as "size <= 0" lets it through;
// finiteness has to be checked separately.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
} // namespace

TEST_F(PhysicsTest, BadGeometryIsRefusedNamingTheObject) {
    // One row per kind of bad geometry. apply returns the setter's verdict, where false means
    // refused, and type is the component name the error must carry.
    struct Case {
        const char* what;
        const char* type;
        std::function<bool(Object&)> apply; // adds a collider and feeds it bad input
    };
    // The edge from (0,0) to (1,1) crosses the one from (1,0) to (0,1) at (0.5, 0.5).
    const Vec2 bowTie[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    // Enough points for a polygon, but they enclose no area.
    const Vec2 collinear[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const Vec2 twoPoints[] = {{0, 0}, {1, 0}};
    const Vec2 withNaN[] = {{0, 0}, {1, 0}, {kNaN, 1}};
    // Neither flat nor crossing: the area is 0.00005, so a test for exactly zero area would accept
    // it.
    const Vec2 sliver[] = {{0, 0}, {1, 0}, {0.5f, 0.0001f}};
    const Vec2 onePoint[] = {{0, 0}};
    // Has enough points for an edge, but every segment has length zero.
    const Vec2 samePoint[] = {{1, 1}, {1, 1}, {1, 1}};
    const Case cases[] = {
        {"zero box", "BoxCollider2D",
         [](Object& o) {
             return o.AddComponent<ph::BoxCollider2D>()->SetSize({0, 1});
         }},
        {"negative box", "BoxCollider2D",
         [](Object& o) {
             return o.AddComponent<ph::BoxCollider2D>()->SetSize({2, -1});
         }},
        {"NaN box", "BoxCollider2D",
         [](Object& o) {
             return o.AddComponent<ph::BoxCollider2D>()->SetSize({kNaN, 1});
         }},
        {"box below the slop", "BoxCollider2D",
         [](Object& o) {
             // Positive and finite, so only a minimum size can refuse it.
             return o.AddComponent<ph::BoxCollider2D>()->SetSize({1e-4f, 1});
         }},
        {"zero radius", "CircleCollider2D",
         [](Object& o) { return o.AddComponent<ph::CircleCollider2D>()->SetRadius(0); }},
        {"negative radius", "CircleCollider2D",
         [](Object& o) { return o.AddComponent<ph::CircleCollider2D>()->SetRadius(-1); }},
        {"infinite radius", "CircleCollider2D",
         [](Object& o) { return o.AddComponent<ph::CircleCollider2D>()->SetRadius(kInf); }},
        {"NaN offset", "CircleCollider2D",
         [](Object& o) {
             return o.AddComponent<ph::CircleCollider2D>()->SetOffset({0, kNaN});
         }},
        {"crossing outline", "PolygonCollider2D",
         [&](Object& o) { return o.AddComponent<ph::PolygonCollider2D>()->SetPoints(bowTie); }},
        {"flat outline", "PolygonCollider2D",
         [&](Object& o) { return o.AddComponent<ph::PolygonCollider2D>()->SetPoints(collinear); }},
        {"two-point outline", "PolygonCollider2D",
         [&](Object& o) { return o.AddComponent<ph::PolygonCollider2D>()->SetPoints(twoPoints); }},
        {"NaN outline", "PolygonCollider2D",
         [&](Object& o) { return o.AddComponent<ph::PolygonCollider2D>()->SetPoints(withNaN); }},
        {"sliver outline", "PolygonCollider2D",
         [&](Object& o) { return o.AddComponent<ph::PolygonCollider2D>()->SetPoints(sliver); }},
        {"one-point edge", "EdgeCollider2D",
         [&](Object& o) { return o.AddComponent<ph::EdgeCollider2D>()->SetPoints(onePoint); }},
        {"NaN edge", "EdgeCollider2D",
         [&](Object& o) { return o.AddComponent<ph::EdgeCollider2D>()->SetPoints(withNaN); }},
        {"edge of one place", "EdgeCollider2D",
         [&](Object& o) { return o.AddComponent<ph::EdgeCollider2D>()->SetPoints(samePoint); }},
        {"flattened by scale", "BoxCollider2D",
         [](Object& o) {
             // The default box is fine by itself; the zero Y scale, set before the collider is
             // added, leaves it no height.
             o.GetTransform().SetLocalScale({1, 0, 1});
             o.AddComponent<ph::BoxCollider2D>();
             // No setter is called in this case, so the verdict is whether the collider got into
             // the world.
             return o.GetComponent<ph::Collider2D>()->InWorld();
         }},
    };
    // A parent makes the expected path 'Level/Obstacle', which shows that the whole path is logged
    // and not just the object's own name.
    Object* level = At("Level", {0, 0});
    for (const Case& c : cases) {
        // Otherwise an earlier case's error could satisfy the check for this one.
        logs.Clear();
        Object* o = At("Obstacle", {0, 0}, level);
        EXPECT_FALSE(c.apply(*o)) << c.what;
        EXPECT_TRUE(logs.Contains(std::string(c.type) + " on 'Level/Obstacle'", Level::Error)) << c.what;
        // The refused collider is still attached here, so the simulation has to cope with a step
        // in its presence.
        Step();
        // Removed at once, so each case starts with no obstacle left from the one before.
        Engine().DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, RefusedGeometryKeepsThePreviousShape) {
    Object* o = At("Post", {0, 0});
    auto* box = o->AddComponent<ph::BoxCollider2D>(Vec2{2, 2});
    EXPECT_FALSE(box->SetSize({-1, 1}));
    EXPECT_EQ(box->Size(), Vec2(2, 2));
    // A 2 by 2 box around the origin reaches 1 each way, so this point lies just inside the old
    // shape.
    EXPECT_TRUE(box->OverlapPoint({0.9f, 0.9f}));
    auto* poly = o->AddComponent<ph::PolygonCollider2D>();
    // Placed clear of both the box and the bow tie, so that the point tested below can only belong
    // to this square.
    const Vec2 square[] = {{3, 0}, {4, 0}, {4, 1}, {3, 1}};
    const Vec2 bowTie[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    ASSERT_TRUE(poly->SetPoints(square));
    EXPECT_FALSE(poly->SetPoints(bowTie));
    // The centre of the square. The bow tie spans 0 to 1 in x and would miss it; the point count
    // alone proves little, as both outlines have four.
    EXPECT_TRUE(poly->OverlapPoint({3.5f, 0.5f}));
    EXPECT_EQ(poly->Path(0).size(), 4u);

    // A bad size handed to the constructor is replaced before it reaches the world.
    logs.Clear();
    // A constructor has no result to refuse with, so it logs the error and falls back to a radius
    // of 0.5, leaving a collider that works.
    auto* bad = o->AddComponent<ph::CircleCollider2D>(-2.0f);
    EXPECT_TRUE(logs.Contains("CircleCollider2D on 'Post'", Level::Error));
    EXPECT_EQ(bad->Radius(), 0.5f);
    EXPECT_TRUE(bad->InWorld());
}

TEST_F(PhysicsTest, BadBodyInputIsRefusedNamingTheObject) {
    struct Case {
        const char* what;
        // Takes both components so that body and constant force cases fit one table; each case
        // uses the one it needs.
        std::function<bool(ph::Rigidbody2D&, ph::ConstantForce2D&)> apply;
    };
    const Case cases[] = {
        {"NaN position",
         [](auto& rb, auto&) {
             return rb.SetPosition({kNaN, 0});
         }},
        {"NaN rotation", [](auto& rb, auto&) { return rb.SetRotation(kNaN); }},
        {"infinite velocity",
         [](auto& rb, auto&) {
             return rb.SetVelocity({0, kInf});
         }},
        {"NaN spin", [](auto& rb, auto&) { return rb.SetAngularVelocity(kNaN); }},
        {"zero mass", [](auto& rb, auto&) { return rb.SetMass(0); }},
        {"negative drag", [](auto& rb, auto&) { return rb.SetDrag(-1); }},
        {"NaN gravity scale", [](auto& rb, auto&) { return rb.SetGravityScale(kNaN); }},
        {"NaN move",
         [](auto& rb, auto&) {
             return rb.MovePosition({kNaN, kNaN});
         }},
        {"NaN turn", [](auto& rb, auto&) { return rb.MoveRotation(kInf); }},
        {"NaN force",
         [](auto& rb, auto&) {
             return rb.AddForce({kNaN, 0});
         }},
        {"NaN torque", [](auto& rb, auto&) { return rb.AddTorque(kNaN); }},
        {"NaN constant force",
         [](auto&, auto& f) {
             return f.SetForce({kNaN, 0});
         }},
        {"infinite relative force",
         [](auto&, auto& f) {
             return f.SetRelativeForce({kInf, 0});
         }},
    };
    Object* squad = At("Squad", {0, 0});
    Object* unit = At("Unit", {1, 2}, squad);
    // Unlike the geometry cases, all of these share one body, so a bad value that got in would
    // also show in the cases after it.
    auto* rb = Ball(unit);
    auto* force = unit->AddComponent<ph::ConstantForce2D>();
    for (const Case& c : cases) {
        logs.Clear();
        EXPECT_FALSE(c.apply(*rb, *force)) << c.what;
        EXPECT_TRUE(logs.Contains("on 'Squad/Unit'", Level::Error)) << c.what;
        // Forces and moves act only when the world steps, so a bad one that was accepted would
        // reach position or velocity here.
        Step();
        EXPECT_TRUE(platform::IsFinite(rb->Position())) << c.what;
        EXPECT_TRUE(platform::IsFinite(rb->Velocity())) << c.what;
    }
    // Compared exactly: after a step for every case the body has not moved from where it was
    // created, so no refused call had a partial effect.
    EXPECT_EQ(rb->Position(), Vec2(1, 2));
    // The zero mass was refused and the earlier mass kept.
    EXPECT_EQ(rb->Mass(), 1);
}

TEST_F(PhysicsTest, ANonFiniteTransformIsNotTeleported) {
    Object* unit = At("Unit", {1, 2});
    auto* rb = Ball(unit);
    rb->SetVelocity({1, 0});
    // Moves the body off its starting place first, so that carrying on can be told from being
    // reset.
    Step();
    unit->GetTransform().SetLocalPosition({kNaN, 0, 0});
    Step(3);
    EXPECT_EQ(logs.Count(Level::Error), 1) << "said once, not every step";
    EXPECT_TRUE(logs.Contains("'Unit'", Level::Error));
    EXPECT_TRUE(platform::IsFinite(rb->Position()));
    // Four steps in all at 1 unit per second: 1 + 4 * 0.02 = 1.08. The steps after the bad
    // transform count in full.
    EXPECT_NEAR(rb->Position().x, 1.08f, 1e-4) << "the body carried on from where it was";
    // The body writes its place back over the bad one.
    EXPECT_TRUE(platform::IsFinite(unit->GetTransform().Position()));

    // A body born at a bad place starts at the origin instead.
    logs.Clear();
    Object* lost = At("Lost", {kInf, 0});
    auto* lostBody = Ball(lost);
    EXPECT_TRUE(logs.Contains("Rigidbody2D on 'Lost'", Level::Error));
    // A new body has no earlier position to keep, unlike the one above.
    EXPECT_EQ(lostBody->Position(), Vec2(0, 0));
    Step();
    // The step copies the body's position to the transform, which replaces the infinite one.
    EXPECT_TRUE(platform::IsFinite(lost->GetTransform().Position()));
}
