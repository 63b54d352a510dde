/*
 * Tests obstacles, death zones, holes and movers in a running physics world. Units are real bodies
 * with fake controllers, usually thrown downwards at 10 units a second so that contact comes from
 * the simulation, though the mover's trigger is called by hand. One frame equals one fixed step of
 * 0.02 seconds, which lets waits be counted in steps. Gravity is off unless a test turns it on to
 * keep a unit pressed against an obstacle. Scripts that read their fields on waking are woken or
 * set up again after a test changes them.
 */
#include "level/course/DeathZone.h"
#include "level/course/HoleScript.h"
#include "level/course/InteractableObstacle.h"
#include "level/course/Mover.h"
#include "level/course/ObstacleBehaviours.h"
#include "platform/physics/LayerNumber.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SimpleColliders.h"
#include "tests/level/support/FakeGuy.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

namespace ph = platform::physics;
using level_test::FakeGuy;
using platform::Object;
using platform::Vec2;

class ObstacleTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Clock().SetStep(0.02); // one frame, one fixed step
        world = &Engine().Service<ph::PhysicsWorld>();
        world->SetGravity({0, 0});
    }

    // Makes a unit with a body, a circle of radius 0.25 and the layer of its side. Obstacles tell
    // units apart by that layer, and the pool entry leads from the collider back to the
    // controller.
    FakeGuy* Guy(Vec2 at, Crowd::GuyFaction faction = Crowd::GuyFaction::Good) {
        Object* o = Create("Guy");
        o->SetLayer(faction == Crowd::GuyFaction::Good ? ph::LayerNumber::Guy : ph::LayerNumber::BadGuy);
        o->GetTransform().SetLocalPosition({at.x, at.y, 0});
        o->AddComponent<ph::Rigidbody2D>();
        auto* circle = o->AddComponent<ph::CircleCollider2D>(0.25f);
        auto* guy = o->AddComponent<FakeGuy>(faction);
        pools.byCollider[circle] = guy;
        return guy;
    }
    // Relies on the body that Guy adds, so it must not be given a unit built in another way.
    static ph::Rigidbody2D& BodyOf(FakeGuy* guy) { return *guy->GetComponent<ph::Rigidbody2D>(); }

    // A 1 x 1 obstacle body at the origin.
    InteractableObstacle* Obstacle(Object*& object) {
        object = Create("Obstacle");
        object->AddComponent<ph::Rigidbody2D>();
        object->AddComponent<ph::BoxCollider2D>(Vec2{1, 1});
        return object->AddComponent<InteractableObstacle>();
    }
    // Engine time in seconds, used to stamp touches so that the gaps between them can be measured.
    float Now() { return static_cast<float>(Engine().GetTime().TimeSinceStart()); }

    ph::PhysicsWorld* world = nullptr;
    level_test::FakeGuyPool pools;
};

TEST_F(ObstacleTest, KillerKillsAtFirstContactAndBodyIsKinematic) {
    Object* o = nullptr;
    InteractableObstacle* obstacle = Obstacle(o);
    o->AddComponent<ObstacleKiller>();
    FakeGuy* guy = Guy({0, 1.5f});
    Step();
    EXPECT_TRUE(obstacle->Body()->IsKinematic());
    EXPECT_EQ(obstacle->Body()->GravityScale(), 0);
    BodyOf(guy).SetVelocity({0, -10});
    // The gap is 1.5 - 0.25 - 0.5 = 0.75 and the unit covers 0.2 a step, so contact comes after
    // about four steps. The limit of 20 ends the loop if the kill never happens.
    for (int i = 0; i < 20 && !guy->dead; ++i)
        Step();
    EXPECT_TRUE(guy->dead);
}

