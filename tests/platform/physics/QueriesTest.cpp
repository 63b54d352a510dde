// Overlap and cast queries by layer mask, with and without triggers, into caller buffers.
#include "tests/platform/physics/PhysicsFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace physics_test;
using ph::LayerNumber;
using ph::QueryFilter;
using Names = std::vector<std::string>;

namespace {

// Runs spatial queries against a fixed scene of five colliders and compares what they return with
// positions worked out by hand. SetUp places the scene, and the tests then query the world without
// running a physics step, so the shapes stay where they were put. Results go into two arrays held
// by the fixture; a query returns how many entries it wrote, and only that many are read. Sorted
// and InOrder turn those entries into object names, the first where order is irrelevant and the
// second where order is under test.
constexpr uint32_t kAll = ph::kAllLayers;
// Leaves triggers out. An empty filter, {}, covers all layers and includes triggers, as the cases
// below show.
constexpr QueryFilter kSolid{kAll, false};

// Along y = 0 the scene has Box from x = -1 to 1, Circle from 4 to 6 and Trigger from 9 to 11.
// Unit is centred at (0, 5), and Cup fills x = -1 to 1 and y = 10 to 12. Most expected distances
// follow from these edges.
class QueriesTest : public PhysicsTest {
protected:
    void SetUp() override {
        // Must come first: it sets up the engine and the world that the objects below are created
        // in.
        PhysicsTest::SetUp();
        Object* box = At("Box", {0, 0});
        box->AddComponent<ph::BoxCollider2D>(Vec2{2, 2});
        Object* circle = At("Circle", {5, 0});
        circle->SetLayer(LayerNumber::Guy);
        circle->AddComponent<ph::CircleCollider2D>(1.0f);
        Object* trigger = At("Trigger", {10, 0});
        trigger->AddComponent<ph::BoxCollider2D>(Vec2{2, 2})->SetTrigger(true);
        Object* cup = At("Cup", {0, 10});
        cup->SetLayer(LayerNumber::Map);
        // A U shape, relative to the object at (0, 10). Its notch runs from x = -0.5 to 0.5 and
        // from world y = 10.5 up to the open top at 12. Being concave, it is split into convex
        // pieces, which lets the tests check that one collider is not reported several times.
        const Vec2 outline[] = {{-1, 0},      {1, 0},        {1, 2},     {0.5f, 2},
                                {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, 2}, {-1, 2}};
        cup->AddComponent<ph::PolygonCollider2D>()->SetPoints(outline);
        Object* unit = At("Unit", {0, 5});
        unit->SetLayer(LayerNumber::BadGuy);
        // Unit is the one object here with a Rigidbody2D; the others have just a collider.
        Ball(unit, 0.5f);
    }

    static Names Sorted(std::span<ph::Collider2D* const> found) {
        Names names;
        for (auto* c : found)
            names.push_back(c->GetObject().Name());
        std::sort(names.begin(), names.end());
        return names;
    }
    static Names InOrder(std::span<const ph::RaycastHit2D> hits) {
        Names names;
        for (const auto& h : hits)
            names.push_back(h.collider->GetObject().Name());
        return names;
    }
    // Eight slots are more than the five colliders in the scene, so a full-size buffer does not
    // cut off a result.
    std::array<ph::Collider2D*, 8> found{};
    std::array<ph::RaycastHit2D, 8> hits{};
};

} // namespace

