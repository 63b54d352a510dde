/*
 * Checks the values behind powers and their unlock missions: prices, levels, hero multipliers,
 * locks, mission progress and loading from JSON. Levels and mission counts live in PlayerPrefs,
 * under keys built from the power's name or the mission type, so several tests write or read those
 * keys directly to set up or confirm a state. A mission gathers progress in memory, and saving
 * adds it to the stored count, which in turn decides whether a power is locked. Most tests build
 * their data in code; the content tests write asset files first and load them through the resource
 * service.
 */
#include "tests/crowd/powers/PowersFixture.h"

#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/ContentTest.h"

#include <climits>

namespace powers_test {
namespace {

using platform::storage::PlayerPrefs;

class PowerDataTest : public PowersTest {};

// The price at level n is initial × mul^(n−1) + add × (n−1), rounded to the nearest multiple of
// the step, with halves going to the even multiple. The added amount is not itself multiplied: 150
// × 1.1 + 50 gives 215 at level 2, where (150 + 50) × 1.1 would give 220.
TEST_F(PowerDataTest, LevelUpPricesFollowTheCurveRoundedToTheStep) {
    struct Case {
        int initial;
        float add, mul;
        int round, level, price;
    };
    // The content's curve at level 10, for example: 150 × 1.1^9 is about 353.7, plus 50 × 9 makes
    // 803.7. That is 160.7 steps of 5, rounded to 161, so 805.
    const Case cases[] = {
        // Growth 1.5: 337.5 is 67.5 steps of 5, which goes to the even 68.
        {100, 0, 1.5f, 5, 1, 100},
        {100, 0, 1.5f, 5, 2, 150},
        {100, 0, 1.5f, 5, 3, 225},
        {100, 0, 1.5f, 5, 4, 340},
        {100, 0, 1.5f, 5, 5, 505},
        {100, 0, 1.5f, 5, 6, 760},
        // 22.5 steps: the even neighbour is below.
        {100, 6.25f, 1, 5, 3, 110},
        // No step: the raw curve, truncated.
        {100, 0, 1.5f, 1, 4, 337},
        {100, 0, 1.5f, 0, 4, 337},
        // The defaults: every level costs the first price on the step.
        {102, 0, 1, 5, 7, 100},
        // The content's curve.
        {150, 50, 1.1f, 5, 2, 215},
        {150, 50, 1.1f, 5, 10, 805},
        // A curve beyond the int range is the dearest price, not undefined.
        {100, 0, 1.5f, 5, 2000, INT_MAX},
    };
    for (const Case& c : cases) {
        PowerData& data = Data(PowerType::fire, "Fire");
        data.initialCost = c.initial;
        data.upgradeCostAdd = c.add;
        data.upgradeCostMul = c.mul;
        data.roundToInt = c.round;
        EXPECT_EQ(data.CurrentCost(c.level), c.price)
            << c.initial << " +" << c.add << " x" << c.mul << " step " << c.round << " level " << c.level;
    }
}

TEST_F(PowerDataTest, TheLevelLivesUnderTheLowerCasedNameAndStaysAtOneOrMore) {
    PowerData& fire = Data(PowerType::fire, "Fire");
    fire.initialCost = 100;
    fire.upgradeCostMul = 1.5f;
    // The key is the lower-cased name followed by "PowerLevel". Changing the name or this rule
    // would lose sight of levels already stored.
    EXPECT_EQ(fire.UpgradePreferenceKey(), "firePowerLevel");
    EXPECT_EQ(fire.CurrentLevel(), 1);
    EXPECT_EQ(fire.CurrentCost(), 100); // from the stored level
    fire.LevelUp();
    fire.LevelUp();
    // Nothing stored counts as level 1, so two level-ups store 3, and the price without an
    // argument is then 100 × 1.5² = 225.
    EXPECT_EQ(PlayerPrefs::GetInt("firePowerLevel"), 3);
    EXPECT_EQ(fire.CurrentCost(), 225);
    // 3 − 5 would be −2; the level is held at 1, and stepping down from 1 changes nothing.
    fire.IncrementPowerLevel(-5);
    EXPECT_EQ(fire.CurrentLevel(), 1);
    fire.LevelDown();
    EXPECT_EQ(fire.CurrentLevel(), 1);
    fire.SetCurrentLevel(7);
    fire.ResetPowerLevel();
    EXPECT_EQ(fire.CurrentLevel(), 1);
}

// Each multiplier is base + level × increment with the level counted from 1, so level 1 already
// includes one increment: health 4 + 0.1 = 4.1, and 4 + 10 × 0.1 = 5 at level 10.
TEST_F(PowerDataTest, HeroMultipliersGrowWithTheLevel) {
    PowerData& earth = Data(PowerType::earth, "Earth");
    EXPECT_FLOAT_EQ(earth.CurrentHealthMultiplier(), 4.1f);
    EXPECT_FLOAT_EQ(earth.CurrentDamageMultiplier(), 2.1f);
    earth.SetCurrentLevel(10);
    EXPECT_FLOAT_EQ(earth.CurrentHealthMultiplier(), 5.0f);
    EXPECT_FLOAT_EQ(earth.CurrentDamageMultiplier(), 3.0f);
}

// One reached mission of the list is enough to unlock, and a power without missions is free from
// the start.
TEST_F(PowerDataTest, APowerStaysLockedUntilOneOfItsMissionsIsReached) {
    PowerData& free = Data(PowerType::earth, "Earth");
    EXPECT_FALSE(free.IsLocked());
    EXPECT_EQ(free.MissionToUnlock(), nullptr);
    free.UnlockPower(); // nothing to unlock: no error

    MissionData& levels = Mission(MissionType::Level, 5);
    MissionData& bosses = Mission(MissionType::Bosses, 2);
    PowerData& fire = Data(PowerType::fire, "Fire", &levels);
    fire.missionsToUnlock.push_back(&bosses);
    EXPECT_TRUE(fire.IsLocked());
    PlayerPrefs::SetInt("PowerBosses", 2); // the second mission is enough
    EXPECT_FALSE(fire.IsLocked());
    // Back to zero, so that the unlock below can be due to the first mission alone.
    PlayerPrefs::SetInt("PowerBosses", 0);
    fire.UnlockPower(); // the first (shown) mission
    EXPECT_EQ(PlayerPrefs::GetInt("PowerLevel"), 5);
    EXPECT_FALSE(fire.IsLocked());
    // Locking clears the first mission's count. The second one already stands at 0, so no reached
    // mission is left to keep the power open.
    fire.LockPower();
    EXPECT_EQ(levels.CurrentValue(), 0);
    EXPECT_TRUE(fire.IsLocked());
    EXPECT_TRUE(analytics.events.empty()); // the debug unlock reports nothing
}

// Saving adds the counted progress to the stored value and returns true just when that write
// crosses the target. With a target of 10: 6 + 3 = 9 is false, 9 + 3 = 12 is true, and 13 is false
// again because 12 had already passed it.
TEST_F(PowerDataTest, MissionProgressIsCountedInMemoryAndStoredAtTheCheck) {
    MissionData& drowned = Mission(MissionType::Drowned, 10, "water_drowned");
    EXPECT_EQ(drowned.PreferenceKey(), "PowerDrowned");
    PlayerPrefs::SetInt("PowerDrowned", 6);
    drowned.Init();
    drowned.IncrementMissionProgress(3);
    EXPECT_EQ(drowned.CurrentValue(), 6); // not stored yet
    EXPECT_FLOAT_EQ(drowned.MissionPercent(), 0.6f);
    EXPECT_FALSE(drowned.SaveMissionProgression());
    EXPECT_EQ(drowned.CurrentValue(), 9);
    EXPECT_TRUE(analytics.events.empty());

    drowned.IncrementMissionProgress(3);
    EXPECT_TRUE(drowned.SaveMissionProgression());
    // Crossing the target sends two events in a fixed order, the day and then the level, both
    // named after the mission's event name.
    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[0].id, "power-water_drowned-day");
    EXPECT_EQ(analytics.events[0].value, 4.0);
    EXPECT_EQ(analytics.events[1].id, "power-water_drowned-level");
    EXPECT_EQ(analytics.events[1].value, 1.0); // level number of a new player
    // 12 of 10: the share is not capped at 1, so a caller that draws it has to expect more.
    EXPECT_FLOAT_EQ(drowned.MissionPercent(), 1.2f);
    // Reached before the write: once only.
    drowned.IncrementMissionProgress(1);
    EXPECT_FALSE(drowned.SaveMissionProgression());
    EXPECT_EQ(analytics.events.size(), 2u);
}

// The event is still sent without a day, but with an empty optional rather than a zero that would
// read as a real day.
TEST_F(PowerDataTest, WithoutADayTrackerTheDayEventCarriesNoValue) {
    analytics.day.reset();
    MissionData& bosses = Mission(MissionType::Bosses, 1, "b");
    bosses.IncrementMissionProgress(1);
    ASSERT_TRUE(bosses.SaveMissionProgression());
    EXPECT_FALSE(analytics.events.at(0).value.has_value());
}

// GetPower() hands its hero flag on to the maker and returns an instance the caller owns. It
// returns null for type none even with a maker set, and for every type once the maker is cleared.
TEST_F(PowerDataTest, AnInstanceIsMadeOnlyForAPowerWithAMaker) {
    PowerData& ice = Data(PowerType::ice, "Ice");
    auto hero = ice.GetPower(true);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(dynamic_cast<RecordingPower&>(*hero).heroClass);
    EXPECT_FALSE(dynamic_cast<RecordingPower&>(*ice.GetPower(false)).heroClass);
    EXPECT_EQ(Data(PowerType::none, "Nothing").GetPower(true), nullptr);
    PowerData::SetPowerMaker({});
    EXPECT_EQ(ice.GetPower(true), nullptr);
}

// Loads assets from written files. The types must be registered before a load can resolve the
// "type" names, and mission M is written here for the power asset that refers to it.
class PowerContentTest : public testing_support::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Powers::RegisterCrowdPowerTypes(platform::resources::ComponentRegistry::Instance());
        Write("data/M.json", R"({"type": "Missions.MissionData", "Uid": "m", "valueToReach": 3,
                                 "missionType": "Bosses", "eventName": "m"})");
    }
};

