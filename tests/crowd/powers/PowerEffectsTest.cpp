// The powers' gates and effects on a few units held in place: contact cooldowns and carried
// effects, the timed strikes' choice of target, the boulder, the flame, the gust, the rain and
// the hero powers' budgets, and that every effect ends with the level and leaves pooled units
// alone.
#include "crowd/powers/BoulderScript.h"
#include "crowd/powers/EffectEmitter.h"
#include "crowd/powers/FireScript.h"
#include "crowd/powers/HeroPowers.h"
#include "crowd/powers/LegacyPowers.h"
#include "crowd/powers/WaterScript.h"
#include "crowd/powers/WindScript.h"
#include "level/course/HoleScript.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "tests/crowd/powers/PowerFieldFixture.h"

namespace powers_test {
namespace {

using Powers::PowerData;
using Powers::PowerType;

// Units are held still and effects counted, so a change in a test comes from the power under test.
// All powers share the one `data` member, which Power() retunes.
class PowerEffectsTest : public PowerField {
protected:
    // Reports a unit that could not be made but returns null and lets the test run on, so callers
    // assert the pointer where they use it. Being allowed outside makes the unit count as on
    // screen even where the test has no camera.
    GuyController* Foe(Vec3 at) {
        auto* guy = dynamic_cast<GuyController*>(level->AddBadGuy(at.x, at.y, at.z));
        EXPECT_NE(guy, nullptr);
        if (!guy) return nullptr;
        Hold(*guy);
        guy->SetAllowedOutside(true);
        return guy;
    }
    GuyController* Friend(Vec3 at) {
        auto* guy = dynamic_cast<GuyController*>(level->AddGoodGuy(at, Crowd::GoodGuyType::GoodGuy));
        EXPECT_NE(guy, nullptr);
        if (!guy) return nullptr;
        Hold(*guy);
        guy->SetAllowedOutside(true);
        return guy;
    }
    // A legacy (or, with `hero`, a hero) power of the type with the given tuning.
    PowerData& Power(PowerType type, float coolDown = 1, platform::Vec2 rate = {0.5f, 0.5f}, float share = 1,
                     bool hero = false) {
        // Every call rewrites the same object and returns it, so an earlier reference sees the new
        // tuning too. A rate range with equal ends leaves one possible interval, which makes
        // strike times predictable.
        data.powerType = type;
        data.powerName = "Test";
        data.coolDown = coolDown;
        data.rateRange = rate;
        data.enemiesHitPercentage = share;
        data.heroSettings.hasHero = hero;
        data.heroSettings.heroTemplate = "Heroes/LightningHero";
        data.heroSettings.damageMultiplier = 2;
        data.heroSettings.damageIncrementPerLevel = 0.1f;
        return data;
    }
    // The next level's manager: the last one goes first, as with a new game scene.
    void Replace(PowerData& next) {
        // The units are cleared while the old manager still exists, and the step lets its
        // destruction finish before the next one starts. `next` is usually `data`, already retuned
        // by Power() before this body runs.
        level->ClearLevel();
        if (manager) Engine().Destroy(&manager->GetObject());
        manager = nullptr;
        Step();
        Manager(next);
    }
    // The full list is also the count the budget is worked out from: size × share, rounded up, for
    // a power without a hero.
    void Battle(const std::vector<GuyController*>& foes) {
        manager->BattleInit(foes, static_cast<int>(foes.size()));
    }
    // Needs a manager whose power was made; the pointer is not checked.
    Powers::Power& Current() { return *manager->CurrentPower(); }
    template <class T> size_t Count() const { return Effects<T>().size(); }

