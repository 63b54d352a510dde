/*
 * Tests the portal pair, the hopping figure and the drop-away object by calling their trigger
 * methods by hand and stepping the clock. Roots are made dormant, given their parts and fields,
 * and only then switched on, so the scripts wake with finished values. The portal tests share one
 * linked pair, and the remaining two build their own figure or jumper. Positions and scales are
 * read between steps, which makes the elapsed time part of what is checked.
 */
#include "level/course/Jumper.h"
#include "level/course/Portal.h"
#include "level/course/SpawnJump.h"
#include "shell/player/QvGameGlobals.h"
#include "tests/level/course_gates/FakeCrowd.h"

#include <gtest/gtest.h>

namespace course_gates_test {
namespace {

using platform::Object;
using platform::Vec3;
namespace ph = platform::physics;

// Portal A stands at (-2, 4) and B at (2, 12), so passing from A to B shifts a unit by (4, 8) and
// passing back shifts it by (-4, -8).
class PortalTest : public CourseTest {
protected:
    void SetUp() override {
        CourseTest::SetUp();
        // The root stays off until the set knows both portals. Switching it on earlier would wake
        // the pair without its links.
        Object* root = Dormant("Portals");
        set = root->AddComponent<PortalSet>();
        a = MakePortal("A", {-2, 4, 0}, root);
        b = MakePortal("B", {2, 12, 0}, root);
        set->portalA = a;
        set->portalB = b;
        root->SetActive(true);
    }
    Portal* MakePortal(const char* name, Vec3 position, Object* parent) {
        Object* o = Create(name, parent);
        o->GetTransform().SetPosition(position);
        o->AddComponent<ph::CircleCollider2D>(0.6f)->SetTrigger(true);
        return o->AddComponent<Portal>();
    }

