/*
 * Plays short scenes with real units on the headless engine and checks health, state and force
 * after a set number of steps or seconds. The combat tests share a fixture that counts deaths
 * through a handler on an event common to all units, so the handler has to be removed again after
 * each test. Scenes about contact hold their units still first, because a running force would pull
 * them apart and spoil the arithmetic. Timed behaviour is checked from both sides: once just
 * before the limit and once just after it. The movement tests use the plain fixture and count no
 * deaths.
 */
#include "tests/crowd/units/CrowdFixture.h"

#include "crowd/units/ArrowScript.h"
#include "level/course/HoleScript.h"
#include "platform/physics/SimpleColliders.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"

#include <cmath>

namespace {

using Crowd::GuyController;
using Crowd::GuyState;
using crowd_test::CrowdTest;
using crowd_test::kBadGuy;
using crowd_test::kBoss;

class Combat : public CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        // The handler captures this fixture, while the event is shared by all units. The token is
        // kept so that exactly this handler can be taken off again; left in place, a death in a
        // later test would write to a fixture that no longer exists.
        token = GuyController::OnCharacterDie().Add([this](Crowd::IGuyController&) { ++deaths; });
    }
    void TearDown() override {
        // Done before the base teardown releases the pools, so the counter is detached while
        // everything it refers to still exists.
        GuyController::OnCharacterDie().Remove(token);
        CrowdTest::TearDown();
    }
    // An own unit and an enemy overlapping, neither pushed by its running force.
    void Engage() {
        // The two are only 0.2 apart, so their bodies overlap from the start and contact does not
        // depend on either of them walking.
        good = Spawn("GoodGuy", {0, 0, 0});
        bad = Spawn(kBadGuy, {0, 0.2f, 0});
        Hold(*good);
        Hold(*bad);
    }
    int deaths = 0;
    int token = 0;
    GuyController* good = nullptr;
    GuyController* bad = nullptr;
};

TEST_F(Combat, EachSideLosesFixedDtTimesTheOthersAttackPerStep) {
    Engage();
    good->SetAttack(2);
    bad->SetAttack(1);
    const float goodStart = good->Health();
    const float badStart = bad->Health();
    const int64_t before = PhysicsSteps();
    Step(3);
    // Contact begins in the first step; melee runs in every step from then on.
    const auto steps = static_cast<float>(PhysicsSteps() - before);
    // The loss is worked out from the physics steps really run, not from the 3 passed to Step.
    // With 3 steps counted, the own unit loses 3 * FixedDt * 1 and the enemy 3 * FixedDt * 2, as
    // each side's loss follows the other's attack. More than one step is required so that the test
    // shows damage adding up.
    ASSERT_GT(steps, 1);
    EXPECT_EQ(bad->StayCount(), 1u);
    EXPECT_NEAR(goodStart - good->Health(), steps * FixedDt() * 1, 1e-5f);
    EXPECT_NEAR(badStart - bad->Health(), steps * FixedDt() * 2, 1e-5f);
}

TEST_F(Combat, UnitsOfOneSideRecordEachOtherButDoNoDamage) {
    GuyController* a = Spawn(kBadGuy, {0, 0, 0});
    GuyController* b = Spawn(kBadGuy, {0, 0.2f, 0});
    Hold(*a);
    Hold(*b);
    const float start = a->Health();
    Step(5);
    // Shows that the contact was really recorded. Without this, unchanged health could simply mean
    // that the two never touched.
    EXPECT_EQ(a->StayCount(), 1u);
    EXPECT_FLOAT_EQ(a->Health(), start);
    EXPECT_FLOAT_EQ(b->Health(), start);
}

TEST_F(Combat, FrozenEnemyDealsNoDamageAndTakesNoneWhileTheFreezeIsApplied) {
    Engage();
    Step(3); // the contact begins before the freeze
    ASSERT_EQ(bad->StayCount(), 1u);
    // Freezing has two stages. Freeze only announces it, and until DidFreeze applies it neither
    // side loses health. Once applied, the damage is one-sided: the frozen enemy is hurt but does
    // not hurt back.
    bad->Freeze();
    const float goodStart = good->Health();
    const float badStart = bad->Health();
    Step(3);
    EXPECT_FLOAT_EQ(good->Health(), goodStart);
    EXPECT_FLOAT_EQ(bad->Health(), badStart); // willFreeze still set
    bad->DidFreeze();
    Step(3);
    EXPECT_FLOAT_EQ(good->Health(), goodStart);
    EXPECT_LT(bad->Health(), badStart);
}

