// Polled enter and stay notices from the contacts of one collider.
#include "framework/util/ColliderOverlaps.h"
#include "platform/core/Transform.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "tests/support/Headless.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform::physics;
using namespace Tavik::TechnicalOptimization;

namespace {

// Gravity is off so that bodies stay where a test puts them around the source, whose 2 x 2 box
// reaches from -1 to 1 on both axes.
class ColliderOverlapsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Engine().Service<PhysicsWorld>().SetGravity({0, 0});
        platform::Object* o = Create("Source");
        source = o->AddComponent<BoxCollider2D>(platform::Vec2{2, 2}); // static, at the origin
    }
    // A free body whose circle just reaches into the source.
    CircleCollider2D* Toucher(const char* name, platform::Vec2 at, int layer = LayerNumber::Default) {
        platform::Object* o = Create(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition({at.x, at.y, 0});
        o->AddComponent<Rigidbody2D>();
        return o->AddComponent<CircleCollider2D>(0.5f);
    }
    // Both events go into one list, so their relative order can be checked. The generic handlers
    // let it serve both overlap kinds, with the NameOf overload chosen by the item type.
    template <class Overlap> void Record(Overlap& overlap) {
        overlap.OnColliderEnter2D.Add([this](auto& item) { events.push_back("enter " + NameOf(item)); });
        overlap.OnColliderStay2D.Add([this](auto& item) { events.push_back("stay " + NameOf(item)); });
    }
    static std::string NameOf(const Collider2D& c) { return c.GetObject().Name(); }
    static std::string NameOf(const ContactPoint2D& p) { return p.otherCollider->GetObject().Name(); }
    std::vector<std::string> Pass(auto& overlap) {
        // Cleared first, so the result holds the events of this pass alone.
        events.clear();
        overlap.Update();
        return events;
    }
    // Contacts change only when the physics steps, so this belongs between placing or moving a
    // body and the next pass.
    void Settle() { StepSeconds(0.1); }
    void MoveTo(Collider2D* c, platform::Vec2 at) {
        c->GetObject().GetTransform().SetPosition({at.x, at.y, 0});
    }

    BoxCollider2D* source = nullptr;
    std::vector<std::string> events;
    using Lines = std::vector<std::string>;
};

} // namespace

TEST_F(ColliderOverlapsTest, NewCollidersEnterOnceAndStayEveryPass) {
    Toucher("A", {-1.4f, 0});
    Toucher("B", {1.4f, 0});
    Settle();
    std::vector<Collider2D*> order;
    // The order of contacts is up to the physics, so it is read here and the expected lines are
    // built from it.
    ASSERT_EQ(GetContactColliders(*source, {}, order), 2);
    const std::string first = NameOf(*order[0]), second = NameOf(*order[1]);
    Collider2DOverlap overlap(source, {});
    Record(overlap);
    // Each collider gets its enter and stay together, before the next collider is handled.
    EXPECT_EQ(Pass(overlap), (Lines{"enter " + first, "stay " + first, "enter " + second, "stay " + second}));
    EXPECT_EQ(Pass(overlap), (Lines{"stay " + first, "stay " + second}));
}

TEST_F(ColliderOverlapsTest, OnlyThePreviousPassCounts) {
    CircleCollider2D* a = Toucher("A", {-1.4f, 0});
    CircleCollider2D* b = Toucher("B", {1.4f, 0});
    Settle();
    Collider2DOverlap overlap(source, {});
    Record(overlap);
    Pass(overlap);
    // A leaves for one pass while B stays: A is new again when it comes back.
    MoveTo(a, {-5, 0});
    Settle();
    EXPECT_EQ(Pass(overlap), (Lines{"stay B"}));
    MoveTo(a, {-1.4f, 0});
    Settle();
    // Only the first line is checked: the returning A is expected ahead of B, which stayed.
    EXPECT_EQ(Pass(overlap).front(), "enter A");
    // A pass that finds nothing forgets everything.
    MoveTo(a, {-5, 0});
    MoveTo(b, {5, 0});
    Settle();
    EXPECT_TRUE(Pass(overlap).empty());
    MoveTo(b, {1.4f, 0});
    Settle();
    // B was touching before the empty pass, yet it enters again, so that pass did replace the
    // remembered colliders with none.
    EXPECT_EQ(Pass(overlap), (Lines{"enter B", "stay B"}));
}