TEST_F(QueriesTest, OverlapsFindCollidersByLayerAndTriggerFlag) {
    struct Case {
        const char* what;
        std::function<size_t(ph::PhysicsWorld&, std::span<ph::Collider2D*>)> query;
        Names expected;
    };
    const Case cases[] = {
        {"point in box",
         [](auto& w, auto out) {
             return w.OverlapPoint({0.5f, 0.5f}, {}, out);
         },
         {"Box"}},
        {"point in circle",
         [](auto& w, auto out) {
             return w.OverlapPoint({5, 0.9f}, {}, out);
         },
         {"Circle"}},
        {"point outside the circle's corner",
         [](auto& w, auto out) {
             // The point is inside the circle's bounding square but about 1.27 from its centre,
             // beyond the radius of 1. Testing bounds alone would wrongly find it.
             return w.OverlapPoint({5.9f, 0.9f}, {}, out);
         },
         {}},
        {"point in trigger",
         [](auto& w, auto out) {
             return w.OverlapPoint({10, 0}, {}, out);
         },
         {"Trigger"}},
        {"point in trigger, triggers off",
         [](auto& w, auto out) {
             return w.OverlapPoint({10, 0}, kSolid, out);
         },
         {}},
        {"point, other layer",
         [](auto& w, auto out) {
             return w.OverlapPoint({5, 0}, {ph::LayerMask(LayerNumber::Default)}, out);
         },
         {}},
        {"circle over two",
         [](auto& w, auto out) {
             // The query spans x = 0.5 to 4.5, reaching past Box's edge at 1 and Circle's at 4.
             // With radius 0.4 further down it spans 2.1 to 2.9 and touches neither.
             return w.OverlapCircle({2.5f, 0}, 2, {}, out);
         },
         {"Box", "Circle"}},
        {"circle over two, one layer",
         [](auto& w, auto out) {
             return w.OverlapCircle({2.5f, 0}, 2, {ph::LayerMask(LayerNumber::Guy)}, out);
         },
         {"Circle"}},
        {"circle in the gap",
         [](auto& w, auto out) {
             return w.OverlapCircle({2.5f, 0}, 0.4f, {}, out);
         },
         {}},
        {"box over circle and trigger",
         [](auto& w, auto out) {
             // The size is the full width and height, so this box spans x = 4.5 to 10.5. Read as
             // half sizes it would start at 1.5.
             return w.OverlapBox({7.5f, 0}, {6, 1}, 0, {}, out);
         },
         {"Circle", "Trigger"}},
        {"box, triggers off",
         [](auto& w, auto out) {
             return w.OverlapBox({7.5f, 0}, {6, 1}, 0, kSolid, out);
         },
         {"Circle"}},
        {"box turned upright over the unit",
         [](auto& w, auto out) {
             // The angle is in degrees. Upright, the box reaches from y = 2.6 to 4.6 and overlaps
             // Unit, whose lower edge is at 4.5; lying flat it ends at 3.7.
             return w.OverlapBox({0, 3.6f}, {2, 0.2f}, 90, {}, out);
         },
         {"Unit"}},
        {"box lying flat misses it",
         [](auto& w, auto out) {
             return w.OverlapBox({0, 3.6f}, {2, 0.2f}, 0, {}, out);
         },
         {}},
        {"a concave collider once",
         [](auto& w, auto out) {
             // This box covers the whole cup and so all of its pieces, yet the collider must be
             // listed once.
             return w.OverlapBox({0, 11}, {3, 3}, 0, {}, out);
         },
         {"Cup"}},
        {"inside the cup's notch",
         [](auto& w, auto out) {
             // The point is within the cup's outer bounds but in the open notch, so a collider
             // built from the convex hull would fail here.
             return w.OverlapPoint({0, 11.5f}, {}, out);
         },
         {}},
    };
    for (const Case& c : cases) {
        size_t n = c.query(*world, found);
        EXPECT_EQ(Sorted({found.data(), n}), c.expected) << c.what;
    }
}

TEST_F(QueriesTest, OverlapsStopAtTheBufferAndSkipEmptyOnes) {
    // The radius reaches the whole scene, so the count is limited by the buffer: three of five
    // here. Which three is left open.
    EXPECT_EQ(world->OverlapCircle({0, 0}, 100, {}, std::span(found).first(3)), 3u);
    EXPECT_EQ(world->OverlapCircle({0, 0}, 100, {}, found), 5u);
    EXPECT_EQ(world->OverlapCircle({0, 0}, 100, {}, {}), 0u);
}

