// The tabs of the navigation bar, survival, and the newer meta's home tab and level end.
#include "tests/shell/flow/FlowTestSupport.h"

namespace flow_test {
namespace {

// Adds a shared starting point and a filtered view of the open screens to the flow fixture. The
// tests boot into the menu, change to a tab, then check what its entry opened and what its exit
// undid.
class MenuTabsTest : public GameFlowTest {
protected:
    // Booted into the menu with the castle unlock screen already seen.
    void BootToMenu() {
        // Level 4 is past the direct road into play, and the castle screen is marked as seen so
        // that it does not open as well. Take at the end discards the boot entries, leaving later
        // journals to show the tab's work alone.
        QvPlayerData::set_levelIndex(4);
        screens.displayed = {FlowScreen::CastleUnlockScreen};
        Boot();
        Take();
    }
    // Leaves out the doober screen and both bars, which stay open across tab changes and belong to
    // no single tab.
    std::vector<std::string> OpenScreens() const {
        std::vector<std::string> out;
        for (FlowScreen s : screens.open)
            if (s != FlowScreen::DooberScreen && s != FlowScreen::NavBarScreen &&
                s != FlowScreen::NavBarScreenZun)
                out.emplace_back(ToString(s));
        return out;
    }
};

struct TabCase {
    const char* name;
    // ChangeState picks its state by template argument, which a table cannot store as a value.
    // Each row wraps its call in a lambda instead.
    std::function<void(GameFSM&)> enter;
    bool preserve;
    // The order does not matter, as the test sorts both lists before comparing them.
    std::vector<std::string> opened;
    friend void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }
};

class Tab : public MenuTabsTest, public testing::WithParamInterface<TabCase> {};

TEST_P(Tab, OpensItsScreensAndClosesThemOnLeaving) {
    const TabCase& c = GetParam();
    // Applied before booting, so the menu is already entered in the row's mode.
    Override({{"QvGameManager.GameGlobalsRemote", {{"preserveOriginalGame", c.preserve}}}});
    BootToMenu();
    c.enter(*fsm);
    std::vector<std::string> expected = c.opened;
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> opened = OpenScreens();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, expected);
    // The raid state serves as the way out because it opens none of the screens counted here.
    // Anything still listed afterwards was left behind by the tab.
    fsm->ChangeState<RaidState>();
    EXPECT_TRUE(OpenScreens().empty());
}

// The shop and heroes tabs read the mode from the publisher's record, as the run loop's static
// accessor does, so the local override does not switch their currency bar.
const TabCase kTabs[] = {
    {"Shop",
     [](GameFSM& f) { f.ChangeState<MenuShopState>(); },
     true,
     {"ShopScreen", "Project.Screens.CurrencyHudScreen"}},
    {"ShopUnderOverride",
     [](GameFSM& f) { f.ChangeState<MenuShopState>(); },
     false,
     {"ShopScreen", "Project.Screens.CurrencyHudScreen"}},
    {"Heroes",
     [](GameFSM& f) { f.ChangeState<MenuHeroesTabState>(); },
     true,
     {"HeroesScreen", "Project.Screens.CurrencyHudScreen"}},
    {"OriginalCastle",
     [](GameFSM& f) { f.ChangeState<MenuOriginalCastleState>(); },
     true,
     {"Home.CastleScreen", "Project.Screens.CurrencyHudScreen"}},
};

// Row names become part of the test names here, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Tabs, Tab, testing::ValuesIn(kTabs),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MenuTabsTest, ThePlayTabShowsTheWorldAndUpgradesAndHidesBothOnLeaving) {
    BootToMenu();
    // Closed first, so that an active world below can only be the work of the tab's entry.
    world->Close();
    fsm->ChangeState<MenuOriginalGameTabState>();
    EXPECT_TRUE(world->GetObject().ActiveSelf());
    fsm->ChangeState<MenuShopState>();
    EXPECT_FALSE(world->GetObject().ActiveSelf());
    // The first entry is written on entering the play tab and the second on leaving it. The old
    // tab has hidden its view before the shop opens its screens.
    EXPECT_EQ(Take(), (Journal{"RunLoop.ShowUpgradeScreen", "Original.HideUpgradeScreenView",
                               "Screens.Open ShopScreen", "Screens.Open Project.Screens.CurrencyHudScreen"}));
}