TEST_F(ColliderOverlapsTest, FilterDecidesWhatIsSeen) {
    Toucher("Guy", {-1.4f, 0}, LayerNumber::Guy);
    Toucher("Enemy", {1.4f, 0}, LayerNumber::BadGuy);
    // Shares its layer with "Guy" and differs only by being a trigger, which separates the effect
    // of the mask from that of the trigger flag.
    CircleCollider2D* sensor = Toucher("Sensor", {0, 1.4f}, LayerNumber::Guy);
    sensor->SetTrigger(true);
    Settle();
    struct Case {
        QueryFilter filter;
        std::vector<std::string> seen; // sorted
    };
    for (const Case& c : {Case{{LayerMask(LayerNumber::Guy), true}, {"Guy", "Sensor"}},
                          Case{{LayerMask(LayerNumber::Guy), false}, {"Guy"}},
                          Case{{kAllLayers, false}, {"Enemy", "Guy"}}, Case{{0, true}, {}}}) {
        // A new overlap for each case has no earlier pass, so everything the filter lets through
        // raises enter.
        Collider2DOverlap overlap(source, c.filter);
        std::vector<std::string> seen;
        overlap.OnColliderEnter2D.Add([&](Collider2D& other) { seen.push_back(NameOf(other)); });
        overlap.Update();
        // Contact order is not fixed, so the names are sorted to match the sorted expectation.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.seen) << c.filter.layerMask << " " << c.filter.hitTriggers;
    }
}

TEST_F(ColliderOverlapsTest, ContactPointsEnterPerPointOfANewCollider) {
    Engine().Service<PhysicsWorld>().SetGravity({0, -10});
    platform::Object* crate = Create("Crate");
    // The crate is 1 high, so its bottom is at 1.5 - 0.5 = 1, level with the source's top. Two
    // flat faces meet in two contact points.
    crate->GetTransform().SetPosition({0, 1.5f, 0}); // resting flat on the source's top face
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>(platform::Vec2{1, 1});
    StepSeconds(0.5);
    ContactPoint2DOverlap overlap(source, {});
    std::vector<ContactPoint2D> points;
    overlap.OnColliderEnter2D.Add([&](const ContactPoint2D& p) { points.push_back(p); });
    Record(overlap);
    // Both points enter because newness is judged by collider against the previous pass. If the
    // first point already marked the crate as known, the second would only stay.
    EXPECT_EQ(Pass(overlap), (Lines{"enter Crate", "stay Crate", "enter Crate", "stay Crate"}));
    EXPECT_EQ(Pass(overlap), (Lines{"stay Crate", "stay Crate"}));
    // Still two after the second pass, which raised stays only.
    ASSERT_EQ(points.size(), 2u);
    for (const ContactPoint2D& p : points) {
        EXPECT_EQ(p.collider, source);
        EXPECT_NEAR(p.point.y, 1, 0.05f);
        EXPECT_NEAR(p.normal.y, -1, 1e-4f); // from the crate above toward the source
        EXPECT_EQ(p.otherRigidbody, crate->GetComponent<Rigidbody2D>());
    }
}

TEST_F(ColliderOverlapsTest, MissingSourceWarnsOnEveryPassAndRaisesNothing) {
    Toucher("A", {-1.4f, 0});
    Settle();
    Collider2DOverlap never(nullptr, {});
    ContactPoint2DOverlap destroyed(source, {});
    Record(never);
    Record(destroyed);
    // The second overlap was given a live source that is destroyed before its first pass, while
    // the first never had one; both must end the same way.
    Engine().Destroy(&source->GetObject());
    Step();
    for (int i = 0; i < 2; ++i) {
        never.Update();
        destroyed.Update();
    }
    EXPECT_TRUE(events.empty());
    int colliderWarnings = 0, pointWarnings = 0;
    // Each comparison adds 0 or 1. Two passes per overlap must give two warnings each, so the
    // warning is not limited to the first pass.
    for (const auto& line : logs.Lines()) {
        colliderWarnings += line.text == "[Collider2DOverlap] No collider source. Terminating update.";
        pointWarnings += line.text == "[ContactPoint2DOverlap] No collider source. Terminating update.";
    }
    EXPECT_EQ(colliderWarnings, 2);
    EXPECT_EQ(pointWarnings, 2);
}

TEST_F(ColliderOverlapsTest, ThrowingHandlerEndsThePassAndEntersAgainNextTime) {
    Toucher("A", {-1.4f, 0});
    Settle();
    Collider2DOverlap overlap(source, {});
    bool fail = true;
    int enters = 0;
    overlap.OnColliderEnter2D.Add([&](Collider2D&) {
        ++enters;
        if (fail) throw std::runtime_error("handler failed");
    });
    EXPECT_THROW(overlap.Update(), std::runtime_error);
    fail = false;
    overlap.Update();
    overlap.Update();
    // The first pass counts one enter and throws before A is remembered, so the second pass enters
    // again. The third finds A known and adds nothing, leaving 2.
    EXPECT_EQ(enters, 2);
}
