// The run's rules without a scene: which boosts the bag holds at a survival level and run state,
// draws of two kinds that never hang, the caps of every kind, the shield charges and times, the
// gems amounts and the revive countdown's figures.
#include "original/survival/SurvivalRun.h"
#include "original/survival/SurvivalGameOverScreen.h"

#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"
#include "tests/support/Headless.h"

#include <map>
#include <set>
#include <vector>

using namespace Original;
using T = SurvivalBoostType;

namespace {

// Army, knight, power, shield and revive amounts live in the run, while attack, defense and the
// survival level are static player data. A test that changes the static ones would leak into the
// next without the reset in TearDown.
class SurvivalRunTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        run.Start();
        // Written after Start, so the level is 1 whatever Start leaves behind.
        QvPlayerData::set_survivalLevel(1);
    }
    void TearDown() override {
        QvPlayerData::set_attackSurvival(0);
        QvPlayerData::set_defenseSurvival(0);
        QvPlayerData::set_survivalLevel(0);
        HeadlessTest::TearDown();
    }
    // How many entries of each kind the bag holds.
    std::map<T, int> Kinds(std::optional<T> skip = std::nullopt) const {
        // A kind the bag lacks gets no entry at all, not a zero, so contains can test for absence
        // and comparing whole maps also catches a kind that should not be there.
        std::map<T, int> kinds;
        for (const SurvivalBoost& b : run.Bag(tune, skip))
            ++kinds[b.type];
        return kinds;
    }

    SurvivalRun run;
    // Left at its defaults; the counts expected in these tests hold for those values.
    SurvivalManagerRemote tune;
};

TEST_F(SurvivalRunTest, TheBagOpensKindByKindAsTheSurvivalLevelRises) {
    struct Case {
        int level;
        std::map<T, int> kinds;
    };
    // The bag grows from 16 entries at level 1 to 19, 29, 30 and 37. At level 5 attack and defense
    // rise from 3 to 5 each because two +3 entries join the three +1 entries.
    const std::vector<Case> cases{
        {1, {{T::attack, 3}, {T::defense, 3}, {T::gems, 10}}},
        {3, {{T::attack, 3}, {T::defense, 3}, {T::gems, 10}, {T::revive, 3}}},
        {5, {{T::attack, 5}, {T::defense, 5}, {T::gems, 10}, {T::revive, 3}, {T::army, 3}, {T::shield, 3}}},
        {7,
         {{T::attack, 5},
          {T::defense, 5},
          {T::gems, 10},
          {T::revive, 3},
          {T::army, 3},
          {T::shield, 3},
          {T::knight, 1}}},
        {10,
         {{T::attack, 5},
          {T::defense, 5},
          {T::gems, 10},
          {T::revive, 3},
          {T::army, 3},
          {T::shield, 3},
          {T::knight, 1},
          {T::power, 7}}},
    };
    for (const Case& c : cases) {
        QvPlayerData::set_survivalLevel(c.level);
        EXPECT_EQ(Kinds(), c.kinds) << "survival level " << c.level;
    }
    // The +3 variants are the index-2 entries, and the gems weigh 4, 3, 2, 1.
    QvPlayerData::set_survivalLevel(5);
    // Keyed by kind and index together, because Kinds adds up the variants of a kind and would
    // hide how they are weighted.
    std::map<std::pair<T, int>, int> variants;
    for (const SurvivalBoost& b : run.Bag(tune))
        ++variants[{b.type, b.index}];
    EXPECT_EQ(variants[std::pair(T::attack, 2)], 2);
    EXPECT_EQ(variants[std::pair(T::defense, 2)], 2);
    EXPECT_EQ((std::vector<int>{variants[std::pair(T::gems, 1)], variants[std::pair(T::gems, 2)],
                                variants[std::pair(T::gems, 3)], variants[std::pair(T::gems, 4)]}),
              (std::vector<int>{4, 3, 2, 1}));
}

