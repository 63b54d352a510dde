// Generators fill their pending output over real time on a moved clock, in both modes.
#include "meta/castle/CurrencyGen.h"
#include "shell/config/DebugRemoteConfigSettings.h"
#include "shell/config/RemoteConfigManager.h"
#include "tests/platform/sdk/SdkTestSupport.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace Castle;
using namespace std::chrono_literals;

// Runs the generator manager over a single coin mine by moving an overridden clock and reading the
// pending amount back from the player model. A test sets the modifier's curves, then calls Start,
// which chooses the mode, builds the mine and hands the manager its parts. After that each Pass
// moves the clock and runs one update, however long the time is. The curves must be set before
// Start, because the mine and its first stamp are made there.
class CurrencyGenTest : public sdk_test::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        Qor::Toolbox::UniqueDataAsset::UidField(coin) = "coin";
        Qor::Toolbox::UniqueDataAsset::UidField(mine) = "coin_mine";
        mine.Type = BuildingType::CoinMine;
        modifier = std::make_shared<CurrencyGenModifierData>();
        modifier->CurrencyData = &coin;
        mine.BuildingModifier = modifier;
        config.buildings = {&mine};
        // Time starts at the fixed date in `now`, so the results do not depend on the machine's
        // clock.
        Qor::TimeUtils::SetNowOverride(&now);
    }
    void TearDown() override {
        // The manager holds the addresses of the model, the configuration and the remote manager,
        // so it is disposed while they still exist. The clock override points into the fixture as
        // well and is cleared next.
        manager.Dispose();
        Qor::TimeUtils::SetNowOverride(nullptr);
        SdkTest::TearDown();
    }
    // The mode, a built mine with `pending` stamped now, and the manager composed over them.
    void Start(bool original, int pending) {
        auto settings = std::make_shared<DebugRemoteConfigSettings>();
        // The mode reaches the manager as a remote configuration item, so it has to be loaded
        // before OnInjected runs.
        settings->Load(
            {{"Enabled", true},
             {"items", {{"QvGameManager.GameGlobalsRemote", {{"preserveOriginalGame", original}}}}}},
            "test");
        remote.Initialize(settings);
        // The newer mode's curve level runs one behind the number of upgrades, so it needs two
        // upgrades where the original mode needs one.
        model.UpgradeBuilding(mine);
        if (!original) model.UpgradeBuilding(mine); // curve level 1 in either mode
        model.ChangePendingCurrency(mine, coin, pending);
        manager.playerModel = &model;
        manager.buildingConfigData = &config;
        manager._remoteConfigManager = &remote;
        manager.OnInjected();
    }
    int Pending() { return model.GetPendingCurrency(mine, coin).Value(); }
    // Taking microseconds lets minutes, seconds and hours convert without loss, and a negative
    // span sets the clock back.
    void Pass(std::chrono::microseconds d) {
        now += d;
        Qor::TimeUtils::SetNowOverride(&now);
        manager.OnUpdate();
    }

    Qor::DateTime now = Qor::TimeUtils::GetDateFromFormattedTimestamp("06/01/2030 12:00:00");
    Data::CurrencyData coin;
    BuildingData mine;
    std::shared_ptr<CurrencyGenModifierData> modifier;
    BuildingConfigData config;
    PlayerModel model;
    Project::RemoteConfigManager remote;
    CurrencyGenManager manager;
};

TEST_F(CurrencyGenTest, TheNewerMetaProducesAtItsRateUpToTheCapacity) {
    // A growth factor of 1 keeps the curve flat, so the level does not matter: 36 an hour is one
    // unit every 100 seconds.
    modifier->productionRatePerHour = {36, 1};
    modifier->capacity = {10, 1};
    Start(false, 0);
    // 300 seconds make exactly 3 units, so no fraction is left over at this point.
    Pass(5min);
    EXPECT_EQ(Pending(), 3);
    Pass(1min); // 0.6 of a unit: nothing yet, and the part made so far is kept
    EXPECT_EQ(Pending(), 3);
    // 60 s + 40 s since the last add make one unit. Had the empty update a moment ago moved the
    // stamp, only 0.4 of a unit would be due.
    Pass(40s);
    EXPECT_EQ(Pending(), 4) << "the fraction carried over from the last add counts";
    // A week at 36 an hour would be 6048 units; the capacity of 10 cuts it.
    Pass(24h * 7);
    EXPECT_EQ(Pending(), 10) << "a week away fills the capacity in one step";
    const std::string stamp = model.GetPendingCurrency(mine, coin).LastRefillTimestamp();
    Pass(1h);
    EXPECT_EQ(Pending(), 10);
    EXPECT_EQ(model.GetPendingCurrency(mine, coin).LastRefillTimestamp(), stamp)
        << "a full mine keeps its stamp";
}