TEST_F(MenuTabsTest, ThePlayTabOffersLeftoverUnitsOnlyFromTheCastleUnlockLevelOn) {
    struct Case {
        int remaining, unlockLevel, expectedRemaining;
        bool overflowScreen;
    };
    // All cases run at level 4. A count of -3 is raised to 0. With the unlock at 10, the 5
    // leftover units are dropped to 0 and no screen opens. With the unlock at 4 the level just
    // reaches it, so the 5 are kept and the overflow screen opens.
    for (const Case& c : std::vector<Case>{{-3, 0, 0, false}, {5, 10, 0, false}, {5, 4, 5, true}}) {
        SCOPED_TRACE(testing::Message() << "remaining " << c.remaining << " unlock " << c.unlockLevel);
        // Only the first pass boots; later passes reuse the same machine and scope.
        if (!fsm) {
            Override({{"CastleSettings", {{"unlocksAfterLevel", 0}}}});
            BootToMenu();
        }
        auto& info = Container().Get<Game::GameInfo>();
        // Changes the unlock level in place on the config object that the flow reads, so the next
        // entry sees the new value without another boot.
        std::static_pointer_cast<CastleSettings>(remoteConfig.GetConfig<CastleSettings>())
            ->unlocksAfterLevel = c.unlockLevel;
        info.RemainingUnitCount = c.remaining;
        // Removes what an earlier pass may have opened, so IsOpen reports on this entry alone.
        screens.open.erase(FlowScreen::UnitOverflowScreen);
        // From the second pass on this is a change to the state already current, which still runs
        // a full exit and entry.
        fsm->ChangeState<MenuOriginalGameTabState>();
        EXPECT_EQ(info.RemainingUnitCount, c.expectedRemaining);
        EXPECT_EQ(screens.IsOpen(FlowScreen::UnitOverflowScreen), c.overflowScreen);
    }
}

TEST_F(MenuTabsTest, LeavingTheSurvivalTabWithoutStartingRestoresTheMainMode) {
    BootToMenu();
    world->Close();
    fsm->ChangeState<MenuSurvivalState>();
    EXPECT_TRUE(runLoop.isSurvival);
    EXPECT_TRUE(world->GetObject().ActiveSelf());
    // The tab is listening at this point. A start for the main mode must not mark survival as
    // started, or leaving would skip the restoring checked below.
    hub.Get<Signals::GameModeStartSignal>().Dispatch(Signals::GameMode::Main); // not a survival start
    fsm->ChangeState<MenuShopState>();
    EXPECT_FALSE(runLoop.isSurvival);
    EXPECT_FALSE(world->GetObject().ActiveSelf());
    EXPECT_TRUE(Has(Take(), "Original.HideSurvivalScreen"));
    EXPECT_EQ(hub.Get<Signals::GameModeStartSignal>().ListenerCount(), 0u);
}

TEST_F(MenuTabsTest, StartingSurvivalKeepsTheWorldAndTheSurvivalFlag) {
    BootToMenu();
    fsm->ChangeState<MenuSurvivalState>();
    EXPECT_EQ(Take(), (Journal{"Original.HideUpgradeScreenView", "Original.InitSurvivalScreen",
                               "Original.ShowSurvivalScreen"}));
    // Sent while the tab is still current, because it stops listening on exit. The received start
    // is what makes the exit keep the world and the survival flag.
    hub.Get<Signals::GameModeStartSignal>().Dispatch(Signals::GameMode::Survival);
    fsm->ChangeState<SurvivalGameplayState>(); // the survival screen's start
    EXPECT_TRUE(runLoop.isSurvival);
    EXPECT_TRUE(world->GetObject().ActiveSelf());
    // Compare the test above: an exit without a start hides the survival screen, this one does
    // not.
    EXPECT_FALSE(Has(Take(), "Original.HideSurvivalScreen"));
    EXPECT_EQ(hub.Get<Signals::GameModeStartSignal>().ListenerCount(), 0u) << "detached in every case";
    // Each entry starts unstarted again.
    fsm->ChangeState<MenuSurvivalState>();
    // The flag set by the earlier start must not survive into a new visit, or leaving that visit
    // would be taken for a started game.
    EXPECT_FALSE(fsm->GetState<MenuSurvivalState>()->IsSurvivalStarted());
}