TEST_F(PowerContentTest, APowerAssetReadsItsHeroAndMissions) {
    Write("data/P.json", R"({"type": "Powers.PowerData", "Uid": "p", "powerType": "lightning",
        "powerName": "Lightning", "rateRange": [1, 2], "initialCost": 50, "missionsToUnlock": ["M"],
        "heroSettings": {"heroTemplate": "Heroes/X", "heroScale": 0.8, "damageMultiplier": 3}})");
    const PowerData* data = resources->Load<PowerData>("P");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->powerType, PowerType::lightning);
    // Not in the JSON, so the default step stays. The same goes for healthMultiplier below,
    // although other fields of heroSettings are given.
    EXPECT_EQ(data->roundToInt, 5);
    EXPECT_FLOAT_EQ(data->heroSettings.heroScale, 0.8f);
    EXPECT_FLOAT_EQ(data->heroSettings.healthMultiplier, 4);
    ASSERT_EQ(data->missionsToUnlock.size(), 1u);
    EXPECT_EQ(data->missionsToUnlock[0]->missionType, MissionType::Bosses);
}

// A refused asset loads as null and logs an error that names the offending field.
TEST_F(PowerContentTest, BrokenAssetsAreRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each entry is meant to break one rule. The first turns the hero off so that a missing
    // heroTemplate is not at fault as well; the second leaves it on by default and so must name a
    // template.
    const Case cases[] = {
        // An empty name would keep the power's level under the Level mission's key.
        {R"({"type": "Powers.PowerData", "Uid": "p", "powerType": "fire", "heroSettings": {"hasHero": false}})",
         "powerName"},
        {R"({"type": "Powers.PowerData", "Uid": "p", "powerName": "Fire"})", "heroTemplate"},
        {R"({"type": "Powers.PowerData", "Uid": "p", "powerName": "Fire", "powerType": "steam"})",
         "powerType"},
        {R"({"type": "Missions.MissionData", "Uid": "m", "valueToReach": 0})", "valueToReach"},
        {R"({"type": "Missions.MissionData", "Uid": "m", "eventName": "a/b"})", "eventName"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A new path for each case, so no load can be answered with an earlier case's asset.
        const std::string path = "Bad" + std::to_string(i++);
        Write("data/" + path + ".json", c.json);
        // Cleared each time, or an error left by an earlier case could satisfy the check below.
        logs.Clear();
        // The asset is asked for as the type it declares, so that null comes from the bad field
        // and not from a type mismatch.
        if (std::string_view(c.json).find("Missions.") != std::string_view::npos)
            EXPECT_EQ(resources->Load<MissionData>(path), nullptr) << c.json;
        else
            EXPECT_EQ(resources->Load<PowerData>(path), nullptr) << c.json;
        EXPECT_TRUE(logs.Contains(c.field, platform::log::Level::Error)) << c.json;
    }
}

} // namespace
} // namespace powers_test
