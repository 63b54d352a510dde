// The original game's price tables and reward bands by cohort, the cohort helpers, and the
// progression data assets (their formulas, the shipped files, and refused files).
#include "shell/player/QvGameGlobals.h"
#include "platform/resources/Resources.h"
#include "shell/player/ProgressionData.h"
#include "shell/player/QvCohorts.h"
#include "shell/player/ShellPlayerTypes.h"
#include "tests/shell/player/QvPlayerDataTestSupport.h"

#include <climits>
#include <fstream>

using platform::log::Level;
using player_test::PlayerTest;

namespace {

// Passing nullopt means that the player is in no cohort, which is different from a cohort with
// some unknown name.
class QvGameGlobalsTest : public PlayerTest {
protected:
    void SetCohort(std::optional<std::string> cohort) { Sdk().Remote().SetCohort(std::move(cohort)); }
};

} // namespace

// Each table is checked at its first and last index and just past the end. An index outside the
// table, negative ones included, gives the price that follows the last entry, so upgrade index 44
// and -1 both cost 50000 without a cohort.
TEST_F(QvGameGlobalsTest, PriceTablesByCohort) {
    struct Case {
        const char* cohort; // null: none
        // Both price functions have the same signature, so a plain function pointer lets one table
        // of cases serve them both.
        int (*price)(int);
        int index, expected;
    };
    const auto upgrade = &QvGameGlobals::GetPrice;
    const auto guys = &QvGameGlobals::GetBasicAddedGuysPrice;
    // For the added guys in Counter187 the prices from index 16 on match (index - 15) * 100000: 17
    // gives 200000 and 30 gives 1500000. INT_MAX would overflow that product, so the result stops
    // at INT_MAX.
    const Case cases[] = {
        {nullptr, upgrade, 0, 15},
        {nullptr, upgrade, 29, 300},
        {nullptr, upgrade, 43, 25000},
        {nullptr, upgrade, 44, 50000},
        {nullptr, upgrade, -1, 50000},
        {"Counter187", upgrade, 0, 25},
        {"Counter187", upgrade, 10, 300},
        {"Counter187", upgrade, 11, 120}, // the dip the live table has
        {"Counter187", upgrade, 44, 1100},
        {"Counter187", upgrade, 59, 25000},
        {"Counter187", upgrade, 60, 50000},
        {"Counter187", upgrade, INT_MIN, 50000},
        {"Counter1870", upgrade, 0, 15}, // equality, not containment
        {nullptr, guys, 0, 20},
        {nullptr, guys, 13, 10000},
        {nullptr, guys, 14, 100000},
        {nullptr, guys, -5, 100000},
        {"Counter187", guys, 15, 100000},
        {"Counter187", guys, 16, 100000},
        {"Counter187", guys, 17, 200000},
        {"Counter187", guys, 30, 1500000},
        {"Counter187", guys, INT_MAX, INT_MAX}, // the formula saturates instead of wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cohort ? c.cohort : "no cohort") + " index " + std::to_string(c.index));
        // The price functions read the current cohort themselves, so it has to be set before each
        // call. A null name must become nullopt, because a std::string cannot be built from a null
        // pointer.
        SetCohort(c.cohort ? std::optional<std::string>(c.cohort) : std::nullopt);
        EXPECT_EQ(c.price(c.index), c.expected);
    }
}

TEST_F(QvGameGlobalsTest, EndRewardBands) {
    // The edges change sides along the way. Up to 70 a round number closes its band, so 10 gives 5
    // and 11 gives 10; later it opens the next one, so 89 gives 60 and 90 gives 70.
    const std::pair<int, int> cases[] = {{-1, 5},   {10, 5},   {11, 10},  {20, 10},  {30, 15},   {40, 20},
                                         {50, 30},  {60, 40},  {70, 50},  {71, 60},  {89, 60},   {90, 70},
                                         {109, 70}, {110, 80}, {130, 90}, {149, 90}, {150, 100}, {900, 100}};
    for (auto [index, reward] : cases)
        EXPECT_EQ(QvGameGlobals::GetNewBalancingEndReward(index), reward) << "index " << index;
}