TEST_F(Combat, FrozenUnitThawsFourToNineSecondsAfterTheFreezeIsApplied) {
    GuyController* guy = Spawn(kBadGuy, {0, 0, 0});
    guy->Freeze();
    guy->DidFreeze();
    // The thaw delay varies between units, so both ends of the range are tested: 3.9 s is just
    // short of the earliest thaw, and 3.9 + 5.2 = 9.1 s is just past the latest.
    StepSeconds(3.9);
    EXPECT_TRUE(guy->IsFrozen());
    StepSeconds(5.2);
    EXPECT_FALSE(guy->IsFrozen());
}

TEST_F(Combat, FrozenBossThawsAfterTheUnfreezeTime) {
    GuyController* boss = Spawn(kBoss, {0, 0, 0});
    boss->Freeze();
    boss->DidFreeze();
    // A boss thaws after one fixed time instead of a range, so the window can be narrow: 0.1 s
    // before the limit and, 0.2 s later, 0.1 s after it.
    StepSeconds(QvGameGlobals::unfreezeTime - 0.1);
    EXPECT_TRUE(boss->IsFrozen());
    StepSeconds(0.2);
    EXPECT_FALSE(boss->IsFrozen());
}

TEST_F(Combat, ConversionReplacesTheEnemyWithAnOwnUnitOnce) {
    int added = 0;
    // The fixture leaves the level hooks empty, so the test supplies the one that provides the
    // replacement. It also counts its calls, which would reach 2 if the second Convert started a
    // conversion of its own.
    Crowd::UnitWorld::Current().addGoodGuy = [this, &added](platform::Vec3 at) {
        ++added;
        GuyController* guy = pools->GetGuy("GoodGuy");
        guy->SetPosition(at);
        return guy;
    };
    GuyController* enemy = Spawn(kBadGuy, {1, 2, 0});
    Hold(*enemy);
    enemy->Convert();
    enemy->Convert(); // a second wave while converting changes nothing
    StepSeconds(0.5);
    // The swap is delayed: at 0.5 s the enemy still lives and no replacement exists, while at 0.9
    // s both have happened. The converted enemy counts as one ordinary death.
    EXPECT_EQ(added, 0);
    EXPECT_FALSE(enemy->IsDead());
    StepSeconds(0.4);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(enemy->IsDead());
}

TEST_F(Combat, ConvertingABossOnlyTakesATenthOfItsHealth) {
    GuyController* boss = Spawn(kBoss, {0, 0, 0});
    const float max = boss->ScaledMaxHealth();
    boss->Convert();
    boss->Convert();
    StepSeconds(1);
    // Here, unlike with a common enemy, both calls count. Each takes a tenth of the maximum,
    // leaving 1 - 0.1 - 0.1 = 0.8; a tenth of the remaining health would leave 0.81 instead.
    EXPECT_NEAR(boss->Health(), 0.8f * max, 1e-4f);
    EXPECT_FALSE(boss->IsDead());
}

TEST_F(Combat, UnitInAHoleDiesSilentlyAfterTheDelayWithoutASplat) {
    platform::Object* holeObject = Create("Hole");
    holeObject->SetTag("Hole");
    // The hole is centred where the unit will spawn, so the unit is inside the trigger from the
    // first step, and Hold keeps it from running out before the delay ends.
    holeObject->GetTransform().SetPosition({0, 1, 0});
    auto* trigger = holeObject->AddComponent<platform::physics::CircleCollider2D>(0.5f);
    trigger->SetTrigger(true);
    auto* hole = holeObject->AddComponent<HoleScript>();
    hole->circle = trigger;
    hole->deathDelay = 1;

    GuyController* guy = Spawn("GoodGuy", {0, 1, 0});
    Hold(*guy);
    Step(2);
    EXPECT_TRUE(guy->InHole());
    EXPECT_FALSE(guy->IsDead());
    StepSeconds(1.1);
    EXPECT_TRUE(guy->IsDead());
    // A silent death still raises the death event; only the splat is left out.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(templates->IdleCount("BloodSplat"), 0u) << "no splat pool was ever asked for";
}