TEST_F(MenuTabsTest, TheHomeTabOpensTheCastleOnlyOnceTheCastleSceneHasBoundIt) {
    BootToMenu();
    fsm->ChangeState<MenuZunMetaState>();
    EXPECT_TRUE(screens.IsOpen(FlowScreen::HomeScreen));
    EXPECT_TRUE(screens.IsOpen(FlowScreen::CurrencyHudScreenZun));
    // Several frames pass with no castle bound, which the tab has to endure without giving up its
    // wait.
    Step(3);
    Bind(castle); // the castle scene composes
    EXPECT_TRUE(castle.calls.empty());
    // Binding alone opens nothing. The tab finds the castle on the following frame, opens it once
    // and has the level world hidden.
    Step();
    EXPECT_EQ(castle.calls, (std::vector<std::string>{"Open"}));
    EXPECT_FALSE(world->GetObject().ActiveSelf());
    fsm->ChangeState<MenuShopState>();
    EXPECT_EQ(castle.calls, (std::vector<std::string>{"Open", "Close"}));
    EXPECT_FALSE(screens.IsOpen(FlowScreen::HomeScreen));
}

TEST_F(MenuTabsTest, TheOriginalCastleTabOpensTheCastleAndClosesItOnLeaving) {
    BootToMenu();
    fsm->ChangeState<MenuOriginalCastleState>();
    Step();
    EXPECT_TRUE(castle.calls.empty()) << "nothing to open before the castle scene binds";
    Bind(castle);
    // The original castle tab waits in the same way: the castle is looked for frame by frame, not
    // just at entry.
    Step();
    EXPECT_EQ(castle.calls, (std::vector<std::string>{"Open"}));
    fsm->ChangeState<MenuShopState>();
    EXPECT_EQ(castle.calls, (std::vector<std::string>{"Open", "Close"}));
}

TEST_F(MenuTabsTest, LeavingTheHomeTabWhileTheCastleLoadsNeverOpensIt) {
    BootToMenu();
    fsm->ChangeState<MenuZunMetaState>();
    Step();
    // The tab is left before the castle exists, so its wait must end with it. A wait that lived on
    // would open the castle over the shop on one of the two frames stepped below.
    fsm->ChangeState<MenuShopState>();
    Bind(castle); // the castle scene composes
    Step(2);
    EXPECT_TRUE(castle.calls.empty());
    // The world gives way to the castle, so a castle that never opened must leave it shown.
    EXPECT_TRUE(world->GetObject().ActiveSelf());
}

// Gives the league model and the league manager the same two entries, with the player at rank 7
// and 20 points. Each test then ends a raid through FinishRaid and reads the climb that was
// reported.
class LevelFinished : public MenuTabsTest {
protected:
    void SetUp() override {
        MenuTabsTest::SetUp();
        leagueModel.ClearEntries();
        leagueModel.RegisterEntry({"", "Other", 0}, 4, 10, false);
        leagueModel.RegisterEntry({"", "Me", 0}, 7, 20, true);
        leagueManager.entries = {{4, "Other", "", 10, false}, {7, "Me", "", 20, true}};
    }
    // The totals are written before the change, because the finished state works out its result on
    // entry.
    void FinishRaid(int destroyed, int total) {
        raidInfo.TotalBuildings = total;
        raidInfo.TotalBuildingsDestroyed = destroyed;
        fsm->ChangeState<LevelFinishedStateZun>();
    }
};