// ContainsString looks for a part of the cohort's name, while CohortData compares the whole name.
TEST_F(QvGameGlobalsTest, CohortQueries) {
    CohortData counter188{"Counter188"};
    // Without a cohort even the empty text is not contained, although a plain string search would
    // find it anywhere.
    SetCohort(std::nullopt);
    for (const char* text : {"", "Counter", "MysteryBox"})
        EXPECT_FALSE(QvCohorts::ContainsString(text)) << text;
    EXPECT_FALSE(counter188.IsCurrentCohort());
    SetCohort("Counter188");
    EXPECT_TRUE(QvCohorts::ContainsString("Counter"));
    EXPECT_TRUE(QvCohorts::ContainsString("188"));
    EXPECT_FALSE(QvCohorts::ContainsString("187"));
    EXPECT_TRUE(counter188.IsCurrentCohort());
    EXPECT_FALSE(QvCohorts::IsCounter187());

    EXPECT_TRUE(QvCohorts::SurvivalAvailable()); // the record's default
    player_test::FakeHost host;
    host.survivalEnabled = false;
    // The installed host is a local of this test, so it has to be removed again before the test
    // ends, or a dangling pointer would stay behind.
    QvPlayerDataHost::Install(&host);
    EXPECT_FALSE(QvCohorts::SurvivalAvailable());
    QvPlayerDataHost::Install(nullptr);
}

TEST(ProgressionDataTest, Formulas) {
    // The value is the base times the factor to the power of the level: 10 * 1.5 * 1.5 = 22.5 at
    // level 2. Fractional levels work as well, so half a level uses the square root.
    IncrementalProgressionData curve{10, 1.5f};
    EXPECT_FLOAT_EQ(curve.GetValue(0), 10);
    EXPECT_FLOAT_EQ(curve.GetValue(2), 22.5f);
    EXPECT_FLOAT_EQ(curve.GetValue(0.5f), 10 * std::sqrt(1.5f));

    DifficultyProgressionData difficulty;
    difficulty.DifficultyMultipliers = {1, 2, 3};
    // Levels wrap around the list. With three entries, level 10 lands on index 1, and -1 counts
    // back from the end to the last entry, where a plain remainder in C++ would give a negative
    // index.
    const std::pair<int, float> levels[] = {{0, 1}, {2, 3}, {3, 1}, {10, 2}, {-1, 3}};
    for (auto [level, multiplier] : levels)
        EXPECT_FLOAT_EQ(difficulty.GetDifficultyMultiplier(level), multiplier) << "level " << level;
    // This test has no fixture, so it captures the log itself, and does so before the call that
    // reports the error.
    testing_support::LogCapture logs;
    // An empty list cannot be wrapped, as that would divide by zero, so the neutral multiplier 1
    // is returned along with the error.
    EXPECT_FLOAT_EQ(DifficultyProgressionData{}.GetDifficultyMultiplier(4), 1);
    EXPECT_TRUE(logs.Contains("DifficultyProgressionData has no multipliers", Level::Error));

    UpgradeProgressionData step{12.5f};
    EXPECT_EQ(step.GetCost(0), 0);
    // 3 * 12.5 is 37.5, and the cost is cut to a whole number rather than rounded up.
    EXPECT_EQ(step.GetCost(3), 37);

    LevelEndMultipliers multipliers;
    EXPECT_EQ(multipliers.OriginalGameRewardMultipliers, (std::vector<float>{2, 3, 5, 3, 2}));
    EXPECT_EQ(multipliers.RewardMultipliers, (std::vector<float>{2, 3, 5, 3, 2}));
}

