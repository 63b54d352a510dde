// The debug entries: the run-wide options and the game scope's gameplay and building entries.
#include "platform/services/DebugOptions.h"
#include "platform/services/Localization.h"
#include "platform/services/Notifications.h"
#include "platform/storage/PackagedAssets.h"
#include "shell/debug/DeveloperMode.h"
#include "shell/flow/CheatOptions.h"
#include "shell/flow/GameCheats.h"
#include "tests/shell/flow/FlowTestSupport.h"

#include <fstream>

namespace flow_test {
namespace {

using platform::services::DebugOptions;

// Adds two more currencies and the run-wide entries to the flow fixture. Those entries exist once
// a test calls cheats.Register(), while the gameplay and building ones come with Boot(). Tests
// press an entry by category and label, then read the outcome from the journal, the player model
// or a platform service.
class CheatsTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        // Compose() binds these same fakes in the container. Setting the static instances as well
        // means a call by either route lands in the one journal.
        Game::IRunLoop::SetInstance(&runLoop);
        Powers::IPowerManager::SetInstance(&powers);
        Original::IOriginalGame::SetInstance(&original);
        Qor::Toolbox::UniqueDataAsset::UidField(unit) = "unit";
        Qor::Toolbox::UniqueDataAsset::UidField(gem) = "gem";
        currencies.currencies = {&star, &unit, &gem};
        townhall.Title = "building-townhall";
        Game::DeveloperMode::SetRequested(true); // the entries in every build
    }
    void TearDown() override {
        Game::DeveloperMode::SetRequested(false);
        // The static instances outlive the fixture but the fakes are its members, so the pointers
        // are cleared before they can dangle.
        Game::IRunLoop::SetInstance(nullptr);
        Powers::IPowerManager::SetInstance(nullptr);
        Original::IOriginalGame::SetInstance(nullptr);
        platform::storage::PackagedAssets::SetRoot({});
        GameFlowTest::TearDown();
    }
    // True means the entry was found and its press accepted, not that it changed anything: a
    // currency missing from the list and heroes switched off both still give true. Tests therefore
    // check the effect separately.
    bool Press(std::string_view category, std::string_view label) {
        const auto* entry = DebugOptions::Instance().Find(category, label);
        return entry && DebugOptions::Instance().Press(entry->id);
    }

    Data::CurrencyData unit, gem;
    Game::CheatOptions cheats;
};

TEST_F(CheatsTest, LevelJumpsGoThroughTheRunLoopWithoutClamping) {
    Boot();
    cheats.Register();
    QvPlayerData::set_levelIndex(0);
    // Drops what booting wrote to the journal, so the exact comparison below sees the presses
    // alone.
    Take();
    EXPECT_TRUE(Press("Progression", "PreviousLevel"));
    EXPECT_TRUE(Press("Progression", "NextLevel"));
    // Set after Register() and still passed on as 42, so the entry reads the field when it is
    // pressed.
    cheats.CheatLevel = 42;
    EXPECT_TRUE(Press("Progression", "SetLevel"));
    EXPECT_EQ(Take(), (Journal{"RunLoop.SetPlayerLevelCheat -1", "RunLoop.SetPlayerLevelCheat 1",
                               "RunLoop.SetPlayerLevelCheat 42"}));
}

TEST_F(CheatsTest, CurrencyGrantsAddToTheBalances) {
    Boot();
    cheats.Register();
    EXPECT_TRUE(Press("Currency", "Add100Units"));
    EXPECT_TRUE(Press("Currency", "Add10000Gems"));
    EXPECT_TRUE(Press("Currency", "Add100Gems"));
    EXPECT_EQ(playerModel.GetCurrencyValue(unit), 100);
    // The two gem grants add up: 10000 + 100.
    EXPECT_EQ(playerModel.GetCurrencyValue(gem), 10100);
    // No "coin" currency in this list: an error, nothing granted, no crash.
    EXPECT_TRUE(Press("Currency", "Add100Coins"));
}

