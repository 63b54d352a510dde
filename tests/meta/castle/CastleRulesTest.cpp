// The castle's numbers: which look a level shows, where each curve is read, the unit room, the
// not-enough popup's currency word and the villagers' steps.
#include "meta/castle/CastleRules.h"
#include "meta/castle/CastlePopups.h"
#include "meta/castle/CastleScreens.h"
#include "meta/castle/CastleVillager.h"
#include "shell/boot/CastleRaidData.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace Castle;

// Pins the castle's rules as plain calculations, without an engine, a scene or a clock. Each test
// builds its own data on the stack, so the tests share nothing and may run in any order. Several
// walk a local table of cases and print the inputs when one fails, so a new boundary is added as
// one more row. The rules covered run from picking a look and reading the growth curves to gating
// a building and moving a villager.
TEST(CastleRulesTest, TheLookOfALevelFollowsTheTierInterval) {
    BuildingData b;
    b.tiers = {"t0", "t1", "t2"};
    struct Case {
        int interval, level;
        const char* tier;
    };
    for (const Case& c : {Case{3, 1, "t0"}, Case{3, 3, "t0"}, Case{3, 4, "t1"}, Case{3, 6, "t1"},
                          Case{3, 7, "t2"}, Case{3, 40, "t2"}, Case{0, 1, "t0"}, Case{0, 9, "t0"}}) {
        // The expected looks fit an index of (level - 1) / interval, held to the last entry. With
        // interval 3, level 3 gives 0 and level 4 gives 1, while level 40 would give 13 and stays
        // at 2. An interval of 0 cannot be divided by and must give the first look.
        b.TierInterval = c.interval;
        EXPECT_EQ(b.GetBuildingTierAtLevel(c.level), c.tier)
            << "interval " << c.interval << " level " << c.level;
    }
    b.tiers.clear();
    EXPECT_EQ(b.GetBuildingTierAtLevel(1), "") << "no look rather than an index before the list";
}

TEST(CastleRulesTest, EachCurveIsReadAtItsOwnOffset) {
    const IncrementalProgressionData curve{10, 2}; // 10, 20, 40, 80 at x = 0..3; 5 at x = -1
    BuildingData b;
    // All fields below share one curve, so a result tells which x was read: 5, 10 and 20 mean x =
    // -1, 0 and 1. Changing an offset by one doubles or halves the number.
    b.maxHp = curve;
    b.Costs = curve;
    SingleValueModifierData single;
    single.progression = curve;
    CurrencyGenModifierData gen;
    gen.value = gen.capacity = gen.maxCurrency = gen.minCurrency = gen.minShowCurrency = curve;
    gen.productionRatePerHour = curve;
    CurrencyConverterModifierData conv;
    conv.originValue = conv.destinationValue = curve;

    EXPECT_FLOAT_EQ(b.GetMaxHp(1), 10);                     // x = L - 1
    EXPECT_EQ(b.GetUpgradeCost(2), 20);                     // the step 2 -> 3 at x = 1
    EXPECT_FLOAT_EQ(single.GetValue(0), 5);                 // a town hall at level 0 reads x = -1
    const CurrencyGenInfo info = gen.GetCurrencyGenInfo(1); // x = level
    EXPECT_EQ(info.Value, 20);
    EXPECT_EQ(info.Capacity, 20);
    EXPECT_FLOAT_EQ(info.ProductionRatePerHour, 20);
    const CurrencyConverterInfo price = conv.GetCurrencyInfo(1);
    EXPECT_EQ(price.Origin, 20) << "the price at x = level";
    EXPECT_EQ(price.Destination, 10) << "the units at x = level - 1";
}