TEST_F(SurvivalRunTest, ReachedLimitsAndASpentReviveLeaveTheBag) {
    // Past level 10, where the last kind opens, so a kind missing below is missing because of the
    // run's state and not its level.
    QvPlayerData::set_survivalLevel(12);
    run.armyLevel = run.armyLimit;
    run.knightLevel = run.knightLimit;
    run.reviveUsed = true;
    run.shieldLevel = run.shieldLimit;
    run.power = Powers::PowerType::fire;
    auto kinds = Kinds();
    EXPECT_FALSE(kinds.contains(T::army));
    EXPECT_FALSE(kinds.contains(T::knight));
    EXPECT_FALSE(kinds.contains(T::revive));
    EXPECT_FALSE(kinds.contains(T::shield));
    // Without a power the bag holds 7 power entries; with fire held a single one is left, and the
    // loop below checks that it is fire.
    EXPECT_EQ(kinds[T::power], 1) << "only the power held can grow";
    for (const SurvivalBoost& b : run.Bag(tune)) {
        if (b.type == T::power) {
            EXPECT_EQ(b.index, static_cast<int>(Powers::PowerType::fire));
        }
    }

    // Attack near its cap loses the +3 first, then the +1.
    QvPlayerData::set_attackSurvival(run.attackLimit - 2);
    // Two below the cap a +1 still fits but a +3 would overshoot, so the two +3 entries go and 3
    // of the 5 remain. At the cap the +1 entries go as well.
    EXPECT_EQ(Kinds()[T::attack], 3);
    QvPlayerData::set_attackSurvival(run.attackLimit);
    EXPECT_FALSE(Kinds().contains(T::attack));
}

TEST_F(SurvivalRunTest, TwoDrawsAreOfTwoKindsAndGemsAloneStillAnswer) {
    QvPlayerData::set_survivalLevel(8);
    // Draws are random, so one pair proves little; 200 rounds make a repeated kind very likely to
    // show.
    for (int i = 0; i < 200; ++i) {
        const SurvivalBoost first = run.Draw(tune);
        // The kind drawn first is passed as the one to skip, which is how a pair of different
        // kinds comes about.
        const SurvivalBoost second = run.Draw(tune, first.type);
        ASSERT_NE(first.type, second.type) << "draw " << i;
    }
    // Attack and defense at their caps on level 1: gems alone are left. Skipping gems used to
    // draw again for ever; it now answers gems once more.
    QvPlayerData::set_survivalLevel(1);
    QvPlayerData::set_attackSurvival(run.attackLimit);
    QvPlayerData::set_defenseSurvival(run.defenseLimit);
    EXPECT_EQ(Kinds(), (std::map<T, int>{{T::gems, 10}}));
    EXPECT_EQ(run.Draw(tune).type, T::gems);
    // The skip is a wish rather than a promise: with nothing else in the bag the skipped kind
    // comes back, so a caller cannot count on two different kinds here.
    EXPECT_EQ(run.Draw(tune, T::gems).type, T::gems);
}

TEST_F(SurvivalRunTest, EveryKindStopsAtItsCap) {
    struct Case {
        SurvivalBoost boost;
        int before;
        int after;
    };
    // Puts the starting amount where each kind keeps it: player data for attack and defense, the
    // run for the others. Gems have no amount to set.
    auto set = [this](T type, int value) {
        switch (type) {
        case T::attack:
            QvPlayerData::set_attackSurvival(value);
            break;
        case T::defense:
            QvPlayerData::set_defenseSurvival(value);
            break;
        case T::army:
            run.armyLevel = value;
            break;
        case T::knight:
            run.knightLevel = value;
            break;
        case T::power:
            run.powerLevel = value;
            break;
        case T::revive:
            run.reviveLevel = value;
            break;
        case T::shield:
            run.shieldLevel = value;
            break;
        case T::gems:
            break;
        }
    };
    // The constructor takes just kind and index, so the step is filled in by hand here; on the
    // screen GetBoostData supplies it.
    auto boost = [](T type, int index, int step) {
        SurvivalBoost b(type, index);
        b.step = step;
        return b;
    };
    // Below a cap the step is added, as in army 19 + 1 = 20 and shield 9 + 1 = 10; at a cap the
    // amount stays, as in knight 3 and revive 10. Power carries a step of 0 and still rises by
    // one, from 4 to 5.
    const std::vector<Case> cases{
        {boost(T::attack, 2, 3), 57, QvGameGlobals::upgradeMaxAttack},
        {boost(T::defense, 2, 3), 59, QvGameGlobals::upgradeMaxDefense},
        {boost(T::army, 1, 1), 19, 20},
        {boost(T::army, 1, 1), 20, 20},
        {boost(T::knight, 1, 1), 3, 3},
        {boost(T::power, 3, 0), 10, 10},
        {boost(T::power, 3, 0), 4, 5},
        {boost(T::revive, 1, 1), 10, 10},
        {boost(T::shield, 1, 1), 9, 10},
        {boost(T::shield, 1, 1), 10, 10},
    };
    for (const Case& c : cases) {
        set(c.boost.type, c.before);
        // Apply returns the new amount, and Amount must then read the same figure back from where
        // it is stored.
        EXPECT_EQ(run.Apply(c.boost), c.after) << ToString(c.boost.type) << " from " << c.before;
        EXPECT_EQ(run.Amount(c.boost.type), c.after);
    }
    // The index of a power boost names the power, and 3 is fire.
    EXPECT_EQ(run.power, Powers::PowerType::fire) << "a power boost sets the run's power";
}