// Loads the real content files, so changing their values can fail this test even when no code has
// changed.
TEST_F(QvGameGlobalsTest, ShippedProgressionAssetsLoad) {
    RegisterShellPlayerTypes(platform::resources::ComponentRegistry::Instance());
    auto& resources = Engine().Service<platform::resources::Resources>();
    const auto* stats = resources.Load<CharacterStatData>("Progression/CharacterStatData");
    ASSERT_NE(stats, nullptr);
    // The curves meet the tuning's end points: attack 1 -> 12.5 and health 0.4 -> 5 over 60 levels.
    EXPECT_FLOAT_EQ(stats->AttackPower.GetValue(0), QvGameGlobals::minAttack);
    // The top end is compared with a tolerance, because any rounding in the stored curve has grown
    // over 60 levels by then.
    EXPECT_NEAR(stats->AttackPower.GetValue(60), QvGameGlobals::maxAttack, 0.2f);
    EXPECT_NEAR(stats->Health.GetValue(60), QvGameGlobals::maxHealth, 0.1f);
    EXPECT_GT(stats->RaidAttackPower.GetValue(10), stats->RaidAttackPower.GetValue(0));

    const auto* difficulty =
        resources.Load<DifficultyProgressionData>("Progression/DifficultyProgressionData");
    ASSERT_NE(difficulty, nullptr);
    EXPECT_FALSE(difficulty->DifficultyMultipliers.empty());
    for (const char* path : {"Progression/UpgradeProgression", "Progression/UpgradeProgressionSurvival"}) {
        const auto* step = resources.Load<UpgradeProgressionData>(path);
        ASSERT_NE(step, nullptr) << path;
        EXPECT_GT(step->GetCost(1), 0) << path;
    }
    const auto* multipliers = resources.Load<LevelEndMultipliers>("Progression/LevelEndMultipliers");
    ASSERT_NE(multipliers, nullptr);
    EXPECT_EQ(multipliers->OriginalGameRewardMultipliers, (std::vector<float>{2, 3, 5, 3, 2}));
    std::vector<std::string> names;
    for (const CohortData* c : resources.Assets().LoadAll<CohortData>("Progression/Cohorts"))
        names.push_back(c->CohortName);
    // The order is part of the check, and so is the full set: a new cohort file has to be added to
    // this list at its place in the order.
    EXPECT_EQ(names, (std::vector<std::string>{"Counter187", "Counter188", "Counter189", "Counter191",
                                               "MysteryBox", "ThirdIncremental"}));
    // Covers all the loads above, so an asset that loads but logs an error still fails the test.
    EXPECT_EQ(logs.Count(Level::Error), 0);
}

TEST_F(QvGameGlobalsTest, BadProgressionAssetsAreRefusedByName) {
    RegisterShellPlayerTypes(platform::resources::ComponentRegistry::Instance());
    testing_support::TempDir root;
    std::filesystem::create_directories(root.Path() / "data");
    struct Case {
        const char* file;
        const char* json;
        const char* error;
    };
    // Each row pairs one broken file with a piece of the message it must cause. The log has to
    // name both the file and the reason.
    const Case cases[] = {
        {"NoMultipliers", R"({"type": "DifficultyProgressionData", "DifficultyMultipliers": []})",
         "needs at least one multiplier"},
        {"NegativeStep", R"({"type": "UpgradeProgressionData", "CostIncrement": -2})", "not negative"},
        {"WrongField", R"({"type": "CharacterStatData", "Health": {"base": 1}})", "base"},
        {"EmptyWheel", R"({"type": "LevelEndMultipliers", "RewardMultipliers": []})",
         "needs at least one multiplier"},
        {"NamelessCohort", R"({"type": "CohortData"})", "a cohort needs a name"},
    };
    auto& resources = Engine().Service<platform::resources::Resources>();
    resources.SetContentRoot(root.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(root.Path() / "data" / (std::string(c.file) + ".json")) << c.json;
        // Without this, a message from an earlier row could satisfy the checks, as two rows expect
        // the same text.
        logs.Clear();
        EXPECT_FALSE(resources.Assets().LoadAny(c.file));
        EXPECT_TRUE(logs.Contains(c.file, Level::Error));
        EXPECT_TRUE(logs.Contains(c.error, Level::Error));
    }
    // Takes the service off the temporary directory before that directory goes out of scope.
    resources.SetContentRoot({});
}