TEST_F(LevelFinished, StarsAreThreeLessOnePerStandingBuildingAndNeverNegative) {
    BootToMenu();
    struct Case {
        int destroyed, total, stars;
    };
    int balance = 0;
    // Stars are 3 minus the buildings left standing, held at 0: 5 of 5 gives 3, 4 of 5 gives 2,
    // and 0 of 5 would give -2 and is raised to 0. The currency balance adds up over the passes as
    // 3, 5, 5.
    for (const Case& c : std::vector<Case>{{5, 5, 3}, {4, 5, 2}, {0, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.destroyed << " of " << c.total);
        leagueManager.climbs.clear();
        FinishRaid(c.destroyed, c.total);
        balance += c.stars;
        EXPECT_EQ(Container().Get<Game::GameInfo>().StarsEarned, c.stars);
        EXPECT_EQ(playerModel.GetCurrencyValue(star), balance);
        // Each star is worth one place and one point, always counted from the fake's unchanged
        // entry of rank 7 and 20: {4, 23}, then {5, 22}, then {7, 20}.
        EXPECT_EQ(leagueManager.climbs, (std::vector<std::pair<int, int>>{{7 - c.stars, 20 + c.stars}}));
    }
}

TEST_F(LevelFinished, ReportsTheRaidRaisesTheLevelAndShowsItsScreenLater) {
    QvPlayerData::set_levelIndex(0);
    Boot();
    Take();
    levelManager.goodGuys = 6;
    raidInfo.SpentUnit = 10;
    raidInfo.AdditionalUnits = 3;
    raidInfo.StolenCurrency = 42.9f;
    FinishRaid(2, 4);
    EXPECT_EQ(QvPlayerData::levelIndex(), 1);
    // The level is raised last, after the reports have gone out.
    EXPECT_EQ(Take(), (Journal{"Powers.OnLevelCompleted", "Original.FadeOutDangerScreen",
                               "Original.LevelFinished 3", "Original.Raid", "LevelManager.LevelUp"}));
    // The 13 is the 10 spent units plus the 3 additional ones, and the stolen 42.9 is cut to 42
    // rather than rounded.
    EXPECT_EQ(original.raids.back(), (Original::RaidReport{13, 3, 6, 0, 1, 42, 2}));
    // The two waits add up to 1.6 seconds, so the screen must appear after 1.4 and no later than
    // 1.6.
    StepSeconds(1.4);
    EXPECT_FALSE(screens.IsOpen(FlowScreen::LevelFinishedScreenZun));
    StepSeconds(0.2);
    EXPECT_TRUE(screens.IsOpen(FlowScreen::LevelFinishedScreenZun));
    EXPECT_FALSE(Has(Take(), "Ads.ShowInterstitial LevelFinished")) << "no interstitial after the first win";

    fsm->ChangeState<CheckChestOpenState>(); // the screen's next button
    FinishRaid(0, 1);
    fsm->ChangeState<MenuShopState>(); // left during the wait: the screen still opens
    // Removes the screen still listed from the first raid, so the check below can only pass
    // through a new opening. The delayed opening is not tied to the state being current: the shop
    // was entered during the wait.
    screens.open.erase(FlowScreen::LevelFinishedScreenZun);
    StepSeconds(1.6);
    EXPECT_TRUE(screens.IsOpen(FlowScreen::LevelFinishedScreenZun));
    EXPECT_TRUE(Has(Take(), "Ads.ShowInterstitial LevelFinished"));
}

TEST_F(LevelFinished, ALeagueClimbStopsAtTheTop) {
    // Three stars from rank 2 would lead to 2 - 3 = -1, so the rank is held at 1. The points are
    // not cut with it and still rise by three, from 20 to 23.
    leagueManager.entries[1].Rank = 2;
    BootToMenu();
    FinishRaid(5, 5);
    EXPECT_EQ(leagueManager.climbs, (std::vector<std::pair<int, int>>{{1, 23}}));
}

} // namespace
} // namespace flow_test
