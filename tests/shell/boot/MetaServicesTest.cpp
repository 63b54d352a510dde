// The castle and raid records the boot binds, the raid building manager's maker, and the fakes
// other tests stand in with.
#include "shell/boot/MetaServices.h"
#include "framework/di/DiContainer.h"
#include "tests/shell/support/MetaFakes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using Castle::BuildingType;

namespace {

// Builds a record in memory, without an asset file. The uid is set through the base class's
// UidField accessor, the other two members directly.
Castle::BuildingData Building(std::string uid, BuildingType type, std::string title) {
    Castle::BuildingData data;
    Qor::Toolbox::UniqueDataAsset::UidField(data) = std::move(uid);
    data.Type = type;
    data.Title = std::move(title);
    return data;
}

} // namespace

TEST(BuildingConfigData, LookupsAnswerTheFirstMatchOrNone) {
    Castle::BuildingData hall = Building("townhall", BuildingType::Townhall, "building-townhall");
    Castle::BuildingData mine = Building("gem-mine", BuildingType::GemMine, "building-gem-mine");
    Castle::BuildingData coins = Building("coin-mine", BuildingType::CoinMine, "building-coin-mine");
    Castle::BuildingConfigData config;
    // The list holds pointers to the locals above, so they must outlive the config's use. The null
    // entry checks that lookups step over a gap, and the gem mine stands before the coin mine
    // because both titles contain "mine".
    config.buildings = {&hall, nullptr, &mine, &coins};
    testing_support::LogCapture logs;

    EXPECT_EQ(config.GetBuildingByType(BuildingType::Townhall), &hall);
    EXPECT_EQ(config.GetBuildingByType(BuildingType::CoinMine), &coins);
    EXPECT_EQ(config.GetBuildingByType(BuildingType::UnitBarrack), nullptr);
    // No building in the list has this type, so it finds nothing; it is not answered with an
    // arbitrary building.
    EXPECT_EQ(config.GetBuildingByType(BuildingType::Random), nullptr);
    // The count in the log is the length of the list, null entry included.
    EXPECT_TRUE(logs.Contains("Castle.BuildingConfigData: 4 buildings", platform::log::Level::Info));

    EXPECT_EQ(config.GetBuildingWithTitleContains("mine"), &mine); // the first in list order
    EXPECT_EQ(config.GetBuildingWithTitleContains("coin-mine"), &coins);
    EXPECT_EQ(config.GetBuildingWithTitleContains("Townhall"), nullptr); // case-sensitive
}

// The two resets divide the record between them: one clears the raid's counters, the other the
// opponent. Each field starts with a value other than zero, so that clearing it can be seen.
TEST(RaidInfo, ResetKeepsTheOpponentAndResetOpponentDataKeepsTheCounters) {
    Raid::RaidInfo info;
    info.OpponentLevel = 4;
    info.TotalBuildings = 5;
    info.TotalBuildingsDestroyed = 3;
    info.SpentUnit = 20;
    info.AdditionalUnits = 6;
    info.StolenCurrency = 12.5f;
    info.RewardedStolenCurrency = 2;
    info.RaidProgress = 0.6f;
    info.SetOpponentProfile({"a1", "Bo", 1});

    info.Reset();
    EXPECT_EQ(info.TotalBuildings + info.TotalBuildingsDestroyed + info.SpentUnit + info.AdditionalUnits, 0);
    EXPECT_EQ(info.StolenCurrency, 0);
    EXPECT_EQ(info.RewardedStolenCurrency, 0);
    EXPECT_EQ(info.RaidProgress, 0);
    EXPECT_EQ(info.OpponentLevel, 4);
    ASSERT_TRUE(info.OpponentProfile);
    EXPECT_EQ(info.OpponentProfile->Nickname, "Bo");

    // The first reset left this at 0; it needs a new value to show that the second reset leaves
    // counters alone.
    info.SpentUnit = 3;
    info.ResetOpponentData();
    EXPECT_FALSE(info.OpponentProfile);
    EXPECT_EQ(info.OpponentLevel, 0);
    EXPECT_EQ(info.SpentUnit, 3);
}

// The container outlives each block's manager, so every block takes its manager out again before
// the pointer is destroyed.
TEST(MetaServices, RaidBuildingManagerIsTheStandInUntilAMakerIsGivenAndIsFoundByItsInterface) {
    Corvane::InjectionFramework::DiContainer container;
    {
        auto standIn = MetaServices::CreateRaidBuildingManager();
        ASSERT_NE(standIn, nullptr);
        standIn->ClearBuildings(); // nothing to clear
        container.RegisterInstance(*standIn);
        // Registered as the object itself but asked for by its interface, and the address must be
        // the same.
        EXPECT_EQ(&container.Get<Raid::IRaidBuildingManager>(), standIn.get());
        container.UnregisterInstance(*standIn);
    }
    {
        // Has to exist before the manager is created, because the scope supplies the maker and
        // records what it makes.
        meta_fakes::FakeMetaServicesScope fakes;
        auto made = MetaServices::CreateRaidBuildingManager();
        ASSERT_EQ(fakes.raidBuildingManagers.size(), 1u);
        container.RegisterInstance(*made);
        container.Get<Raid::IRaidBuildingManager>().ClearBuildings();
        container.Get<Raid::IRaidBuildingManager>().ClearBuildings();
        // Both calls went through the interface, so a count of 2 shows that each lookup reached
        // the one recorded fake.
        EXPECT_EQ(fakes.raidBuildingManagers[0]->clearCount, 2);
        container.UnregisterInstance(*made);
    }
    // The scope's end forgets its maker.
    auto again = MetaServices::CreateRaidBuildingManager();
    // The cast gives null for any object that is not the fake, which shows that the scope's maker
    // is no longer used.
    EXPECT_EQ(dynamic_cast<meta_fakes::FakeRaidBuildingManager*>(again.get()), nullptr);
}

TEST(MetaFakes, RecordWhatTheyAreAskedAndAreFiledUnderTheirInterfaces) {
    meta_fakes::FakeLeagueManager league;
    meta_fakes::FakeCastleManager castle;
    Corvane::InjectionFramework::DiContainer container;
    container.RegisterInstance(league);
    container.RegisterInstance(castle);

    auto& leagueService = container.Get<League::ILeagueManager>();
    leagueService.EnterLeague();
    leagueService.ClimbLeague(48, 12);
    leagueService.ClimbLeague(45, 15);
    // Set on the fake after its registration; the service still returns these rows, because the
    // container refers to this object and not to a copy.
    league.entries = {{45, "You", "a0", 15, true}};
    EXPECT_EQ(leagueService.GetLeaderboardEntries(), league.entries);
    EXPECT_EQ(league.enterCount, 1);
    EXPECT_EQ(league.climbs, (std::vector<std::pair<int, int>>{{48, 12}, {45, 15}}));
    // Only the call through the service counts as a read. Looking at the entries member directly,
    // as the comparison above does, adds nothing.
    EXPECT_EQ(league.leaderboardReads, 1);

    auto& castleService = container.Get<Castle::ICastleManager>();
    castleService.Open();
    EXPECT_TRUE(castle.IsOpen());
    castleService.Close();
    EXPECT_FALSE(castle.IsOpen());
    // The calls are recorded in order, so a close before the open would fail here even though the
    // final state is the same.
    EXPECT_EQ(castle.calls, (std::vector<std::string>{"Open", "Close"}));
    container.UnregisterInstance(league);
    container.UnregisterInstance(castle);
}
