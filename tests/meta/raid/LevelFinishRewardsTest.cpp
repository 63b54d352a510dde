// The level-finished screen's pay list: the set chosen by the level just played, the stolen
// currency first, the milestones earned by the destroyed buildings, one entry per currency.
#include "meta/raid/LevelFinishRewards.h"

#include "shell/player/CurrencyData.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Raid::LevelFinishRewards;

TEST(LevelFinishRewards, TheSetFollowsTheLevelAndANegativeIndexGivesTheFirst) {
    LevelFinishRewards table;
    table._rewardSets.resize(3);
    for (int i = 0; i < 3; ++i)
        table._rewardSets[static_cast<size_t>(i)].Rewards = {{nullptr, i + 1}};
    struct Case {
        int level, offset, set;
    };
    for (const Case& c :
         std::vector<Case>{{0, -1, 0}, {1, -1, 0}, {3, -1, 2}, {4, 0, 1}, {5, -1, 1}, {-5, 0, 0}}) {
        LevelFinishRewards::RewardSet got = table.GetCurrentRewards(c.level, c.offset);
        ASSERT_EQ(got.Rewards.size(), 1u);
        EXPECT_EQ(got.Rewards[0].Amount, c.set + 1) << c.level << " " << c.offset;
    }
    // A copy: changing it leaves the table alone.
    table.GetCurrentRewards(0, 0).Rewards[0].Amount = 99;
    EXPECT_EQ(table._rewardSets[0].Rewards[0].Amount, 1);
    EXPECT_TRUE(LevelFinishRewards{}.GetCurrentRewards(2, 0).Rewards.empty());
}

TEST(LevelFinishRewards, StolenFirstThenEarnedMilestonesMergedPerCurrency) {
    Data::CurrencyData coin, gem;
    const LevelFinishRewards::RewardSet set{{{&gem, 2}, {&coin, 5}, {&gem, 3}, {&coin, 7}}};
    struct Case {
        float stolen;
        int destroyed;
        std::vector<LevelFinishRewards::Reward> expected;
    };
    const std::vector<Case> cases = {
        {0, 0, {}},                           // nothing stolen, nothing down: no rows
        {0.6f, 0, {{&coin, 0}}},              // a row of 0 for a fraction stolen
        {10.9f, 2, {{&coin, 15}, {&gem, 2}}}, // the set's coin joins the stolen row
        {4, 3, {{&coin, 9}, {&gem, 5}}},      // three down: entry 3 is not earned
        {0, 9, {{&gem, 5}, {&coin, 12}}},     // more down than entries: all of them
    };
    for (const Case& c : cases) {
        auto got = Raid::FillRewards(set, c.stolen, &coin, c.destroyed);
        ASSERT_EQ(got.size(), c.expected.size()) << c.stolen << " " << c.destroyed;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].CurrencyData, c.expected[i].CurrencyData) << i;
            EXPECT_EQ(got[i].Amount, c.expected[i].Amount) << i;
        }
    }
}

} // namespace

namespace {

// A reward flies as at most n icons; the units are dealt out in turn.
TEST(LevelFinishRewards, AmountsAreDealtOutOverTheFlightsInTurn) {
    struct Case {
        int amount, parts;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {12, 5, {3, 3, 2, 2, 2}},
        {2, 5, {1, 1, 0, 0, 0}},
        {0, 3, {0, 0, 0}},
        {-4, 2, {0, 0}}, // a negative change flies nothing
        {7, 0, {7}},     // fewer than one flight allowed: one flight
        {9, -3, {9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raid::SplitIntoParts(c.amount, c.parts), c.expected) << c.amount << " over " << c.parts;
}

TEST(LevelFinishRewards, TheMultipliedAmountRoundsHalvesToEven) {
    struct Case {
        int amount;
        float multiplier;
        int expected;
    };
    const std::vector<Case> cases = {
        {5, 1.5f, 8},
        {3, 1.5f, 4},
        {7, 2, 14},
        {1, 2.5f, 2},
        {0, 3, 0},
        {10, 1.25f, 12},
        {std::numeric_limits<int>::max(), 2, std::numeric_limits<int>::max()}, // no overflow
        {6, std::numeric_limits<float>::quiet_NaN(), 6},                       // no multiplier: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raid::MultipliedAmount(c.amount, c.multiplier), c.expected)
            << c.amount << " x " << c.multiplier;
}

} // namespace