TEST_F(ObstacleTest, TouchRepeatsEveryQuarterSecondWhileContactLasts) {
    world->SetGravity({0, -10});
    Object* o = nullptr;
    InteractableObstacle* obstacle = Obstacle(o);
    std::vector<float> times;
    obstacle->OnGuyTouch.Add([&](Crowd::IGuyController&) { times.push_back(Now()); });
    // The obstacle's top is at 0.5 and the radius is 0.25, so resting height is 0.75. Starting
    // 0.01 above it brings contact almost at once.
    Guy({0, 0.76f}); // resting on top, pressed down by gravity
    StepSeconds(1.2);
    ASSERT_GE(times.size(), 4u);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], InteractableObstacle::kTouchInterval - 1e-4f);
        // A touch can only fall on a step, so a gap may run over by up to one step of 0.02. With a
        // quarter second that means 13 steps, or 0.26.
        EXPECT_LT(times[i] - times[i - 1], InteractableObstacle::kTouchInterval + 0.021f);
    }
    // Repeated touches by one unit renew its single entry and do not add more.
    EXPECT_EQ(obstacle->Touches().size(), 1u);
}

TEST_F(ObstacleTest, ShoverSetsVelocityAwayAndEachUnitHasItsOwnEntry) {
    world->SetGravity({0, -10});
    Object* o = nullptr;
    InteractableObstacle* obstacle = Obstacle(o);
    auto* shove = o->AddComponent<ObstacleAddForce>();
    // The shover has to keep working after the first touch, or the second unit would get no push.
    shove->_disableOnGuyTouch = false;
    FakeGuy* left = Guy({-0.3f, 0.76f});
    FakeGuy* right = Guy({0.3f, 0.76f});
    Step(2);
    ASSERT_EQ(obstacle->Touches().size(), 2u);
    // The shove points away from the obstacle: up and right for the unit at x 0.3, and to the left
    // for its mirror image.
    EXPECT_GT(BodyOf(right).Velocity().y, 0);
    EXPECT_GT(BodyOf(right).Velocity().x, 0);
    EXPECT_LT(BodyOf(left).Velocity().x, 0);

    // Switching a unit off must drop its entry at once, with no step in between, and leave the
    // other unit's entry alone.
    right->GetObject().SetActive(false);
    ASSERT_EQ(obstacle->Touches().size(), 1u);
    EXPECT_EQ(obstacle->Touches()[0].target.Get(), &left->GetObject());
}

TEST_F(ObstacleTest, OtherLayersAreNotTouches) {
    Object* o = nullptr;
    InteractableObstacle* obstacle = Obstacle(o);
    o->AddComponent<ObstacleKiller>();
    FakeGuy* enemy = Guy({0, 1.5f}, Crowd::GuyFaction::Bad);
    Step();
    BodyOf(enemy).SetVelocity({0, -10});
    // 20 steps at this speed are far more than the 0.75 gap needs, so the missing touch is due to
    // the layer and not to a unit that fell short.
    Step(20);
    EXPECT_FALSE(enemy->dead);
    EXPECT_TRUE(obstacle->Touches().empty());
}

// One row of the table: the zone's flag, the unit's side and whether the unit must end up dead.
struct ZoneCase {
    bool alsoKillBadGuys;
    Crowd::GuyFaction faction;
    bool dies;
};

class DeathZoneTest : public ObstacleTest, public testing::WithParamInterface<ZoneCase> {};

TEST_P(DeathZoneTest, KillsByFaction) {
    Object* zone = Create("Zone");
    zone->AddComponent<ph::BoxCollider2D>(Vec2{2, 2});
    zone->AddComponent<DeathZone>()->_alsoKillBadGuys = GetParam().alsoKillBadGuys;
    zone->GetComponent<DeathZone>()->Awake(); // the flag was set after the zone woke
    FakeGuy* guy = Guy({0, 3}, GetParam().faction);
    Step();
    BodyOf(guy).SetVelocity({0, -10});
    // The unit's lower edge starts at 2.75 and the zone's top is at 1, a gap of 1.75. At 0.2 a
    // step it is inside after about nine steps.
    Step(20);
    EXPECT_EQ(guy->dead, GetParam().dies);
}