    PortalSet* set = nullptr;
    Portal* a = nullptr;
    Portal* b = nullptr;
};

TEST_F(PortalTest, AUnitComesOutAtTheSamePlaceRelativeToTheOtherPortalOnce) {
    // The unit stands 0.3 right of A and 0.1 above it, so it must appear at 2 + 0.3 = 2.3 and 12 +
    // 0.1 = 12.1. Its z is its own and is carried over.
    FakeGuy& guy = Unit({-1.7f, 4.1f, -0.2f});
    a->OnTriggerEnter2D(guy.Collider());
    EXPECT_NEAR(guy.Position().x, 2.3f, 1e-5f);
    EXPECT_NEAR(guy.Position().y, 12.1f, 1e-5f);
    EXPECT_FLOAT_EQ(guy.Position().z, -0.2f);
    // Coming out inside B does not send it back.
    b->OnTriggerEnter2D(guy.Collider());
    EXPECT_NEAR(guy.Position().y, 12.1f, 1e-5f);
    EXPECT_TRUE(set->Moved(guy));
}

TEST_F(PortalTest, EnemiesAreNeverMoved) {
    FakeGuy& enemy = Unit({-2, 4, 0}, Crowd::GuyFaction::Bad);
    a->OnTriggerEnter2D(enemy.Collider());
    EXPECT_EQ(enemy.Position(), (Vec3{-2, 4, 0}));
}

// The pulse and the move are separate: a pulse still running blocks a new pulse but must not hold
// up the unit.
TEST_F(PortalTest, ASecondEntryDuringThePulseMovesItsUnitButSkipsThePulse) {
    a->OnTriggerEnter2D(Unit({-2, 4, 0}).Collider());
    EXPECT_NEAR(a->GetTransform().LocalScale().x, Portal::kPulseScale, 1e-5f);
    StepSeconds(0.15);
    // The scale is read partway through the pulse. A restart would put it back at kPulseScale, so
    // finding this same value after the second entry shows that the running pulse was left alone.
    const float midway = a->GetTransform().LocalScale().x;
    EXPECT_LT(midway, Portal::kPulseScale);
    FakeGuy& second = Unit({-2, 4, 0});
    a->OnTriggerEnter2D(second.Collider());
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, midway);
    EXPECT_NEAR(second.Position().y, 12, 1e-5f);
    // That makes 0.45 seconds since the first entry, enough for the pulse to end with the scale
    // exactly at 1.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().x, 1);
}

TEST_F(PortalTest, EnablingThePairAgainForgetsTheUnitsItMoved) {
    FakeGuy& guy = Unit({-2, 4, 0});
    a->OnTriggerEnter2D(guy.Collider());
    // Switching the set off and on clears its memory of moved units. B then treats the unit as new
    // and sends it from y 12 back to y 4.
    set->SetEnabled(false);
    set->SetEnabled(true);
    EXPECT_FALSE(set->Moved(guy));
    b->OnTriggerEnter2D(guy.Collider());
    EXPECT_NEAR(guy.Position().y, 4, 1e-5f);
    // Each portal still tells the pair once per entry.
    EXPECT_EQ(a->PortalEntered.Count(), 1u);
}

TEST_F(CourseTest, AHoppingFigureRestsThenHopsTwiceEveryCycle) {
    Object* root = Dormant("Figure");
    auto* jump = root->AddComponent<SpawnJump>();
    jump->cute = Create("Cute", root);
    jump->boxy = Create("Boxy", root);
    // Equal bounds take the chance out of the delay, so the frame numbers below can be fixed.
    jump->minDelay = jump->maxDelay = 1;
    jump->duration = 0.25f;
    jump->height = 0.4f;
    root->SetActive(true);
    // Comparing the two conditions makes the check hold whichever body the global flag selects.
    EXPECT_EQ(jump->Target() == jump->cute.Get(), QvGameGlobals::cuteBody);
    EXPECT_NE(jump->cute->ActiveSelf(), jump->boxy->ActiveSelf());
    // One second of rest plus two hops, with 0.25 seconds up and 0.25 down for each: 1 + 4 * 0.25
    // = 2.
    EXPECT_FLOAT_EQ(jump->CycleSeconds(), 2);

    auto z = [&] { return jump->Target()->GetTransform().LocalPosition().z; };
    std::vector<float> first;
    std::vector<float> second;
    for (int i = 0; i < 120; ++i) {
        Step();
        first.push_back(z());
    }
    for (int i = 0; i < 120; ++i) {
        Step();
        second.push_back(z());
    }
    // Resting through the delay, out to the full height at each hop's top.
    EXPECT_FLOAT_EQ(first[30], 0);
    // Index 74 is the 75th step, 1.25 seconds in at 60 steps a second: the delay plus one rise.
    // The second top comes a whole hop later, 30 steps on. Hops go towards negative z.
    EXPECT_NEAR(first[74], -0.4f, 0.01f);
    EXPECT_NEAR(first[104], -0.4f, 0.01f);
    // 120 steps are one full cycle, so the second recording must match the first frame by frame. A
    // timer that drifted at the wrap would show here.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_NEAR(first[i], second[i], 1e-4f) << "frame " << i;
}

TEST_F(CourseTest, ADropAwayObjectEasesToItsDepthOnceEnteredAndRestsThere) {
    Object* root = Dormant("Jumper");
    root->GetTransform().SetPosition({1, 2, -0.5f});
    auto* jumper = root->AddComponent<Jumper>();
    jumper->maxHeight = 3;
    jumper->timeToMaxHeight = 1;
    root->SetActive(true);
    // A full second passes without an entry, to show that time alone does not start the drop.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(root->GetTransform().Position().z, -0.5f);

    jumper->OnTriggerEnter2D(Unit().Collider());
    StepSeconds(0.5);
    // Ease-in: a quarter of the way at half time.
    EXPECT_NEAR(root->GetTransform().Position().z, -0.5f + 3.5f * 0.25f, 0.1f);
    // 1.5 seconds after the entry the one-second move is over, so z must have stopped at exactly 3
    // without overshooting.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(root->GetTransform().Position().z, 3);
    EXPECT_FLOAT_EQ(root->GetTransform().Position().x, 1);
}

} // namespace
} // namespace course_gates_test
