// The manager in a field of real units: the zones' and units' hooks reach the level's power,
// and the hero's values reach a hero unit.
#include "crowd/zones/ZoneWorld.h"
#include "level/build/AreaSpawner.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/flow/UIFrameFlowScreens.h"
#include "tests/crowd/powers/PowersFixture.h"
#include "tests/crowd/units/CrowdFixture.h"

namespace powers_test {
namespace {

using Crowd::GuyController;
using platform::storage::PlayerPrefs;

// Crowd fixture with the power hooks installed and real powers swapped for RecordingPower, so a
// test reads what the manager passed on instead of watching effects play out.
class PowerBattleTest : public crowd_test::CrowdTest {
protected:
    // The power world is emptied before InstallPowers() fills in its hooks. The recording maker is
    // set last, so it is the one in force when Manager() has a power built.
    void SetUp() override {
        CrowdTest::SetUp();
        Powers::RegisterCrowdPowerTypes(platform::resources::ComponentRegistry::Instance());
        Powers::PowerWorld::Current() = {};
        Powers::InstallPowers();
        Powers::PowerData::SetPowerMaker(
            [](PowerData& data, bool hero) { return std::make_unique<RecordingPower>(data, hero); });
    }
    // Hooks, hero template, power maker, screen mappings and the survival flag are global state.
    // Each is put back here, or the next test in the process would start with this one's.
    void TearDown() override {
        Crowd::ZoneWorld::Current() = {};
        AreaSpawner::heroTemplate = {};
        Powers::PowerWorld::Current() = {};
        Powers::PowerData::SetPowerMaker({});
        Game::Flow::UIFrameFlowScreens::ResetMappings();
        QvGameManager::isSurvival = false;
        CrowdTest::TearDown();
    }
    // The stored type and the heroPowers list must both be in place before Step(), the manager's
    // first frame, because callers read CurrentPower() straight afterwards. The list holds a plain
    // pointer, so `selected` has to outlive the manager.
    Powers::PowerManager& Manager(PowerData& selected) {
        PlayerPrefs::SetInt("PowerType", static_cast<int>(selected.powerType));
        auto* manager = Create("Powers")->AddComponent<Powers::PowerManager>();
        manager->heroPowers = {&selected};
        Step();
        return *manager;
    }
    // Needs a manager that has a power: the pointer is dereferenced unchecked, and a power not
    // made by the recording maker makes the cast throw std::bad_cast.
    RecordingPower& Current(Powers::PowerManager& manager) {
        return dynamic_cast<RecordingPower&>(*manager.CurrentPower());
    }
    std::vector<GuyController*> Enemies(int count) {
        std::vector<GuyController*> enemies;
        for (int i = 0; i < count; ++i) {
            GuyController* enemy = Spawn(crowd_test::kBadGuy, {static_cast<float>(i), 10, 0});
            Hold(*enemy);
            enemy->SetAllowedOutside(true); // counts as on screen
            enemies.push_back(enemy);
        }
        return enemies;
    }