// Own units die with either setting. Enemies die only when the flag is set.
INSTANTIATE_TEST_SUITE_P(Factions, DeathZoneTest,
                         testing::Values(ZoneCase{false, Crowd::GuyFaction::Good, true},
                                         ZoneCase{false, Crowd::GuyFaction::Bad, false},
                                         ZoneCase{true, Crowd::GuyFaction::Good, true},
                                         ZoneCase{true, Crowd::GuyFaction::Bad, true}));

TEST_F(ObstacleTest, HoleCatchingEdgeLiesInsideItsOutline) {
    Object* round = Create("RoundHole");
    round->GetTransform().SetLocalScale({2, 2, 1});
    auto* circle = round->AddComponent<ph::CircleCollider2D>();
    round->AddComponent<HoleScript>();
    Object* square = Create("SquareHole");
    square->GetTransform().SetLocalScale({2, 4, 1});
    auto* box = square->AddComponent<ph::BoxCollider2D>();
    HoleScript* hole = square->AddComponent<HoleScript>();
    Step();
    // The edge moves in by 0.15 world units on each side, converted to local size by the scale.
    // For the circle that is 0.5 - 0.15 / 2 = 0.425. The box loses 0.3 in all per axis: 1 - 0.3 /
    // 2 = 0.85 and 1 - 0.3 / 4 = 0.925.
    EXPECT_NEAR(circle->Radius(), 0.425f, 1e-5f);
    EXPECT_NEAR(box->Size().x, 0.85f, 1e-5f);
    EXPECT_NEAR(box->Size().y, 0.925f, 1e-5f);
    EXPECT_FLOAT_EQ(hole->deathDelay, 3.0f);
}

struct MoverCase {
    bool freezeFlag;
    Crowd::GuyFaction faction;
    bool stops;
};

class MoverTest : public ObstacleTest, public testing::WithParamInterface<MoverCase> {};

TEST_P(MoverTest, StopsOnlyAtAnOwnUnitWhenAsked) {
    Object* o = Create("Mover");
    auto* mover = o->AddComponent<Mover>();
    mover->_froozeOnGuyEnterTrigger = GetParam().freezeFlag;
    mover->_length = 2;
    mover->Init();
    // Gets the mover under way first, so that a stop is a real change.
    Step(10);
    // The unit stands far off at (5, 5), because the trigger is called by hand and no contact is
    // wanted.
    FakeGuy* guy = Guy({5, 5}, GetParam().faction);
    mover->OnTrigger(*guy->GetComponent<ph::CircleCollider2D>());
    EXPECT_EQ(mover->Moving(), !GetParam().stops);
    const float x = o->GetTransform().LocalPosition().x;
    Step(10);
    // The exact comparison is intended: a stopped mover must not shift at all, and a running one
    // must have moved within ten steps.
    EXPECT_EQ(o->GetTransform().LocalPosition().x == x, GetParam().stops);
}

// Stopping takes both the flag and an own unit. The second and third rows each take away one of
// the two.
INSTANTIATE_TEST_SUITE_P(Units, MoverTest,
                         testing::Values(MoverCase{true, Crowd::GuyFaction::Good, true},
                                         MoverCase{true, Crowd::GuyFaction::Bad, false},
                                         MoverCase{false, Crowd::GuyFaction::Good, false}));