TEST_F(CurrencyGenTest, AFastGeneratorMakesNoMoreThanItsRateAcrossWholeSecondStamps) {
    modifier->productionRatePerHour = {36000, 1}; // ten a second
    modifier->capacity = {100000, 1};
    Start(false, 0);
    // 120 frames of 16,667 microseconds are just over 2 seconds, or 20 units. A frame makes only
    // about a sixth of a unit, so an error in carrying the part of a second between adds would
    // build up over the frames.
    for (int frame = 0; frame < 120; ++frame)
        Pass(std::chrono::microseconds(16667));
    EXPECT_NEAR(Pending(), 20, 1) << "two seconds of frames";
}

TEST_F(CurrencyGenTest, TheOriginalGameAddsAFixedAmountPerIntervalUpToTheMaximum) {
    modifier->Interval = 60;
    modifier->value = {5, 1};
    modifier->maxCurrency = {20, 1};
    Start(true, 0);
    Pass(59s);
    EXPECT_EQ(Pending(), 0);
    Pass(1s);
    EXPECT_EQ(Pending(), 5);
    Pass(60s);
    EXPECT_EQ(Pending(), 10);
    // 18 leaves room for 2, so the next interval's 5 is cut to 2 rather than skipped.
    model.ChangePendingCurrency(mine, coin, 8); // 18
    Pass(60s);
    EXPECT_EQ(Pending(), 20) << "only the room left";
    Pass(600s);
    EXPECT_EQ(Pending(), 20);
}

TEST_F(CurrencyGenTest, TimeAwayInTheOriginalGameCountsEveryInterval) {
    modifier->Interval = 60;
    modifier->value = {5, 1};
    modifier->maxCurrency = {100, 1};
    Start(true, 0);
    // 210 seconds hold three whole intervals of 60, worth 15, with 30 seconds over. The next 30
    // seconds complete the fourth.
    Pass(3min + 30s);
    EXPECT_EQ(Pending(), 15);
    Pass(30s);
    EXPECT_EQ(Pending(), 20) << "the half interval left over counts towards the next";
}

TEST_F(CurrencyGenTest, AClockSetBackAddsNothingAndTakesNothing) {
    modifier->productionRatePerHour = {3600, 1};
    modifier->capacity = {1000, 1};
    Start(false, 7);
    // At one unit a second the elapsed time is now -7200 seconds, which must not be taken off the
    // 7 pending.
    Pass(-2h);
    EXPECT_EQ(Pending(), 7);
    // The clock stands 10 seconds past the first stamp, so 7 + 10 = 17. Had the stamp followed the
    // clock back, 7210 units would be due and the amount would hit the capacity.
    Pass(2h + 10s);
    EXPECT_EQ(Pending(), 17) << "production resumes once the clock passes the stamp again";
}

TEST_F(CurrencyGenTest, AnUpgradePaysTheNewLevelsValueAfterCuttingToTheCapacity) {
    // With a rate of 0 only the upgrade can change the amount.
    modifier->productionRatePerHour = {0, 1};
    modifier->capacity = {10, 2}; // 20 at curve level 1, 40 at 2
    modifier->value = {3, 2};     // 12 at curve level 2
    Start(false, 0);
    model.ChangePendingCurrency(mine, coin, 50);
    // The order shows in the result: cutting 50 to 40 and then adding 12 gives 52, while adding
    // first gives 62 and a cut to 40.
    model.UpgradeBuilding(mine); // curve level 2
    EXPECT_EQ(Pending(), 40 + 12) << "cut to the new capacity, then the bonus on top";
}

} // namespace
