/*
 * Checks the power manager's bookkeeping: mission progress and the unlocks it leads to, the stored
 * selection, the choice of catalogue and the hero values. A test builds missions and powers first,
 * then the manager, whose first frame loads stored progress and builds the selected power, and
 * then raises what the game would raise. Results are read back from PlayerPrefs, the data objects
 * and the recorded signals and analytics. Much of the state is static, so preferences that the
 * set-up has to see must be written before Manager() is called.
 */
#include "tests/crowd/powers/PowersFixture.h"

#include "level/build/LevelManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/player/QvPlayerData.h"

#include <functional>

namespace powers_test {
namespace {

using platform::storage::PlayerPrefs;
using Powers::PowerManager;

class PowerManagerTest : public PowersTest {
protected:
    // The pointer is static and would outlast the test that set it, so it is cleared before the
    // base fixture takes the rest down.
    void TearDown() override {
        LevelManager::instance = nullptr;
        PowersTest::TearDown();
    }
    // A level builder kept asleep, for the won level's boss and bonus flags.
    LevelManager& Level() {
        // The object is switched off before the component goes on. Each call makes a new builder
        // and points the static instance at it, so flags set on an earlier one no longer show
        // there.
        platform::Object* builder = Create("LevelManager");
        builder->SetActive(false);
        LevelManager* level = builder->AddComponent<LevelManager>();
        LevelManager::instance = level;
        return *level;
    }
};

// Each row gets a fresh manager with a single mission of its type, performs one action and
// compares the number stored under that mission's key.
TEST_F(PowerManagerTest, EachMissionCountsWhatTheGameRaises) {
    struct Case {
        const char* what;
        MissionType type;
        std::function<void(PowerManager&)> raise;
        int expected;
    };
    const Case cases[] = {
        {"won level", MissionType::Level, [](PowerManager& m) { m.OnLevelCompleted(); }, 1},
        {"won boss level", MissionType::Bosses,
         [this](PowerManager& m) {
             Level().bossLevel = true;
             m.OnLevelCompleted();
         },
         1},
        {"won level, no boss", MissionType::Bosses,
         [this](PowerManager& m) {
             Level();
             m.OnLevelCompleted();
         },
         0},
        {"won bonus level", MissionType::Bonus,
         [this](PowerManager& m) {
             Level().bonusLevel = true;
             m.OnLevelCompleted();
         },
         1},
        {"won snowy level", MissionType::Snowy,
         [](PowerManager& m) {
             ThemeManager::theme = ThemeType::Snowy;
             m.OnLevelCompleted();
         },
         1},
        {"won level elsewhere", MissionType::Snowy, [](PowerManager& m) { m.OnLevelCompleted(); }, 0},
        // Digging and drowning reach it through the lower layers' contract, by number.
        {"dug grass", MissionType::Grass,
         [](PowerManager& m) {
             static_cast<Powers::IPowerManager&>(m).IncrementMissionProgress(0, 3);
             m.CheckIfPowerUnlocked();
         },
         3},
        {"drowned", MissionType::Drowned,
         [](PowerManager& m) {
             static_cast<Powers::IPowerManager&>(m).IncrementMissionProgress(3, 1);
             m.CheckIfPowerUnlocked();
         },
         1},
        {"building upgraded", MissionType::CastleBuildingUpgrade,
         [this](PowerManager&) {
             PowerData building; // any asset keyed by a uid
             model.UpgradeBuilding(building);
         },
         1},
        // The stored upgrade levels, set rather than added.
        {"attack upgraded twice", MissionType::UnitAttackUpgrade,
         [](PowerManager&) {
             // Level 4 followed by level 5 has to leave 5; adding the two would leave 9.
             PlayerPrefs::SetInt("attack", 4);
             QvPlayerData::ChangeUpgradeLevel.Raise();
             PlayerPrefs::SetInt("attack", 5);
             QvPlayerData::ChangeUpgradeLevel.Raise();
         },
         5},
        {"defense upgraded", MissionType::UnitDefenseUpgrade,
         [](PowerManager&) {
             PlayerPrefs::SetInt("defense", 3);
             QvPlayerData::ChangeUpgradeLevel.Raise();
         },
         3},
    };
    for (const Case& c : cases) {
        // Rows share mission types and so preference keys: the 1 stored by the boss win would
        // spoil the 0 expected from the row after it. The snowy theme and the builder pointer are
        // statics and would carry over in the same way.
        PlayerPrefs::DeleteAll();
        ThemeManager::theme = ThemeType::Basic;
        LevelManager::instance = nullptr;
        // A target of 100 lies far above the largest expected value, 5, so no row reaches an
        // unlock.
        MissionData& mission = Mission(c.type, 100);
        PowerManager& manager = Manager({&Data(PowerType::fire, "Fire", &mission)});
        c.raise(manager);
        EXPECT_EQ(PlayerPrefs::GetInt(mission.PreferenceKey()), c.expected) << c.what;
        // The old manager goes before the next row starts, since a static event such as
        // ChangeUpgradeLevel could otherwise find two listeners.
        Engine().Destroy(&manager.GetObject());
        Step();
    }
}

TEST_F(PowerManagerTest, ReachingAMissionUnlocksThePowerAndSaysSoOnce) {
    MissionData& levels = Mission(MissionType::Level, 2, "fire_levels");
    PowerData& fire = Data(PowerType::fire, "Fire", &levels);
    PowerManager& manager = Manager({&Data(PowerType::earth, "Earth"), &fire});
    manager.OnLevelCompleted();
    EXPECT_FALSE(manager.didUnlock);
    EXPECT_TRUE(fire.IsLocked());
    manager.OnLevelCompleted();
    EXPECT_TRUE(manager.didUnlock);
    EXPECT_FALSE(fire.IsLocked());
    EXPECT_EQ(unlockSignals, 1);
    EXPECT_EQ(analytics.events.size(), 2u);
    // A third win goes past the target of 2. didUnlock tells of the latest check alone, so it
    // falls back to false, and the signal count stays at 1.
    manager.OnLevelCompleted();
    EXPECT_FALSE(manager.didUnlock);
    EXPECT_EQ(unlockSignals, 1);
}

TEST_F(PowerManagerTest, TwoMissionsOfOneTypeCrossingInOneCheckBothCountAndSignalOnce) {
    // Both keep their progress under "PowerLevel": each is judged against the value stored
    // before the check, so the second is not taken for already reached.
    MissionData& five = Mission(MissionType::Level, 5, "five");
    MissionData& six = Mission(MissionType::Level, 6, "six");
    // Written before the manager starts, so its set-up finds 4. Adding 2 gives 6, which crosses
    // both 5 and 6 in a single check; judged against 6 instead of 4, the second mission would look
    // reached beforehand.
    PlayerPrefs::SetInt("PowerLevel", 4);
    PowerManager& manager =
        Manager({&Data(PowerType::fire, "Fire", &five), &Data(PowerType::ice, "Ice", &six)});
    manager.IncrementMissionProgress(MissionType::Level, 2);
    manager.CheckIfPowerUnlocked();
    EXPECT_EQ(unlockSignals, 1);
    ASSERT_EQ(analytics.events.size(), 4u);
    EXPECT_EQ(analytics.events[0].id, "power-five-day");
    EXPECT_EQ(analytics.events[2].id, "power-six-day");
}

TEST_F(PowerManagerTest, ALostLevelKeepsItsProgress) {
    // The next level's set-up reloads the stored progress, so a loss checks it first.
    platform::Object* runObject = Create("Run");
    auto* run = runObject->AddComponent<QvGameManager>();
    MissionData& drowned = Mission(MissionType::Drowned, 50);
    PowerManager& manager = Manager({&Data(PowerType::water, "Water", &drowned)});
    manager.IncrementMissionProgress(MissionType::Drowned, 4);
    // Order matters: the loss has to store the 4 before StartLevel reloads, otherwise the reload
    // would bring back 0.
    run->onGameOver.Raise();
    manager.StartLevel();
    EXPECT_EQ(drowned.CurrentValue(), 4);
    EXPECT_EQ(drowned._currentValue, 4);
}

TEST_F(PowerManagerTest, TheSelectionAndTheUnlockSurviveARestart) {
    MissionData& bosses = Mission(MissionType::Bosses, 1, "bosses");
    PowerData& lightning = Data(PowerType::lightning, "Lightning", &bosses);
    {
        // First run: one boss win meets the target of 1, then the selection and the power's level
        // are changed. The manager is destroyed at the end so that the second one starts from
        // stored values.
        PowerManager& manager = Manager({&Data(PowerType::earth, "Earth"), &lightning});
        Level().bossLevel = true;
        manager.OnLevelCompleted();
        manager.SetPower(PowerType::lightning);
        lightning.LevelUp();
        EXPECT_EQ(unlockSignals, 1);
        Engine().Destroy(&manager.GetObject());
        Step();
    }
    PlayerPrefs::Reset(); // the preferences as the next run reads them from the file
    // The mission object lives on in the fixture, so its in-memory progress is zeroed by hand; the
    // 1 expected below then has to come from the preferences.
    bosses._currentValue = 0;
    PowerManager& manager = Manager({&Data(PowerType::earth, "Earth"), &lightning});
    EXPECT_EQ(manager.Power(), PowerType::lightning);
    EXPECT_EQ(lightning.CurrentLevel(), 2);
    EXPECT_FALSE(lightning.IsLocked());
    EXPECT_EQ(bosses._currentValue, 1); // loaded at the set-up
    ASSERT_NE(manager.CurrentPower(), nullptr);
    EXPECT_EQ(&manager.CurrentPower()->Data(), &lightning);
    // Already reached: no second signal.
    manager.OnLevelCompleted();
    EXPECT_EQ(unlockSignals, 1);
}

TEST_F(PowerManagerTest, TheCatalogueFollowsTheRemoteSettings) {
    PowerData& heroFire = Data(PowerType::fire, "Fire");
    PowerData& classicFire = Data(PowerType::fire, "Fire");
    classicFire.heroSettings.hasHero = false;
    PowerData& newIce = Data(PowerType::ice, "Ice");
    PlayerPrefs::SetInt("PowerType", static_cast<int>(PowerType::fire));
    PowerManager& manager = Manager({&heroFire}, {&classicFire});
    manager.newHeroPowers = {&newIce};
    EXPECT_EQ(manager.GetPowerData(PowerType::fire), &heroFire);
    EXPECT_TRUE(manager.IsHeroEnabled());
    EXPECT_TRUE(dynamic_cast<RecordingPower&>(*manager.CurrentPower()).heroClass);
    EXPECT_EQ(manager.HeroTemplate(), "Heroes/FireHero");

    // The settings are read again at each query, so the data lookup switches at once, while the
    // power itself is compared after StartLevel has rebuilt it.
    settings.heroEnabled = false;
    EXPECT_EQ(manager.GetPowerData(PowerType::fire), &classicFire);
    EXPECT_FALSE(manager.IsHeroEnabled());
    manager.StartLevel();
    EXPECT_FALSE(dynamic_cast<RecordingPower&>(*manager.CurrentPower()).heroClass);

    // The stored selection is not in the new heroes' catalogue: no power this level.
    settings = {};
    settings.useNewHero = true;
    manager.StartLevel();
    EXPECT_EQ(manager.CurrentPower(), nullptr);
    EXPECT_FALSE(manager.IsHeroEnabled());
    EXPECT_FALSE(manager.HeroTemplate().has_value());
    EXPECT_FALSE(manager.CurrentHeroMultipliers().has_value());
    // With no data for the asked type these getters fall back to fixed answers, a target of 1 with
    // a value of 10. Ice is in this catalogue but has no mission, so it gives nullopt instead.
    EXPECT_EQ(manager.GetMission(PowerType::fire), "Standard Army");
    EXPECT_EQ(manager.GetMissionTarget(PowerType::fire), 1);
    EXPECT_EQ(manager.GetMissionValue(PowerType::fire), 10);
    EXPECT_EQ(manager.GetMission(PowerType::ice), std::nullopt); // data, no mission
    EXPECT_EQ(manager.GetPower(PowerType::fire), "");
}

TEST_F(PowerManagerTest, TheSurvivalRunAndTheCreativesPanelChooseThePower) {
    PowerManager& manager = Manager({&Data(PowerType::fire, "Fire"), &Data(PowerType::water, "Water")});
    manager.SetPower(PowerType::fire);
    // The survival choice is wired while the flag is still off, so fire stays selected; turning
    // the flag on is what brings in water.
    Powers::PowerWorld::Current().survivalPower = [] { return PowerType::water; };
    EXPECT_EQ(manager.Power(), PowerType::fire);
    QvGameManager::isSurvival = true;
    EXPECT_EQ(manager.SelectedPowerType(), static_cast<int>(PowerType::water));
    QvGameManager::isSurvival = false;

    // The override is stored for the next levels; this level keeps the power just built.
    Powers::PowerWorld::Current().powerOverride = [] { return std::optional<int>(6); };
    manager.StartLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("PowerType"), 6);
    EXPECT_EQ(manager.CurrentPower()->Data().powerType, PowerType::fire);
}

TEST_F(PowerManagerTest, UnlockingEveryPowerUnlocksTheAvailableOnes) {
    MissionData& a = Mission(MissionType::Grass, 100);
    MissionData& b = Mission(MissionType::Days, 3);
    PowerData& wind = Data(PowerType::wind, "Wind", &a);
    PowerData& ice = Data(PowerType::ice, "Ice", &b);
    PowerManager& manager = Manager({&wind, &ice});
    // Neither target, 100 nor 3, has any progress towards it. The powers open without a mission
    // being reached, so neither the signal nor the analytics of an earned unlock may follow.
    manager.UnlockAllPowers();
    EXPECT_FALSE(wind.IsLocked());
    EXPECT_FALSE(ice.IsLocked());
    EXPECT_EQ(unlockSignals, 0);
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(PowerManagerTest, TheHeroValuesAreThoseOfTheLevelsPower) {
    PowerData& earth = Data(PowerType::earth, "Earth");
    earth.heroSettings.heroScale = 0.8f;
    // At level 10 the data yields 5 for health and 3 for damage, while the scale of 0.8 is passed
    // through unchanged. The level and the selection (1, Earth) are set before the manager builds
    // its power.
    earth.SetCurrentLevel(10);
    PlayerPrefs::SetInt("PowerType", 1);
    PowerManager& manager = Manager({&earth});
    const std::optional<Powers::HeroMultipliers> hero = manager.CurrentHeroMultipliers();
    ASSERT_TRUE(hero.has_value());
    EXPECT_FLOAT_EQ(hero->health, 5.0f);
    EXPECT_FLOAT_EQ(hero->damage, 3.0f);
    EXPECT_FLOAT_EQ(hero->scale, 0.8f);
    EXPECT_FLOAT_EQ(manager.CurrentDamageMultiplier(), 3.0f);
    // Without the power classes the values come from the data all the same.
    PowerData::SetPowerMaker({});
    manager.StartLevel();
    EXPECT_EQ(manager.CurrentPower(), nullptr);
    EXPECT_FLOAT_EQ(manager.CurrentHeroMultipliers()->health, 5.0f);
}

} // namespace
} // namespace powers_test