TEST(CastleRulesTest, CurveValuesBeyondIntSaturateInsteadOfOverflowing) {
    // Truncation goes towards zero, so -2.9 becomes -2, where rounding down would give -3.
    EXPECT_EQ(TruncToInt(2.9f), 2);
    EXPECT_EQ(TruncToInt(-2.9f), -2);
    // NaN compares false with every bound, so a plain range check lets it through. It needs its
    // own answer, here 0.
    EXPECT_EQ(TruncToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(TruncToInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int>::max());
    // Converting a float outside int's range is undefined behaviour in C++, so the value must be
    // limited before the cast.
    EXPECT_EQ(TruncToInt(1e30f), std::numeric_limits<int>::max());
    // 100 * 10^60 is 1e62, beyond the largest float (about 3.4e38) as well as beyond int, and
    // still has to come out as the largest int.
    const IncrementalProgressionData steep{100, 10};
    EXPECT_EQ(TruncToInt(steep.GetValue(60)), std::numeric_limits<int>::max());
}

TEST(CastleRulesTest, ArrivingUnitsFillOnlyTheRoomLeft) {
    struct Case {
        int units, held, capacity, credited;
    };
    // The credit is the smaller of the arriving units and capacity - held, with negative room
    // counted as 0. 25 units on 40 of 50 credit 10; with 60 already held the room is -10, and the
    // credit is 0 rather than a loss.
    for (const Case& c : {Case{25, 40, 50, 10}, Case{25, 60, 50, 0}, Case{10, 95, 100, 5},
                          Case{5, 10, 100, 5}, Case{100, 40, 100, 60}, Case{100, 120, 100, 0}})
        EXPECT_EQ(UnitsThatFit(c.units, c.held, c.capacity), c.credited)
            << c.units << " units, " << c.held << " held, capacity " << c.capacity;
}

TEST(CastleRulesTest, TheMissingCurrencyIsNamedByItsUid) {
    // Two uids may share a word, as coin and hoplit do, so the word cannot be turned back into a
    // uid.
    EXPECT_EQ(NotEnoughCurrencyScreen::CurrencyWord("coin"), "金币");
    EXPECT_EQ(NotEnoughCurrencyScreen::CurrencyWord("hoplit"), "金币");
    EXPECT_EQ(NotEnoughCurrencyScreen::CurrencyWord("gem"), "钻石");
    EXPECT_EQ(NotEnoughCurrencyScreen::CurrencyWord("star"), "星星");
    EXPECT_EQ(NotEnoughCurrencyScreen::CurrencyWord("unit"), "单位");
    EXPECT_EQ(NotEnoughCurrencyScreen::CurrencyWord("ticket"), "");
}

TEST(CastleRulesTest, ABuildingOtherThanTheTownHallWaitsForIt) {
    PlayerModel model;
    BuildingData hall, mine;
    Qor::Toolbox::UniqueDataAsset::UidField(hall) = "hall";
    Qor::Toolbox::UniqueDataAsset::UidField(mine) = "mine";
    hall.Type = BuildingType::Townhall;
    mine.Type = BuildingType::CoinMine;
    BuildingConfigData config;
    config.buildings = {&hall, &mine};
    // The model has no building yet. The town hall has to be allowed from this state, or no castle
    // could ever be started.
    EXPECT_TRUE(CanBuild(hall, config, model));
    EXPECT_FALSE(CanBuild(mine, config, model)) << "nothing before the town hall, free or not";
    // One upgrade from nothing counts as having built the hall, and that alone opens the mine.
    model.UpgradeBuilding(hall);
    EXPECT_TRUE(CanBuild(mine, config, model));
}

TEST(CastleRulesTest, TheRaidedPopupOffersRaidingBackOnlyWithUnitsEnoughForARaid) {
    using Offer = RaidedCastleScreen::Offer;
    struct Case {
        bool rv;
        int units;
        Offer offer;
    };
    // The video flag wins whatever the units are. Without it the threshold of 5 is inclusive: 4
    // units give Continue, 5 give RaidBack.
    for (const Case& c :
         {Case{true, 0, Offer::Video}, Case{true, 50, Offer::Video}, Case{false, 4, Offer::Continue},
          Case{false, 5, Offer::RaidBack}, Case{false, 50, Offer::RaidBack}})
        EXPECT_EQ(RaidedCastleScreen::OfferFor(c.rv, c.units, 5), c.offer)
            << "video " << c.rv << " units " << c.units;
}

TEST(CastleRulesTest, VillagersStepToANeighbourAndTakeTheSquaredDistance) {
    struct Case {
        int from, count;
        float unit;
        int to;
    };
    // The path does not wrap: waypoint 0 can only go to 1, and 3 of 4 only to 2. In between, the
    // unit value picks the side: 0.9 goes up, while 0.2 and exactly 0.5 go down. A single waypoint
    // leaves the villager where it is.
    for (const Case& c : {Case{0, 4, 0.9f, 1}, Case{0, 4, 0.1f, 1}, Case{3, 4, 0.9f, 2}, Case{1, 4, 0.9f, 2},
                          Case{1, 4, 0.2f, 0}, Case{2, 4, 0.5f, 1}, Case{0, 1, 0.9f, 0}})
        EXPECT_EQ(CastleVillager::NextWaypoint(c.from, c.count, c.unit), c.to)
            << "from " << c.from << " of " << c.count << " with " << c.unit;
    // The distance is 3 and its square 9, so 0.5 * 9 = 4.5; the plain distance would give 1.5. Two
    // equal points take no time.
    EXPECT_FLOAT_EQ(CastleVillager::StepDuration(0.5f, {0, 0, 0}, {3, 0, 0}), 4.5f);
    EXPECT_FLOAT_EQ(CastleVillager::StepDuration(0.5f, {1, 1, 0}, {1, 1, 0}), 0);
}

} // namespace