    PowerData data;
};

// A contact must pass four gates: a battle that gave a budget, a strike left in it, the crowd's
// shared cooldown, and a carrier with no effect of its own still running.
TEST_F(PowerEffectsTest, ContactStrikesWaitForTheBattleTheCooldownAndTheCarriersEffect) {
    Manager(Power(PowerType::wind, 1.0f));
    GuyController* a = Friend({-1, 0, 0});
    GuyController* b = Friend({1, 0, 0});
    GuyController* foe = Foe({0, 3, 0});
    ASSERT_TRUE(a && b && foe);

    manager->EnemyContact(*a, *foe);
    EXPECT_EQ(Count<Powers::WindScript>(), 0u) << "no battle yet: no budget";

    Battle({foe, Foe({0, 5, 0}), Foe({0, 7, 0})});
    ASSERT_EQ(Current().RemainingAttacks(), 3);
    Step();
    manager->EnemyContact(*a, *foe);
    // Another unit, but within the same second, so the shared cooldown turns it away and the
    // budget drops by one, not two.
    manager->EnemyContact(*b, *foe);
    EXPECT_EQ(Count<Powers::WindScript>(), 1u) << "one cooldown clock for the whole crowd";
    EXPECT_EQ(Current().RemainingAttacks(), 2);

    // Just past the cooldown of 1 s but well within the gust's 3 s, so what stops `a` now is the
    // gust it carries.
    StepSeconds(1.1);
    manager->EnemyContact(*a, *foe);
    EXPECT_EQ(Count<Powers::WindScript>(), 1u) << "a still carries its gust";
    // This follows the refused contact at once and still works: a refusal does not restart the
    // cooldown.
    manager->EnemyContact(*b, *foe);
    EXPECT_EQ(Count<Powers::WindScript>(), 2u);

    // The gust ends after 3 s and frees its unit for the next one.
    StepSeconds(Powers::WindScript::LifeSeconds + 0.1);
    EXPECT_EQ(Count<Powers::WindScript>(), 0u);
    manager->EnemyContact(*a, *foe);
    EXPECT_EQ(Count<Powers::WindScript>(), 1u);
    // Three enemies gave three strikes, spent by a, b and a again. The last contact has its
    // cooldown behind it and a free carrier, so the empty budget alone stops it.
    EXPECT_EQ(Current().RemainingAttacks(), 0);
    StepSeconds(1.1);
    manager->EnemyContact(*b, *foe);
    EXPECT_EQ(Count<Powers::WindScript>(), 1u) << "the budget is spent";
}

TEST_F(PowerEffectsTest, AFlameBurnsItsUsesHealsItsCarrierAndFreesItAfterFiveSeconds) {
    Manager(Power(PowerType::fire, 0.01f));
    GuyController* carrier = Friend({0, 0, 0});
    ASSERT_TRUE(carrier);
    std::vector<GuyController*> foes;
    // Twelve foes for ten uses, lined up at y 6, out of the flame's reach until the test moves
    // them.
    for (int i = 0; i < 12; ++i)
        foes.push_back(Foe({static_cast<float>(i) - 6, 6, 0}));
    Battle(foes);
    // Half health leaves room for the healing to show; at full health it could not.
    carrier->WriteHealth(carrier->ScaledMaxHealth() * 0.5f);
    manager->EnemyContact(*carrier, *foes[0]);
    ASSERT_EQ(Count<Powers::FireScript>(), 1u);
    Powers::FireScript& flame = *Effects<Powers::FireScript>().front();
    EXPECT_EQ(flame.UsesLeft(), Powers::LegacyPowers::PowerFire::Uses);
    // Lets the flame finish growing before anything is moved into it.
    StepSeconds(Powers::FireScript::GrowSeconds);

    // Every foe walks into the flame (not into its carrier): ten burn, the last two do not.
    const float health = foes[0]->Health();
    const Vec3 flameAt = flame.GetTransform().Position();
    for (GuyController* foe : foes) {
        const Vec3 home = foe->Position();
        // One foe at a time: 0.45 beside the flame's recorded place for two frames, then home, so
        // that each burn can be put down to a single foe.
        foe->SetPosition({flameAt.x + 0.45f, flameAt.y, 0});
        Step(2);
        foe->SetPosition(home);
        Step(2);
    }
    // A foe that died counts as burnt too. The first foe's starting health serves for all of them,
    // since they are units of one kind.
    int burnt = 0;
    for (GuyController* foe : foes)
        burnt += foe->IsDead() || foe->Health() < health;
    EXPECT_EQ(burnt, Powers::LegacyPowers::PowerFire::Uses);
    EXPECT_EQ(flame.UsesLeft(), 0);
    EXPECT_GT(carrier->Health(), carrier->ScaledMaxHealth() * 0.5f) << "each burn heals the carrier";

    // Still burning: no second flame for this carrier, whatever the cooldown says.
    manager->EnemyContact(*carrier, *foes[11]);
    EXPECT_EQ(Count<Powers::FireScript>(), 1u);
    StepSeconds(Powers::FireScript::LifeSeconds);
    EXPECT_EQ(Count<Powers::FireScript>(), 0u);
    manager->EnemyContact(*carrier, *foes[11]);
    EXPECT_EQ(Count<Powers::FireScript>(), 1u) << "free again once the flame is out";
}

TEST_F(PowerEffectsTest, TimedStrikesSkipFrozenAndOffScreenEnemiesWithoutSpending) {
    // A real main camera is needed here: without the allowance to be outside, a foe's visibility
    // depends on its place in view, and x = 300 is far beyond it.
    platform::Object* eye = Create("Main Camera");
    eye->SetTag(platform::render::Camera::kMainCameraTag);
    eye->GetTransform().SetPosition({0, 0, -20});
    eye->AddComponent<platform::render::Camera>();
    Manager(Power(PowerType::lightning, 1, {0.2f, 0.2f}));
    GuyController* a = Foe({-1, 5, 0});
    GuyController* b = Foe({1, 5, 0});
    GuyController* far = Foe({300, 5, 0});
    ASSERT_TRUE(a && b && far);
    far->SetAllowedOutside(false);
    Battle({a, b, far});
    // The budget counts the battle's enemies, seen or not; the choice of target is made later, at
    // each strike.
    ASSERT_EQ(Current().RemainingAttacks(), 3);
    // DidFreeze() completes the freeze by hand, so both near foes are fully frozen before the
    // first strike falls due.
    for (GuyController* foe : {a, b}) {
        foe->Freeze();
        foe->DidFreeze();
    }
    // At one strike every 0.2 s several fall due in this second. With two foes frozen and one out
    // of view, none of them may cost budget.
    StepSeconds(1);
    EXPECT_EQ(Current().RemainingAttacks(), 3) << "nobody to strike: nothing spent";
    EXPECT_EQ(Count<Powers::EffectFade>(), 0u);
    EXPECT_FALSE(far->IsDead());
    ASSERT_FALSE(far->IsVisible());

    b->UnFreeze();
    Step(2);
    EXPECT_TRUE(b->IsDead()) << "an ordinary enemy dies of lightning";
    EXPECT_EQ(Current().RemainingAttacks(), 2);

    // The one off screen comes into view: it is next.
    far->SetPosition({0, 5, 0});
    // Longer than one interval of 0.2 s and shorter than two, so one strike falls, and the frozen
    // foe is passed over again.
    StepSeconds(0.3);
    EXPECT_TRUE(far->IsDead());
    EXPECT_FALSE(a->IsDead());
    EXPECT_EQ(Current().RemainingAttacks(), 1);
}

TEST_F(PowerEffectsTest, IceFreezesAndWaterConvertsEachEnemyOnce) {
    // A strike due every frame, faster than a conversion takes, and strikes to spare.
    Manager(Power(PowerType::water, 1, {0, 0}, 3));
    GuyController* a = Foe({-1, 5, 0});
    ASSERT_TRUE(a);
    const size_t own = level->goodGuys.size();
    Battle({a});
    EXPECT_EQ(Count<Powers::WaterScript>(), 1u) << "the rain cloud of the battle start";
    // One enemy with a share of 3 gives three strikes, so a second strike on the same enemy would
    // show in the budget.
    ASSERT_EQ(Current().RemainingAttacks(), 3);
    // Long enough for the conversion to finish. A zero interval keeps strikes due all the while,
    // yet 3 − 1 = 2 are left because the converting enemy is skipped.
    StepSeconds(2);
    EXPECT_EQ(level->goodGuys.size(), own + 1) << "one enemy, one new soldier";
    EXPECT_EQ(Current().RemainingAttacks(), 2) << "an enemy on its way over is no target";

    Replace(Power(PowerType::ice, 1, {0, 0}));
    GuyController* c = Foe({0, 5, 0});
    Battle({c});
    Step(2);
    EXPECT_TRUE(c->IsFrozen());
}

// A battle without enemies must neither make a cloud nor use up the effect: the next battle, with
// one enemy, gets its cloud at once, inside the battle start itself.
TEST_F(PowerEffectsTest, RainNeedsAnExistingEnemyAndLaterTargetsStillConvert) {
    Manager(Power(PowerType::water, 1, {0.1f, 0.1f}));
    Battle({});
    StepSeconds(0.5);
    EXPECT_EQ(Count<Powers::WaterScript>(), 0u);

    GuyController* later = Foe({0, 4, 0});
    ASSERT_TRUE(later);
    Battle({later});
    EXPECT_EQ(Count<Powers::WaterScript>(), 1u);
    // Counted before the time runs, so that the one extra soldier can be put down to this enemy's
    // conversion.
    const size_t own = level->goodGuys.size();
    StepSeconds(1.5);
    EXPECT_EQ(level->goodGuys.size(), own + 1);
}

TEST_F(PowerEffectsTest, ABoulderRollsThroughEnemiesAndIsHarmlessOnceInAHole) {
    // The tiny cooldown keeps the contact's outcome from depending on when it happens.
    Manager(Power(PowerType::earth, 0.01f));
    GuyController* own = Friend({0, 0, 0});
    GuyController* first = Foe({0, 0.5f, 0});
    ASSERT_TRUE(own && first);
    Battle({first});
    const float health = first->Health();
    manager->EnemyContact(*own, *first);
    ASSERT_EQ(Count<Powers::BoulderScript>(), 1u);
    Powers::BoulderScript& boulder = *Effects<Powers::BoulderScript>().front();
    platform::physics::Rigidbody2D& body = *boulder.Body();
    // The boulder sets off from its own unit toward the enemy it touched. That one stands straight
    // up the y axis, so the whole speed of 5 is in y.
    EXPECT_NEAR(body.Velocity().y, 5, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, 0, 1e-4f);
    Step(10);
    EXPECT_LT(first->Health(), health) << "the boulder took its share";
    // The bound is 5 × 0.97² × 0.5, about 2.35: clearly still rolling after the hit, with room for
    // other slowing.
    EXPECT_GT(body.Velocity().Length(), 0.97f * 0.97f * 5 * 0.5f) << "it keeps most of its speed";

    // A round hole ahead: it slides 1.3 toward the centre, sinks, and hurts nobody after.
    const Vec3 at = boulder.GetTransform().Position();
    platform::Object* holeObject = Create("Hole");
    holeObject->SetTag(std::string(HoleScript::kTag));
    holeObject->GetTransform().SetPosition({at.x, at.y + 1.5f, 0});
    // The hole lies 1.5 ahead on the boulder's path with a trigger of radius 0.5. HoleScript is
    // handed the circle directly, as this hole is put together by hand.
    auto* trigger = holeObject->AddComponent<platform::physics::CircleCollider2D>(0.5f);
    trigger->SetTrigger(true);
    holeObject->AddComponent<HoleScript>()->circle = trigger;
    // Stops at the frame the boulder falls in, so the place recorded below is where the slide
    // begins. The limit of 60 frames ends the loop if it misses.
    for (int i = 0; i < 60 && !boulder.InHole(); ++i)
        Step();
    ASSERT_TRUE(boulder.InHole());
    const Vec3 fell = boulder.GetTransform().Position();
    StepSeconds(Powers::BoulderScript::SlideSeconds + 0.1);
    const Vec3 slid = boulder.GetTransform().Position();
    // 1.3 along the 3D line to the hole's centre (it also drops a little as it goes).
    EXPECT_NEAR((slid - fell).Length(), Powers::BoulderScript::HoleSlide, 0.15f);
    // The length alone would also fit a slide in the wrong direction, so the distance to the
    // centre in the plane must have shrunk as well.
    EXPECT_LT((slid.xy() - holeObject->GetTransform().Position().xy()).Length(),
              (fell.xy() - holeObject->GetTransform().Position().xy()).Length());
    EXPECT_EQ(boulder.GetComponent<platform::physics::CircleCollider2D>(), nullptr) << "nothing to hit with";
    StepSeconds(Powers::BoulderScript::SinkSeconds);
    EXPECT_TRUE(boulder.Sunk());
    // A larger z is farther down, so sinking shows as a growing z.
    EXPECT_GT(boulder.GetTransform().Position().z, slid.z) << "it sank";
}

// The mate, the foe and the crate all stand about 0.45 from the gust's carrier, so reach cannot
// explain why two of them move and the mate does not.
TEST_F(PowerEffectsTest, AGustThrowsEnemiesAndLooseBodiesAndSparesOwnUnits) {
    Manager(Power(PowerType::wind, 0.01f));
    GuyController* own = Friend({0, 0, 0});
    GuyController* mate = Friend({0.45f, 0, 0});
    GuyController* foe = Foe({0, 0.45f, 0});
    ASSERT_TRUE(own && mate && foe);
    platform::Object* crate = Create("Crate");
    crate->GetTransform().SetPosition({-0.45f, 0.1f, 0});
    auto* crateBody = crate->AddComponent<platform::physics::Rigidbody2D>();
    // Without gravity, the crate's movement can be put down to the gust and not to falling.
    crateBody->SetGravityScale(0);
    crate->AddComponent<platform::physics::CircleCollider2D>(0.2f);
    // The foe must really be chasing before the gust, or its plain running state afterwards would
    // prove nothing; hence the assert.
    foe->SetTargetGuy(own);
    ASSERT_EQ(foe->State(), Crowd::GuyState::RunningToTargetGuy);
    Battle({foe});
    const Vec3 mateAt = mate->Position();
    const Vec3 foeAt = foe->Position();
    const Vec3 crateAt = crate->GetTransform().Position();
    manager->EnemyContact(*own, *foe);
    ASSERT_EQ(Count<Powers::WindScript>(), 1u);
    Step(6);
    EXPECT_EQ(foe->State(), Crowd::GuyState::Running) << "a chasing enemy lost its target";
    EXPECT_GT((foe->Position() - foeAt).Length(), 0.1f);
    EXPECT_GT((crate->GetTransform().Position() - crateAt).Length(), 0.1f);
    // A small allowance rather than zero, since units and bodies this close may nudge each other.
    EXPECT_LT((mate->Position() - mateAt).Length(), 0.05f);
}

TEST_F(PowerEffectsTest, HeroBudgetsFollowTheLevelAndADeadHeroStrikesNoMore) {
    // Level 10: ⌊2 + 0.1 × 10⌋ = 3 strikes, each 15 % of a boss's scaled maximum.
    Power(PowerType::lightning, 0.5f, {0.1f, 0.1f}, 1, true).SetCurrentLevel(10);
    Manager(data);
    GuyController* hero = Hero({0, 0, 0});
    ASSERT_TRUE(hero);
    // A boss loses a share of its health where an ordinary enemy would die of the strike, so the
    // damage can be measured. One enemy with three strikes also shows that a hero's budget does
    // not come from the enemy count.
    GuyController* boss = Spawn(crowd_test::kBoss, {0, 6, 0});
    ASSERT_TRUE(boss);
    Hold(*boss);
    boss->SetAllowedOutside(true);
    Battle({boss});
    EXPECT_EQ(Current().RemainingAttacks(), 3);
    const float full = boss->Health();
    // Short of the 0.5 s cooldown although the strike interval is 0.1 s, so the first strike waits
    // for the cooldown.
    StepSeconds(0.45);
    EXPECT_EQ(boss->Health(), full) << "the lightning hero waits one cooldown";
    // 0.55 s in all: past the first strike at 0.5 s and short of a second at 0.6 s, so just one 15
    // % share is gone.
    StepSeconds(0.1);
    EXPECT_NEAR(boss->Health(), full - 0.15f * boss->ScaledMaxHealth(), 1e-4f);

    // The hero dies: no more strikes, the budget stays.
    hero->Die(false, true);
    // Both values are taken after the death and compared a second later, ten intervals on, so
    // strikes made before it do not matter.
    const int left = Current().RemainingAttacks();
    const float now = boss->Health();
    StepSeconds(1);
    EXPECT_EQ(Current().RemainingAttacks(), left);
    EXPECT_EQ(boss->Health(), now);
}

// A legacy carrier can hold one flame at a time, but a hero gets a new one at each battle start,
// even while the last still burns.
TEST_F(PowerEffectsTest, AFireHeroLightsAFlameAtEveryBattleStartAndMagnetDoesNothing) {
    Manager(Power(PowerType::fire, 1, {0.1f, 0.1f}, 1, true));
    ASSERT_TRUE(Hero({0, 0, 0}));
    GuyController* foe = Foe({0, 6, 0});
    Battle({foe});
    Step();
    Battle({foe});
    EXPECT_EQ(Count<Powers::FireScript>(), 2u) << "hero flames are not tracked";
    // At level 1 the hero's sum is 2 + 0.1 × 1 = 2.1, rounded down to 2 uses.
    EXPECT_EQ(Effects<Powers::FireScript>().front()->UsesLeft(), 2);

    // With no cooldown and a zero interval, nothing but the power type itself can hold an effect
    // back.
    Replace(Power(PowerType::magnet, 0, {0, 0}, 1, false));
    GuyController* own = Friend({0, 0, 0});
    GuyController* other = Foe({0, 1, 0});
    Battle({other});
    manager->EnemyContact(*own, *other);
    StepSeconds(1);
    EXPECT_EQ(Debris(), 0u);
    EXPECT_FALSE(other->IsDead() || other->IsFrozen());
}

TEST_F(PowerEffectsTest, EffectsEndWithTheLevelAndNothingActsOnAPooledUnit) {
    Manager(Power(PowerType::fire, 0.01f));
    GuyController* carrier = Friend({0, 0, 0});
    GuyController* foe = Foe({0, 5, 0});
    ASSERT_TRUE(carrier && foe);
    Battle({foe});
    manager->EnemyContact(*carrier, *foe);
    ASSERT_EQ(Count<Powers::FireScript>(), 1u);
    // A handle rather than a reference: it turns false once the flame is destroyed, which the
    // check after the level's end depends on.
    const platform::Handle<Powers::FireScript> flame = Effects<Powers::FireScript>().front();
    Step();

    // The level ends with the flame burning: it goes with the debris, its carrier to its pool.
    level->ClearLevel();
    Step();
    EXPECT_EQ(Debris(), 0u);
    EXPECT_FALSE(flame) << "no flame rides on into the pool with its carrier";

    // An enemy of the battle goes back to its pool before it is struck; its next life is no
    // part of that battle.
    Replace(Power(PowerType::ice, 1, {0, 0}));
    GuyController* first = Foe({0, 5, 0});
    ASSERT_TRUE(first);
    Battle({first});
    // No frame runs between the battle start and this clearing. A strike is due every frame, so a
    // single step would freeze the enemy before it reached the pool.
    level->ClearLevel();
    GuyController* reborn = Foe({0, 5, 0});
    ASSERT_TRUE(reborn);
    // Half a second of strikes due every frame, with one still in the budget. The power must see
    // that its target's old life is over, even if the pool hands out the same unit again.
    StepSeconds(0.5);
    EXPECT_FALSE(reborn->IsFrozen());
    EXPECT_EQ(Current().RemainingAttacks(), 1) << "a pooled unit is not struck";
}

} // namespace
} // namespace powers_test