TEST_F(Combat, DeathRunsOncePerLife) {
    GuyController* enemy = Spawn(kBadGuy, {0, 0, 0});
    // The kill total is compared with its value before the test, so the result does not depend on
    // where the total started.
    const int killed = QvPlayerData::badGuysKilled();
    enemy->Die(true, false);
    // By now the unit is dead and back in its pool. Running the death again would count a second
    // kill and return the unit twice, which the pool logs; that is why the log is checked below.
    enemy->Die(true, false);
    enemy->Damage(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(QvPlayerData::badGuysKilled(), killed + 1);
    EXPECT_FALSE(logs.Contains("Tried to return a Guy"));
    // The next life can die again.
    GuyController* again = Spawn(kBadGuy, {0, 0, 0});
    // The same object must come back, otherwise the last check would not show that a used unit can
    // die anew.
    ASSERT_EQ(again, enemy);
    again->Die(true, false);
    EXPECT_EQ(deaths, 2);
}

TEST_F(Combat, HeroLosesAFifthOfItsMaximumPerKillingCallUntilForced) {
    GuyController* hero = Spawn("GoodHero", {0, 0, 0});
    hero->BecomeHero(4, 2, GuyController::RegularHeroSize);
    const float max = hero->ScaledMaxHealth();
    // The second argument forces the death. Unforced, the call costs a hero 0.2 of its maximum and
    // raises no death event; forced, it kills at once, even with 0.8 of the health left.
    hero->Die(true, false);
    EXPECT_NEAR(hero->Health(), 0.8f * max, 1e-5f);
    EXPECT_EQ(deaths, 0);
    hero->Die(false, true);
    EXPECT_EQ(deaths, 1);
}

TEST_F(Combat, InvincibilityRefusesOnlyNegativeWrites) {
    GuyController* guy = Spawn("GoodGuy", {0, 0, 0});
    // Zero means invincible without an end, not for no time at all.
    guy->SetInvincible(0);
    guy->WriteHealth(-0.5f);
    EXPECT_GT(guy->Health(), 0);
    // A write that lowers health is accepted as long as the value is not negative. Zero is
    // accepted too, and it kills, so invincibility does not protect against an exact zero.
    guy->WriteHealth(0.1f);
    EXPECT_FLOAT_EQ(guy->Health(), 0.1f);
    guy->WriteHealth(0);
    EXPECT_TRUE(guy->IsDead());
}

TEST_F(Combat, InvincibilityTimerRestartsWhenSetAgain) {
    GuyController* guy = Spawn("GoodGuy", {0, 0, 0});
    guy->SetInvincible(3);
    StepSeconds(2);
    // The second call replaces the time left instead of adding to it. Set at 2 s, it moves the end
    // from 3 s to 5 s: still on at 4 s, off at 5.1 s. Adding up would have kept it on until 6 s.
    guy->SetInvincible(3);
    StepSeconds(2);
    EXPECT_TRUE(guy->IsInvincible());
    StepSeconds(1.1);
    EXPECT_FALSE(guy->IsInvincible());
    guy->SetInvincible(0);
    StepSeconds(10);
    EXPECT_TRUE(guy->IsInvincible());
}

TEST_F(Combat, ShockWaveOnAUnitAtTheBossCentreStaysFinite) {
    // Both stand on the same point, so the direction from boss to unit has no length. Normalising
    // it without a guard would divide by zero and put a NaN into the velocity.
    GuyController* boss = Spawn(kBoss, {0, 0, 0});
    GuyController* guy = Spawn("GoodGuy", {0, 0, 0});
    Hold(*boss);
    Hold(*guy);
    Step();
    for (int i = 0; i < 20; ++i)
        boss->Push();
    Step();
    const platform::Vec2 v = guy->Body()->Velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

TEST_F(Combat, ArrowTakesTheTargetsSideFliesAtLeastTheMinimumRangeAndLands) {
    GuyController* target = Spawn(kBadGuy, {0, 1, 0});
    Hold(*target);
    platform::Object* arrowObject = Crowd::ITemplateManager::Instance()->GetNewInstance("Arrow");
    ASSERT_NE(arrowObject, nullptr);
    auto* arrow = arrowObject->GetComponent<Crowd::ArrowScript>();
    ASSERT_NE(arrow, nullptr);
    arrow->Init(*target);
    // The arrow carries the side of the unit it is aimed at, not the side of the archer.
    EXPECT_EQ(arrow->faction, Crowd::GuyFaction::Bad);
    // Shot from next to the target: the flight still covers the archer's minimum distance.
    EXPECT_NEAR(arrow->Duration(), QvGameGlobals::archerMinDistance * 0.25f / QvGameGlobals::arrowSpeed,
                1e-3f);
    Step(1);
    EXPECT_FALSE(arrow->activated);
    StepSeconds(arrow->Duration() + 0.1);
    EXPECT_TRUE(arrow->landed);
}

TEST_F(Combat, AnArrowFliesAlongItsBowAsFarAsTheTargetIs) {
    // The bow's rotation gives the direction; the aim point near the target only the range.
    for (const platform::Vec2 d : {platform::Vec2{0, 1}, {1, 0}, {-0.6f, -0.8f}}) {
        // Turns a flat direction into a rotation and back, which must give the same direction. The
        // inputs have length 1, the last one because 0.36 + 0.64 = 1, so the components can be
        // compared directly.
        const platform::Vec3 forward = Crowd::ArrowScript::AimedAlong(d) * platform::Vec3{0, 0, 1};
        const platform::Vec2 c = Crowd::ArrowScript::FlightDirection(forward);
        EXPECT_NEAR(c.x, d.x, 1e-5f);
        EXPECT_NEAR(c.y, d.y, 1e-5f);
    }
    // A bow pointing straight along z has no direction in the plane, and the answer is a zero
    // vector instead of a NaN.
    EXPECT_FLOAT_EQ(Crowd::ArrowScript::FlightDirection({0, 0, 1}).Length(), 0);

    // The target lies off the bow's line on purpose. Its distance is sqrt(16 + 9) = 5, so an arrow
    // shot along x must end near (5, 0); one that homed in on the target would end near (4, 3).
    GuyController* target = Spawn(kBadGuy, {4, 3, 0});
    ASSERT_NE(target, nullptr);
    Hold(*target);
    platform::Object* arrowObject = Crowd::ITemplateManager::Instance()->GetNewInstance("Arrow");
    ASSERT_NE(arrowObject, nullptr);
    arrowObject->GetTransform().SetPositionAndRotation({0, 0, 0}, Crowd::ArrowScript::AimedAlong({1, 0}));
    auto* arrow = arrowObject->GetComponent<Crowd::ArrowScript>();
    arrow->Init(*target);
    const platform::Vec3 end = arrow->EndPosition();
    EXPECT_NEAR(end.y, 0, 1e-5f) << "the arrow left its bow's line toward the target";
    // The target is 5 away, give or take the miss radius.
    EXPECT_GE(end.x, 5 - QvGameGlobals::arrowMissRadius - 1e-4f);
    EXPECT_LE(end.x, 5 + QvGameGlobals::arrowMissRadius + 1e-4f);
    StepSeconds(arrow->Duration() + 0.1);
    ASSERT_TRUE(arrow->landed);
    EXPECT_NEAR(arrowObject->GetTransform().Position().x, end.x, 1e-4f);
}

using Movement = CrowdTest;

TEST_F(Movement, RunningForceFollowsTheDirectionSpeedAndKind) {
    GuyController* guy = Spawn("GoodGuy", {0, 0, 0});
    guy->defaultDir = {0, 2};
    guy->maxSpeed = 4;
    guy->ResetGuy();
    Step();
    // The direction has length 2, yet the force is 4 and not 8: only its heading counts, and
    // maxSpeed alone sets the strength.
    EXPECT_FLOAT_EQ(guy->Force()->Force().y, 4);
    guy->StartFinalSprint();
    Step();
    EXPECT_FLOAT_EQ(guy->Force()->Force().y, 4 * QvGameGlobals::finalSprintSpeed);

    GuyController* knight = Spawn("LargeKnight", {3, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(knight->Force()->Force().y, knight->maxSpeed * 1.6f);
    EXPECT_FLOAT_EQ(knight->GetTransform().LocalScale().x, GuyController::LargeKnightSize);
    EXPECT_NEAR(knight->ScaledMaxHealth(), knight->MaxHealth() * 10, 1e-5f);

    GuyController* still = Spawn("GoodGuy", {-3, 0, 0});
    Hold(*still);
    Step();
    // A zero direction must give a zero force. A NaN from normalising it would fail this
    // comparison.
    EXPECT_FLOAT_EQ(still->Force()->Force().Length(), 0);
}

TEST_F(Movement, ChaseIsGivenUpAfterSevenToTwelveSeconds) {
    GuyController* guy = Spawn("GoodGuy", {0, 0, 0});
    // Far enough away that the chase ends by its time limit and not by contact. The checks at 6.9
    // s and 12.1 s enclose the whole range of limits.
    GuyController* target = Spawn(kBadGuy, {0, 30, 0});
    Hold(*target);
    guy->SetTargetGuy(target);
    EXPECT_EQ(guy->State(), GuyState::RunningToTargetGuy);
    StepSeconds(6.9);
    EXPECT_EQ(guy->State(), GuyState::RunningToTargetGuy);
    StepSeconds(5.2);
    EXPECT_EQ(guy->State(), GuyState::Running);
    EXPECT_EQ(guy->TargetGuy(), nullptr);
}

TEST_F(Movement, OwnArchersFirstAimShootsInTheSameFrame) {
    GuyController* archer = Spawn("GoodArcher", {0, 0, 0});
    GuyController* target = Spawn(kBadGuy, {0, 6, 0});
    Hold(*archer);
    Hold(*target);
    archer->SetTargetGuy(target);
    EXPECT_EQ(archer->State(), GuyState::Aiming);
    // The first aim needs no waiting time and is over after one step. The second does wait: it is
    // still running at 0.9 s and finished by 2.1 s.
    Step();
    EXPECT_EQ(archer->State(), GuyState::Running);
    archer->SetTargetGuy(target);
    StepSeconds(0.9);
    EXPECT_EQ(archer->State(), GuyState::Aiming);
    StepSeconds(1.2);
    EXPECT_EQ(archer->State(), GuyState::Running);
}

TEST_F(Movement, RunToTargetIsIgnoredWhileClimbing) {
    GuyController* guy = Spawn("GoodGuy", {0, 0, 0});
    platform::Object* slot = Create("Slot");
    platform::Object* other = Create("Other");
    guy->RunToTarget(slot->GetTransform(), 1, {});
    EXPECT_EQ(guy->State(), GuyState::RunningToTargetPos);
    // The state is set by hand, so no real climb is needed. The later order has to leave it
    // untouched.
    guy->SetState(GuyState::Climbing);
    guy->RunToTarget(other->GetTransform(), 2, {});
    EXPECT_EQ(guy->State(), GuyState::Climbing);
    // A unit running to a position refuses a target guy.
    GuyController* enemy = Spawn(kBadGuy, {0, 5, 0});
    guy->SetTargetGuy(enemy);
    EXPECT_EQ(guy->TargetGuy(), nullptr);
}

TEST_F(Movement, PauseStopsTheForceFromTheNextStepAndResumesIt) {
    bool paused = false;
    // The hook reads the local flag at each call, so flipping the flag is enough to pause or
    // resume. The change shows on the unit only after a further step, and as a disabled force
    // component.
    Crowd::UnitWorld::Current().paused = [&paused] { return paused; };
    GuyController* guy = Spawn("GoodGuy", {0, 0, 0});
    Step();
    paused = true;
    Step();
    EXPECT_FALSE(guy->Force()->Enabled());
    paused = false;
    Step();
    EXPECT_TRUE(guy->Force()->Enabled());
}

} // namespace