TEST_F(ObstacleTest, ObstacleMoverStartsMidPathHeadingForTheEnd) {
    Object* o = nullptr;
    InteractableObstacle* obstacle = Obstacle(o);
    Object* pivot = Create("Pivot");
    pivot->GetTransform().SetLocalPosition({1, 2, 0});
    auto* mover = pivot->AddComponent<ObstacleMover>();
    mover->_obstacle = obstacle;
    mover->_pathLenght = 4;
    mover->_pathRotation = -90; // turned to run up the track
    mover->_startingPathPercentage = 0.5f;
    mover->_pathTravelSeconds = 1;
    // The path is centred on the pivot at (1, 2). Turned by -90 degrees with length 4, it runs
    // from (1, 0) to (1, 4), so a start at 0.5 puts the obstacle at y 2. Init works this out from
    // the fields, so they have to be set before it.
    mover->Init();
    EXPECT_NEAR(mover->StartPos().x, 1, 1e-4f);
    EXPECT_NEAR(mover->StartPos().y, 0, 1e-4f);
    EXPECT_NEAR(mover->EndPos().y, 4, 1e-4f);
    EXPECT_NEAR(obstacle->Body()->Position().y, 2, 1e-4f);
    Step(5);
    // After 0.1 seconds the obstacle is above its start, which shows that it set off towards the
    // end and not back to the start.
    EXPECT_GT(obstacle->Body()->Position().y, 2.1f);
}

TEST_F(ObstacleTest, TilterSwingsByItsAmplitudeNotByTheStepTime) {
    // The amplitude of 30 is the whole swing, 15 degrees to either side. It goes from -15 to 15 in
    // one swing time and is level again at half and at one and a half.
    EXPECT_FLOAT_EQ(ObstacleTilter::TiltAt(30, 1, 0), -15);
    EXPECT_NEAR(ObstacleTilter::TiltAt(30, 1, 0.5f), 0, 1e-4f);
    EXPECT_FLOAT_EQ(ObstacleTilter::TiltAt(30, 1, 1), 15);
    EXPECT_NEAR(ObstacleTilter::TiltAt(30, 1, 1.5f), 0, 1e-4f);

    Object* o = nullptr;
    InteractableObstacle* obstacle = Obstacle(o);
    auto* tilter = o->AddComponent<ObstacleTilter>();
    tilter->_amplitude = 30;
    tilter->_swingSeconds = 1;
    StepSeconds(1.0);
    // One swing time has passed, so the body is near its far side. The margin of one degree covers
    // the last step.
    EXPECT_NEAR(obstacle->Body()->Rotation(), 15, 1.0f);
}

TEST_F(ObstacleTest, LockerFreezesAtTheFirstTouchAndItsBouncePlays) {
    Object* o = nullptr;
    InteractableObstacle* obstacle = Obstacle(o);
    Object* target = Create("Look", o);
    auto* locker = o->AddComponent<ObstacleLocker>();
    locker->_animationTarget = target;
    locker->_scaleOffset = {0.5f, 0.5f, 0.5f};
    locker->_animationSeconds = 0.5f;
    locker->Awake(); // rest and peak scales from the fields set above
    FakeGuy* guy = Guy({0, 1.5f});
    Step();
    BodyOf(guy).SetVelocity({0, -10});
    for (int i = 0; i < 20 && !locker->Locked(); ++i)
        Step();
    ASSERT_TRUE(locker->Locked());
    EXPECT_EQ(obstacle->Body()->Constraints(), ph::constraints::FreezeAll);
    // The locker has to stay enabled after locking, because it still has the bounce to play.
    EXPECT_TRUE(locker->Enabled());
    Step();
    EXPECT_GT(target->GetTransform().LocalScale().x, 1.0f);
    // Longer than the half-second bounce, so the scale has been up towards 1.5 and has come back.
    StepSeconds(0.6);
    // The last frame inside the animation leaves it within a small bounce of rest.
    EXPECT_NEAR(target->GetTransform().LocalScale().x, 1.0f, 0.02f);

    // Setting the obstacle up again undoes the lock and frees the body, so that the same object
    // can be used for another run.
    obstacle->Init();
    EXPECT_FALSE(locker->Locked());
    EXPECT_EQ(obstacle->Body()->Constraints(), ph::constraints::None);
}

} // namespace