TEST_F(CheatsTest, KeysHeroesNotificationAndLanguage) {
    Boot();
    cheats.Register();
    Take();
    EXPECT_TRUE(Press("Currency", "Get3Keys"));
    EXPECT_TRUE(Press("Powers", "UnlockAllHeroes"));
    EXPECT_EQ(Take(), (Journal{"Original.FillChestRoomKeys", "Powers.UnlockAllPowers"}));

    auto& notifications = platform::services::Notifications::Get();
    // Something is already pending before the press. One notification left afterwards, with the id
    // "test", shows that the entry replaces what was scheduled instead of adding to it.
    notifications.Schedule({"daily", "Default_Channel", "t", "b", 72000});
    EXPECT_TRUE(Press("Notification", "TestNotification"));
    ASSERT_EQ(notifications.PendingNotifications().size(), 1u);
    const auto& pending = notifications.PendingNotifications()[0].notification;
    EXPECT_EQ(pending.id, "test");
    EXPECT_EQ(pending.title, "Title");
    EXPECT_EQ(pending.body, "This is a test notification");
    EXPECT_EQ(pending.delaySeconds, 15);

    EXPECT_TRUE(Press("Localization", "ChineseSimplified"));
    EXPECT_EQ(platform::services::Localization::Get().Language(), "ZH-CN");
}

TEST_F(CheatsTest, HeroUnlockDoesNothingWhenHeroesAreOffRemotely) {
    // Override() just stores the items and Compose() feeds them to the remote configuration, so it
    // has to come before Boot().
    Override({{"PowerSettings", {{"heroEnabled", false}}}});
    Boot();
    cheats.Register();
    Take();
    // The entry stays registered and the press succeeds; the remote switch is seen in the empty
    // journal, where UnlockAllPowers would otherwise appear.
    EXPECT_TRUE(Press("Powers", "UnlockAllHeroes"));
    EXPECT_TRUE(Take().empty());
}

TEST_F(CheatsTest, CommitHashIsReadOnceAndAMissingFileIsAnError) {
    cheats.Register();
    // The data folder holds no hash file yet, so the first read gives an empty string and logs the
    // error.
    platform::storage::PackagedAssets::SetRoot(DataDir());
    EXPECT_EQ(cheats.GitShortCommitHash(), "");
    EXPECT_TRUE(logs.Contains("GitShortCommitHash.Error can't find file : gitshorthash"));

    Game::CheatOptions fresh;
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. The newline written here is not part of the returned hash.
    std::ofstream(DataDir() / "gitshorthash") << "abc1234\n";
    EXPECT_EQ(fresh.GitShortCommitHash(), "abc1234");
}

// A release build shows the game scope's entries only to a developer; a debug build always.
TEST_F(CheatsTest, GameScopeEntriesOnlyForADeveloperInARelease) {
    // Undoes the request made in SetUp(), and does so before Boot(), which is when the game
    // scope's entries appear.
    Game::DeveloperMode::SetRequested(false);
    Boot();
    // Comparing with the build constant lets one test hold in both builds: the entries are
    // expected in a debug build and absent in a release.
    EXPECT_EQ(Game::ShowsGameCheats(), Game::DeveloperMode::kDebugBuild);
    EXPECT_EQ(DebugOptions::Instance().Find("Gameplay", "WinLevel") != nullptr,
              Game::DeveloperMode::kDebugBuild);
    EXPECT_EQ(DebugOptions::Instance().Find("Buildings", "TownhallLevelUp") != nullptr,
              Game::DeveloperMode::kDebugBuild);
}

TEST_F(CheatsTest, GameScopeEntriesWinLoseAndRaiseBuildings) {
    Boot();
    // Without the entries each press below would fail, so the test stops here.
    ASSERT_TRUE(Game::ShowsGameCheats());
    Take();
    EXPECT_TRUE(Press("Gameplay", "WinLevel"));
    EXPECT_TRUE(Press("Gameplay", "LooseLevel"));
    EXPECT_EQ(Take(), (Journal{"RunLoop.LevelCompleted", "RunLoop.GameOver"}));

    EXPECT_TRUE(Press("Buildings", "TownhallLevelUp"));
    EXPECT_TRUE(Press("Buildings", "TownhallLevelUp"));
    EXPECT_TRUE(Press("Buildings", "GemGenLevelUp")); // no gem mine in the list: nothing
    // Two presses take the townhall from 0 to 2. The gem press between them and this check leaves
    // it alone.
    EXPECT_EQ(playerModel.GetBuildingLevel(townhall), 2);
}

TEST_F(CheatsTest, WinningInTheNewerMetaGoesToItsLevelEnd) {
    // Turning this setting off changes where a win leads: the machine moves to its own level end
    // state, within the press itself, as no frame is stepped before the check.
    Override({{"QvGameManager.GameGlobalsRemote", {{"preserveOriginalGame", false}}}});
    Boot();
    EXPECT_TRUE(Press("Gameplay", "WinLevel"));
    EXPECT_TRUE(IsCurrent<LevelFinishedStateZun>());
}

} // namespace
} // namespace flow_test