TEST_F(QueriesTest, RaycastFindsTheNearestHitOnTheMask) {
    ph::RaycastHit2D hit;
    // The direction has length 2 but is normalised, so distances stay in world units: from -5 to
    // Box's edge at -1 is 4, and the fraction is 4 / 20 = 0.2.
    ASSERT_TRUE(world->Raycast({-5, 0}, {2, 0}, 20, {}, hit));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Box");
    EXPECT_NEAR(hit.point.x, -1, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_NEAR(hit.distance, 4, 1e-4);
    EXPECT_NEAR(hit.fraction, 0.2f, 1e-5);
    // A collider without a body gives a null Rigidbody, so callers must check before using it.
    EXPECT_EQ(hit.Rigidbody(), nullptr);

    // The mask lets the ray pass through Box to Circle's edge at x = 4, at distance 9.
    ASSERT_TRUE(world->Raycast({-5, 0}, {1, 0}, 20, {ph::LayerMask(LayerNumber::Guy)}, hit));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Circle");
    EXPECT_NEAR(hit.distance, 9, 1e-4);
    EXPECT_FALSE(world->Raycast({-5, 0}, {1, 0}, 3.9f, {}, hit)) << "too short";
    EXPECT_FALSE(world->Raycast({-5, 0}, {-1, 0}, 20, {}, hit)) << "facing away";
    // An infinite length is valid and means no limit, unlike the NaN and negative values refused
    // further down.
    EXPECT_TRUE(world->Raycast({-5, 5}, {1, 0}, std::numeric_limits<float>::infinity(), {}, hit));
    EXPECT_EQ(hit.collider->GetObject().Name(), "Unit");
    ASSERT_NE(hit.Rigidbody(), nullptr);
}

TEST_F(QueriesTest, RaycastAllSortsHitsAndKeepsTheNearest) {
    size_t n = world->RaycastAll({-5, 0}, {1, 0}, 20, {}, hits);
    ASSERT_EQ(InOrder({hits.data(), n}), (Names{"Box", "Circle", "Trigger"}));
    EXPECT_NEAR(hits[1].distance, 9, 1e-4);
    EXPECT_NEAR(hits[2].distance, 14, 1e-4);
    n = world->RaycastAll({-5, 0}, {1, 0}, 20, kSolid, hits);
    EXPECT_EQ(InOrder({hits.data(), n}), (Names{"Box", "Circle"}));
    // From the far end, with room for two: the two nearest to that end.
    n = world->RaycastAll({15, 0}, {-1, 0}, 30, {}, std::span(hits).first(2));
    // Seen from x = 15, Trigger's edge is at distance 4, Circle's at 9 and Box's at 14. Box is
    // dropped although it would be the nearest from the other side, so the limit must apply to
    // distance and not to the order of discovery.
    EXPECT_EQ(InOrder({hits.data(), n}), (Names{"Trigger", "Circle"}));
    // Through both arms of the cup: one hit, at the nearer arm.
    n = world->RaycastAll({-5, 11.5f}, {1, 0}, 20, {}, hits);
    ASSERT_EQ(InOrder({hits.data(), n}), Names{"Cup"});
    EXPECT_NEAR(hits[0].point.x, -1, 1e-3);
}

TEST_F(QueriesTest, CircleCastAllHitsAlongTheSweep) {
    // A swept circle's distance is how far its centre travels. Box's edge is 4 away, less the
    // radius of 0.5, giving 3.5; Circle and Trigger give 8.5 and 13.5 in the same way.
    size_t n = world->CircleCastAll({-5, 0}, 0.5f, {1, 0}, 20, {}, hits);
    ASSERT_EQ(InOrder({hits.data(), n}), (Names{"Box", "Circle", "Trigger"}));
    // The circle stops where its rim meets each surface (Box2D resolves within its slop).
    EXPECT_NEAR(hits[0].distance, 3.5f, 0.02f);
    EXPECT_NEAR(hits[0].fraction, 3.5f / 20, 0.001f);
    // The reported point lies on the surface that was hit, not at the circle's centre, which is
    // then at x = -1.5.
    EXPECT_NEAR(hits[0].point.x, -1, 0.02f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-3);
    EXPECT_NEAR(hits[1].distance, 8.5f, 0.02f);
    EXPECT_NEAR(hits[2].distance, 13.5f, 0.02f);

    // Passing beside the box by less than its radius still hits; by more, not.
    n = world->CircleCastAll({-5, 1.4f}, 0.5f, {1, 0}, 5, {}, hits);
    // The box's top is at y = 1, so the centre line passes 0.4 above it, within the radius of 0.5.
    // At y = 1.6 the gap is 0.6 and the sweep misses.
    EXPECT_EQ(InOrder({hits.data(), n}), Names{"Box"});
    n = world->CircleCastAll({-5, 1.6f}, 0.5f, {1, 0}, 5, {}, hits);
    EXPECT_EQ(n, 0u);
    // Starting inside: a hit at once.
    n = world->CircleCastAll({0, 0}, 0.5f, {1, 0}, 2, {ph::LayerMask(LayerNumber::Default)}, hits);
    ASSERT_EQ(InOrder({hits.data(), n}), Names{"Box"});
    // The comparison is exact: a sweep that starts in overlap reports zero, not a small distance.
    EXPECT_EQ(hits[0].distance, 0);
    // Only the Map layer, sweeping over the cup: one hit.
    n = world->CircleCastAll({-5, 11}, 0.3f, {1, 0}, 10, {ph::LayerMask(LayerNumber::Map)}, hits);
    EXPECT_EQ(InOrder({hits.data(), n}), Names{"Cup"});
}

// A circle swept along a segment covers the same area as a capsule, so the cast serves as the
// reference for the overlap.
TEST_F(QueriesTest, OverlapCapsuleFindsWhatACircleCastAlongItHits) {
    struct Sweep {
        Vec2 from, to;
        float radius;
    };
    // The sweeps include a near hit and a near miss beside Box, a start inside it, a crossing of
    // both cup arms and a short capsule that fits in the notch. The last one overlaps Circle's
    // bounding square but stays about 0.7 from its rim, more than its radius of 0.4.
    const Sweep sweeps[] = {
        {{-5, 0}, {15, 0}, 0.5f},   {{-5, 1.4f}, {0, 1.4f}, 0.5f}, {{-5, 1.6f}, {0, 1.6f}, 0.5f},
        {{0, 0}, {2, 0}, 0.5f},     {{-5, 11}, {5, 11}, 0.3f},     {{0, 11.5f}, {0, 11.6f}, 0.2f},
        {{-3, -3}, {12, 12}, 0.6f}, {{6.2f, 1.2f}, {8, 3}, 0.4f},
    };
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(::testing::Message()
                     << s.from.x << "," << s.from.y << " to " << s.to.x << "," << s.to.y);
        const size_t cast =
            world->CircleCastAll(s.from, s.radius, s.to - s.from, (s.to - s.from).Length(), kSolid, hits);
        Names expected;
        for (size_t i = 0; i < cast; ++i)
            expected.push_back(hits[i].collider->GetObject().Name());
        // Cast hits come ordered by distance, so they are sorted by name to match what Sorted
        // returns.
        std::sort(expected.begin(), expected.end());
        const size_t n = world->OverlapCapsule(s.from, s.to, s.radius, kSolid, found);
        EXPECT_EQ(Sorted({found.data(), n}), expected);
    }
    // The cup (three pieces) inside the capsule is listed once; a point capsule is a circle.
    EXPECT_EQ(Sorted({found.data(), world->OverlapCapsule({-2, 11}, {2, 11}, 1.5f, kSolid, found)}),
              Names{"Cup"});
    // Both ends coincide, which is allowed. The lower edge at y = 0.9 dips under Circle's top at
    // 1.
    EXPECT_EQ(world->OverlapCapsule({5, 1.4f}, {5, 1.4f}, 0.5f, kSolid, found), 1u);
}