    // Its type stays none until a test sets one, which the test without a power relies on.
    PowerData fire;
};

TEST_F(PowerBattleTest, EveryZoneBattleGivesTheLevelsPowerItsEnemiesAndABudget) {
    fire.powerType = PowerType::fire;
    fire.powerName = "Fire";
    fire.enemiesHitPercentage = 0.3f;
    Powers::PowerManager& manager = Manager(fire);
    std::vector<GuyController*> enemies = Enemies(7);
    ASSERT_TRUE(Crowd::ZoneWorld::Current().powerBattleInit);

    struct Case {
        bool survival;
        float share;
        int budget;
    };
    // ⌈0.3 × 7⌉; in survival the count scales with the power level: ⌈0.3 × 1.4⌉, then nothing.
    for (const Case c : {Case{false, 1, 3}, Case{true, 0.2f, 1}, Case{true, 0, 0}}) {
        QvGameManager::isSurvival = c.survival;
        // The share is copied into the hook because `c` ends with its loop pass while the hook
        // stays installed.
        Powers::PowerWorld::Current().survivalPowerShare = [share = c.share] { return share; };
        Crowd::ZoneWorld::Current().powerBattleInit(enemies, 7);
        EXPECT_EQ(Current(manager).RemainingAttacks(), c.budget) << c.share;
        EXPECT_EQ(Current(manager).Enemies().size(), 7u);
    }
    // All three battles reached one and the same power; the manager did not make a new one for
    // each.
    EXPECT_EQ(Current(manager).battles, 3);

    // The strikes' candidates: alive and not frozen; a unit back in its pool is gone.
    enemies[0]->Freeze();
    // Seven enemies less one frozen, one dead and one returned to the pool leave four.
    enemies[1]->Die(false, true);
    Step();
    pools->Return(*enemies[2]);
    EXPECT_EQ(Powers::Power::GetEnemiesToTarget(Current(manager).Enemies()).size(), 4u);

    // Compared as a difference, since the steps taken above have ticked the power too: one tick
    // for each frame.
    const int ticks = Current(manager).ticks;
    Step(3);
    EXPECT_EQ(Current(manager).ticks, ticks + 3);
}

TEST_F(PowerBattleTest, AnOwnUnitsContactWithAnEnemyReachesThePower) {
    fire.powerType = PowerType::wind;
    fire.powerName = "Wind";
    Powers::PowerManager& manager = Manager(fire);
    GuyController* own = Spawn("GoodGuy", {0, 0, 0});
    GuyController* enemy = Enemies(1).front();
    ASSERT_TRUE(Crowd::UnitWorld::Current().enemyContact);
    Crowd::UnitWorld::Current().enemyContact(*own, *enemy);
    ASSERT_EQ(Current(manager).contacts.size(), 1u);
    EXPECT_EQ(Current(manager).contacts[0].first, own);
    EXPECT_EQ(Current(manager).contacts[0].second, enemy);
    manager.PowerDone(*own); // nothing carried: no harm
}

// The hooks are installed although no power was made, so both must cope with a null
// CurrentPower(), and the hero template hook answers with an empty optional.
TEST_F(PowerBattleTest, WithoutAPowerTheHooksDoNothing) {
    Powers::PowerManager& manager = Manager(fire); // type none
    EXPECT_EQ(manager.CurrentPower(), nullptr);
    std::vector<GuyController*> enemies = Enemies(2);
    Crowd::ZoneWorld::Current().powerBattleInit(enemies, 2);
    Crowd::UnitWorld::Current().enemyContact(*enemies[0], *enemies[1]);
    Step();
    EXPECT_FALSE(AreaSpawner::heroTemplate().has_value());
}

TEST_F(PowerBattleTest, TheSpawnedHeroTakesTheSelectedHerosValuesAtItsLevel) {
    // The game's own hero catalogue entry and hero template.
    auto* data = Engine().Service<platform::resources::Resources>().Load<PowerData>("Powers/Hero/Fire");
    ASSERT_NE(data, nullptr);
    // A level above 1 makes the per-level share count: each multiplier below is its base plus ten
    // increments.
    data->SetCurrentLevel(10);
    Powers::PowerManager& manager = Manager(*data);
    ASSERT_TRUE(manager.IsHeroEnabled());
    const std::optional<std::string> templatePath = AreaSpawner::heroTemplate();
    ASSERT_EQ(templatePath, "Heroes/FireHero");

    GuyController* hero = Spawn(templatePath->c_str(), {0, 0, 0});
    ASSERT_NE(hero, nullptr);
    // Read before BecomeHero(), which scales what Attack() returns. MaxHealth() needs no such
    // copy: it stays the unscaled base that ScaledMaxHealth() is checked against.
    const float baseAttack = hero->Attack();
    // The unit asks the scene's manager itself, as the spawner's call does.
    ASSERT_EQ(Powers::IPowerManager::Instance(), &manager);
    hero->BecomeHero();
    const Powers::HeroSettings& settings = data->heroSettings;
    EXPECT_FLOAT_EQ(hero->ScaledMaxHealth(),
                    hero->MaxHealth() * (settings.healthMultiplier + 10 * settings.healthIncrementPerLevel));
    EXPECT_FLOAT_EQ(hero->Health(), hero->ScaledMaxHealth());
    EXPECT_FLOAT_EQ(hero->Attack(),
                    baseAttack * (settings.damageMultiplier + 10 * settings.damageIncrementPerLevel));
    EXPECT_FLOAT_EQ(hero->GetTransform().LocalScale().x, settings.heroScale);
    EXPECT_EQ(hero->GuyType(), Crowd::GoodGuyType::GoodHero);
}

} // namespace
} // namespace powers_test