TEST_F(SurvivalRunTest, ShieldChargesTimesAndGemsAmounts) {
    struct Charges {
        int level, limit, enemies, charges;
    };
    // The rows fit half the enemies, scaled by level over limit and rounded up: 7 * 10/10 / 2 =
    // 3.5 gives 4, and 8 * 5/10 / 2 gives 2. A single level still earns one charge against one
    // enemy, and level 0 earns none.
    for (const Charges& c :
         std::vector<Charges>{{10, 10, 7, 4}, {1, 10, 1, 1}, {0, 10, 40, 0}, {5, 10, 8, 2}})
        EXPECT_EQ(SurvivalRun::ShieldCharges(c.level, c.limit, c.enemies), c.charges)
            << c.level << "/" << c.limit << " against " << c.enemies;
    // The time runs evenly from 1 s at level 1 to 2.5 s at level 10 and is held there. Level 5 is
    // four of the nine steps: 1 + 1.5 * 4 / 9, about 1.67 s.
    EXPECT_FLOAT_EQ(SurvivalRun::ShieldSeconds(1), 1);
    EXPECT_NEAR(SurvivalRun::ShieldSeconds(5), 1 + 1.5f * 4 / 9, 1e-5);
    EXPECT_FLOAT_EQ(SurvivalRun::ShieldSeconds(10), 2.5f);
    EXPECT_FLOAT_EQ(SurvivalRun::ShieldSeconds(25), 2.5f);
    // On survival level 3 each index adds 30 gems, from 110 for index 1 to 200 for index 4.
    EXPECT_EQ((std::vector<int>{SurvivalRun::GemsStep(3, 1), SurvivalRun::GemsStep(3, 2),
                                SurvivalRun::GemsStep(3, 3), SurvivalRun::GemsStep(3, 4)}),
              (std::vector<int>{110, 140, 170, 200}));
}

// The figure is 5 minus the rounded value of 5 * progress, with halves going to the even number.
// So 0.1 gives 0.5, rounded to 0, and shows 5; 0.3 gives 1.5, rounded to 2, and shows 3; 0.7 gives
// 3.5, rounded to 4, and shows 1.
TEST_F(SurvivalRunTest, TheReviveCountdownRoundsHalvesToEven) {
    struct Case {
        float progress;
        int figure;
    };
    // 5 for the first half second, then a figure a second, 0 for the last half second; at 0.5
    // (2.5 rounds to 2) the label reads 3.
    for (const Case& c : std::vector<Case>{
             {0, 5}, {0.099f, 5}, {0.1f, 5}, {0.11f, 4}, {0.3f, 3}, {0.5f, 3}, {0.7f, 1}, {0.95f, 0}, {1, 0}})
        EXPECT_EQ(SurvivalGameOverScreen::CountdownFigure(c.progress), c.figure) << c.progress;
}

} // namespace