TEST_F(QueriesTest, CollidersMovedByTheirTransformAreFoundWhereTheyNowAre) {
    Object* box = Engine().Scenes().ActiveScene().Find("Box");
    box->GetTransform().SetLocalPosition({-20, 0, 0});
    // Passes the new position on to the physics world without a step, so the queries that follow
    // must find the box at x = -20 and nothing at its old place.
    world->SyncTransforms();
    EXPECT_EQ(world->OverlapPoint({-20, 0}, {}, found), 1u);
    EXPECT_EQ(world->OverlapPoint({0, 0}, {}, found), 0u);
}

// A refused query returns zero and logs an error naming the method, so a caller sees an ordinary
// empty result and the log tells the two apart.
TEST_F(QueriesTest, BadQueriesAreRefusedWithAnError) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<size_t(ph::PhysicsWorld&)> query;
    };
    ph::RaycastHit2D hit;
    const Case cases[] = {
        {"OverlapPoint",
         [&](auto& w) {
             return w.OverlapPoint({nan, 0}, {}, found);
         }},
        {"OverlapCircle",
         [&](auto& w) {
             return w.OverlapCircle({0, 0}, -1, {}, found);
         }},
        {"OverlapCircle",
         [&](auto& w) {
             // NaN has its own case beside -1 because comparisons with it are false: a check
             // written as radius <= 0 would let it through.
             return w.OverlapCircle({0, 0}, nan, {}, found);
         }},
        {"OverlapBox",
         [&](auto& w) {
             return w.OverlapBox({0, 0}, {0, 1}, 0, {}, found);
         }},
        {"OverlapCapsule",
         [&](auto& w) {
             return w.OverlapCapsule({0, 0}, {nan, 1}, 0.5f, {}, found);
         }},
        {"OverlapCapsule",
         [&](auto& w) {
             return w.OverlapCapsule({0, 0}, {1, 1}, 0, {}, found);
         }},
        {"OverlapBox",
         [&](auto& w) {
             return w.OverlapBox({0, 0}, {1, 1}, nan, {}, found);
         }},
        {"Raycast",
         [&](auto& w) {
             // A zero direction cannot be normalised. The bool result is cast to fit the table,
             // where false counts as 0 hits.
             return static_cast<size_t>(w.Raycast({0, 0}, {0, 0}, 5, {}, hit));
         }},
        {"Raycast",
         [&](auto& w) {
             return static_cast<size_t>(w.Raycast({nan, 0}, {1, 0}, 5, {}, hit));
         }},
        {"RaycastAll",
         [&](auto& w) {
             return w.RaycastAll({-5, 0}, {1, 0}, -1, {}, hits);
         }},
        {"CircleCastAll",
         [&](auto& w) {
             return w.CircleCastAll({-5, 0}, 0, {1, 0}, 5, {}, hits);
         }},
    };
    for (const Case& c : cases) {
        // Several cases share a method name, so the log is emptied first to make each one produce
        // its own error.
        logs.Clear();
        EXPECT_EQ(c.query(*world), 0u) << c.name;
        EXPECT_TRUE(logs.Contains(std::string("PhysicsWorld.") + c.name, platform::log::Level::Error))
            << c.name;
    }
    // A cast of no length is no error: it simply hits nothing.
    logs.Clear();
    // The ray starts 0.5 short of Box's edge. Zero length is accepted, whereas -1 in the table
    // above is refused.
    EXPECT_EQ(world->RaycastAll({-1.5f, 0}, {1, 0}, 0, {}, hits), 0u);
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}
