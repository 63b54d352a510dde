// What a unit does at and around a contact: the boss's area attack, the power manager's contact
// hook and the shield of an invincible unit.
#include "tests/crowd/units/CrowdFixture.h"

#include "crowd/looks/CuteBossScript.h"
#include "crowd/looks/GuyLooks.h"
#include "platform/render/ParticleBurst.h"
#include "shell/player/QvGameGlobals.h"

#include <utility>
#include <vector>

namespace {

using Crowd::GuyController;
using crowd_test::CrowdTest;
using crowd_test::kBadGuy;
using crowd_test::kBoss;

class AreaAttack : public CrowdTest {
protected:
    // A boss and an own unit inside its reach but not touching it.
    void SetUpBossAndGuy(float distance) {
        boss = Spawn(kBoss, {0, 0, 0});
        guy = Spawn("GoodGuy", {0, -distance, 0});
        ASSERT_TRUE(boss && guy);
        Hold(*boss);
        Hold(*guy);
        boss->SetAttack(4);
        guy->SetAttack(2);
    }
    GuyController* boss = nullptr;
    GuyController* guy = nullptr;
};

TEST_F(AreaAttack, TheBossFightsUnitsInItsReachWithoutTouchingThem) {
    SetUpBossAndGuy(1.0f);
    const float bossStart = boss->Health();
    const float guyStart = guy->Health();
    const int64_t before = PhysicsSteps();
    Step(4);
    const auto steps = static_cast<float>(PhysicsSteps() - before);
    ASSERT_GT(steps, 1);
    EXPECT_TRUE(boss->IsDoingAoe());
    EXPECT_FALSE(guy->IsDoingAoe());
    EXPECT_EQ(boss->InsideCount(), 1u);
    EXPECT_EQ(boss->StayCount(), 0u) << "the two bodies must not touch";
    // Inside the area each side loses the fixed step times its own attack times the boss factor.
    const float per = FixedDt() * QvGameGlobals::bossDamage;
    EXPECT_NEAR(bossStart - boss->Health(), steps * per * 4, 1e-4f);
    EXPECT_NEAR(guyStart - guy->Health(), steps * per * 2, 1e-5f);
    // The boss swings at what is inside; the next swing waits for the end of the clip.
    const auto* looks = boss->GetObject().GetComponent<Crowd::GuyLooks>();
    ASSERT_TRUE(looks && looks->BossBody());
    EXPECT_EQ(looks->BossBody()->Attacks(), 1);
    EXPECT_TRUE(looks->BossBody()->Attacking());
}

TEST_F(AreaAttack, AUnitOutOfReachOrOfTheBossesSideIsLeftAlone) {
    SetUpBossAndGuy(3.0f);
    GuyController* ally = Spawn(kBadGuy, {1.0f, 0, 0});
    ASSERT_NE(ally, nullptr);
    Hold(*ally);
    const float guyStart = guy->Health();
    const float allyStart = ally->Health();
    Step(4);
    EXPECT_EQ(boss->InsideCount(), 1u); // the ally is inside, and spared
    EXPECT_FLOAT_EQ(guy->Health(), guyStart);
    EXPECT_FLOAT_EQ(ally->Health(), allyStart);

    // A unit that walks in is fought; one that leaves again is not.
    guy->SetPosition({0, -1.0f, 0});
    Step(3);
    EXPECT_EQ(boss->InsideCount(), 2u);
    EXPECT_LT(guy->Health(), guyStart);
    guy->SetPosition({0, -3.0f, 0});
    Step(2);
    EXPECT_EQ(boss->InsideCount(), 1u);
    const float left = guy->Health();
    Step(3);
    EXPECT_FLOAT_EQ(guy->Health(), left);
}

TEST_F(AreaAttack, ABossBeingFrozenFightsNoOneAndADeadUnitLeavesTheArea) {
    SetUpBossAndGuy(1.0f);
    Step(2);
    ASSERT_EQ(boss->InsideCount(), 1u);
    boss->Freeze(); // being frozen: no area reactions at all
    const float guyStart = guy->Health();
    const float bossStart = boss->Health();
    Step(3);
    EXPECT_FLOAT_EQ(guy->Health(), guyStart);
    EXPECT_FLOAT_EQ(boss->Health(), bossStart);
    boss->UnFreeze();
    guy->Die(false, true);
    Step(2);
    EXPECT_EQ(boss->InsideCount(), 0u);
}

using ContactHook = CrowdTest;

TEST_F(ContactHook, ThePowerManagerHearsOfEachOwnUnitTouchingAnEnemyOnce) {
    std::vector<std::pair<GuyController*, GuyController*>> heard;
    Crowd::UnitWorld::Current().enemyContact = [&heard](GuyController& own, GuyController& enemy) {
        heard.emplace_back(&own, &enemy);
    };
    struct Case {
        const char* first;
        const char* second;
        bool heard;
    };
    for (const Case& c : {Case{"GoodGuy", kBadGuy, true}, Case{kBadGuy, "GoodGuy", true},
                          Case{kBadGuy, kBadGuy, false}, Case{"GoodGuy", "GoodGuy", false}}) {
        heard.clear();
        GuyController* a = Spawn(c.first, {0, 0, 0});
        GuyController* b = Spawn(c.second, {0, 0.2f, 0});
        ASSERT_TRUE(a && b);
        Hold(*a);
        Hold(*b);
        Step(5);
        if (c.heard) {
            ASSERT_EQ(heard.size(), 1u) << c.first << " / " << c.second;
            GuyController* own = a->IsGood() ? a : b;
            EXPECT_EQ(heard[0].first, own);
            EXPECT_EQ(heard[0].second, own == a ? b : a);
        } else {
            EXPECT_TRUE(heard.empty()) << c.first << " / " << c.second;
        }
        a->Die(false, true);
        b->Die(false, true);
        Step();
    }
}

TEST_F(ContactHook, AStrikeThatKillsTheEnemyEndsTheContactCleanly) {
    Crowd::UnitWorld::Current().enemyContact = [](GuyController&, GuyController& enemy) {
        enemy.Die(true, false);
    };
    GuyController* good = Spawn("GoodGuy", {0, 0, 0});
    GuyController* bad = Spawn(kBadGuy, {0, 0.2f, 0});
    ASSERT_TRUE(good && bad);
    Hold(*good);
    Hold(*bad);
    const float goodStart = good->Health();
    Step(3);
    EXPECT_TRUE(bad->IsDead());
    // The own unit took no target from a dead enemy and no damage from it.
    EXPECT_EQ(good->TargetGuy(), nullptr);
    EXPECT_FLOAT_EQ(good->Health(), goodStart);
}

using Invincible = CrowdTest;

TEST_F(Invincible, TheShieldShowsWhileInvincibleAndEndsWithTheLife) {
    GuyController* guy = Spawn("GoodGuy", {0, 0, 0});
    ASSERT_NE(guy, nullptr);
    platform::Object* shield = guy->GetObject().Find("Shield");
    ASSERT_NE(shield, nullptr);
    EXPECT_FALSE(shield->ActiveSelf());
    guy->SetInvincible(1);
    EXPECT_TRUE(shield->ActiveSelf());
    EXPECT_TRUE(shield->GetComponent<platform::render::ParticleBurst>()->IsAlive());
    StepSeconds(1.1);
    EXPECT_FALSE(guy->IsInvincible());
    EXPECT_FALSE(shield->ActiveSelf());

    // Shielded for good, it dies all the same (preserveOriginalGame): the next life taken from
    // the pool is not shielded.
    guy->SetInvincible(0);
    guy->Die(true, false);
    ASSERT_TRUE(guy->IsDead());
    GuyController* again = Spawn("GoodGuy", {0, 0, 0});
    ASSERT_EQ(again, guy);
    EXPECT_FALSE(again->IsInvincible());
    EXPECT_FALSE(shield->ActiveSelf());
}

TEST_F(Invincible, EachHitPlaysTheCombatEffectsThatAreNotPlayingYet) {
    GuyController* good = Spawn("GoodGuy", {0, 0, 0});
    GuyController* bad = Spawn(kBadGuy, {0, 0.2f, 0});
    ASSERT_TRUE(good && bad);
    Hold(*good);
    Hold(*bad);
    auto* sparks = good->GetObject().Find("CombatFX")->GetComponent<platform::render::ParticleBurst>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->IsAlive());
    Step(2);
    EXPECT_TRUE(sparks->IsAlive());
    // Hits every step, one burst at a time.
    EXPECT_LE(sparks->AliveCount(), static_cast<size_t>(sparks->Settings().count));
}

} // namespace
