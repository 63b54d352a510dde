// The road of one original-game level through the flow states, composed by the game installer.
#include "tests/shell/flow/FlowTestSupport.h"

namespace flow_test {
namespace {

TEST_F(GameFlowTest, AFreshPlayerBootsOneFrameLaterStraightIntoPlay) {
    Compose();
    EXPECT_EQ(Current(), "none") << "the machine waits a frame after the scope is built";
    // This single step carries the machine through all three changes expected below.
    Step();
    EXPECT_EQ(Current(), "GamePlayState");
    EXPECT_EQ(Transitions(),
              (std::vector<std::string>{"none -> GameLoadedState", "GameLoadedState -> MatchmakingState",
                                        "MatchmakingState -> GamePlayState"}));
    // The fake level manager has no opponent level to offer by default, so the loot draw follows
    // the question. With no town hall built and a drop counted as at least one, the opponent level
    // comes to 0 + 1 = 1.
    EXPECT_EQ(Take(), (Journal{"Screens.Open Castle.DooberScreen", "LevelManager.GetOpponentLevel 0",
                               "Loot.DrawMatchmakingLevel", "RunLoop.HideUpgradeScreen", "Ads.ShowBanner"}));
    EXPECT_TRUE(world->GetObject().ActiveSelf());
    EXPECT_EQ(raidInfo.OpponentLevel, 1);
    EXPECT_EQ(world->GetObject().Parent(), &installer->GetObject())
        << "the scene is re-rooted under the installer";
}

TEST_F(GameFlowTest, TheScopeBindsTheSixteenStatesInOrderAndTheRunRecord) {
    Compose();
    std::vector<std::string> names;
    // GetAll is compared as an exact sequence, so adding, removing or moving a state binding in
    // the installer must be matched here. typeid on the dereferenced pointer gives the concrete
    // class, not IFSMState.
    for (IFSMState* state : Container().GetAll<IFSMState>())
        names.push_back(Corvane::InjectionFramework::InternType(typeid(*state))->shortName);
    EXPECT_EQ(names, (std::vector<std::string>{"GameLoadedState", "GamePlayState", "LevelFinishedStateZun",
                                               "RestartLevelState", "MatchmakingState", "MainMenuState",
                                               "MenuShopState", "MenuZunMetaState", "MenuOriginalCastleState",
                                               "MenuOriginalGameTabState", "MenuHeroesTabState",
                                               "MenuSurvivalState", "CheckChestOpenState", "RaidState",
                                               "SurvivalGameplayState", "OpenChestState"}));
    EXPECT_TRUE(Container().Has<Game::GameInfo>());
    EXPECT_EQ(&Container().Get<Game::GameManager>(), world);
    EXPECT_EQ(&Container().Get<Game::ILevelManager>(), &levelManager);
    EXPECT_EQ(&Container().Get<IFlowScreens>(), &screens) << "a screens service bound above wins";
}

TEST_F(GameFlowTest, APlayerPastTheFirstLevelBootsIntoTheMainMenu) {
    // Set before Boot, because the first state reads the level to choose between play and the
    // menu. At 3 the matchmaking state is skipped altogether.
    QvPlayerData::set_levelIndex(3);
    Boot();
    EXPECT_EQ(Current(), "MainMenuState");
    EXPECT_EQ(Transitions(),
              (std::vector<std::string>{"none -> GameLoadedState", "GameLoadedState -> MainMenuState"}));
    // The castle unlock level is 0 by default, so its unlock screen shows until its flag is set.
    EXPECT_EQ(Take(), (Journal{"Screens.Open Castle.DooberScreen", "Screens.Open Castle.CastleUnlockScreen",
                               "Screens.Open Home.NavBarScreen", "RunLoop.ResetLevel", "Ads.HideBanner"}));
}

// One menu entry: the player's level and what was already shown go in, the final state and the
// opened screens come out. The survival popup is left out of opened and described by
// survivalUnlocked instead.
struct MenuCase {
    const char* name;
    int level;
    nlohmann::json overrideItems; // null: no local override
    // True means the screen or popup was seen before this boot, so the menu is not expected to
    // open it again.
    bool castleShown, heroesShown, survivalPopupShown;
    const char* endState;
    std::vector<std::string> opened; // screens opened after the doober screen, in order
    // Drives two expectations: the popup appears just before the navigation bar, and the unlock
    // signal for survival is sent once.
    bool survivalUnlocked;
    friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }
};

// The first two rows differ in level alone: with the castle unlocking after level 5, level 1 goes
// straight to play while level 2 stops in the menu. The level 30 rows change the flags and the
// mode to show which condition holds each screen back.
const MenuCase kMenuCases[] = {
    {"second level below the castle unlock skips the menu",
     1,
     {{"CastleSettings", {{"unlocksAfterLevel", 5}}}},
     false,
     false,
     false,
     "GamePlayState",
     {},
     false},
    {"below the castle unlock, no castle screen",
     2,
     {{"CastleSettings", {{"unlocksAfterLevel", 5}}}},
     false,
     false,
     false,
     "MainMenuState",
     {"Home.NavBarScreen"},
     false},
    {"heroes unlock from level 10",
     10,
     nullptr,
     true,
     false,
     false,
     "MainMenuState",
     {"Heroes.HeroesUnlockScreen", "Home.NavBarScreen"},
     false},
    {"heroes switched off",
     10,
     {{"PowerSettings", {{"heroEnabled", false}}}},
     true,
     false,
     false,
     "MainMenuState",
     {"Home.NavBarScreen"},
     false},
    {"every screen at once",
     30,
     nullptr,
     false,
     false,
     false,
     "MainMenuState",
     {"Castle.CastleUnlockScreen", "Heroes.HeroesUnlockScreen", "Home.NavBarScreen"},
     true},
    {"every flag already set", 30, nullptr, true, true, true, "MainMenuState", {"Home.NavBarScreen"}, false},
    {"survival unlocks only in the original game",
     30,
     {{"QvGameManager.GameGlobalsRemote", {{"preserveOriginalGame", false}}}},
     true,
     true,
     false,
     "MainMenuState",
     {"Home.NavBarScreenZun"},
     false},
};

class MainMenuEntry : public GameFlowTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(MainMenuEntry, OpensTheUnlockScreensItsConditionsAllow) {
    const MenuCase& c = GetParam();
    QvPlayerData::set_levelIndex(c.level);
    // Rows with a null override run on the default settings, so nothing is applied for them.
    if (!c.overrideItems.is_null()) Override(c.overrideItems);
    if (c.castleShown) screens.displayed.insert(FlowScreen::CastleUnlockScreen);
    if (c.heroesShown) screens.displayed.insert(FlowScreen::HeroesUnlockScreen);
    original.survivalPopupDisplayed = c.survivalPopupShown;
    int unlocked = 0;
    // Other modes sent on the same signal are ignored, so the count speaks for survival alone. The
    // fixture's address is the key under which the listener is removed at the end.
    hub.Get<Signals::GameModeUnlockedSignal>().AddListener(this, [&](Signals::GameMode mode) {
        if (mode == Signals::GameMode::Survival) ++unlocked;
    });
    Boot();
    EXPECT_EQ(Current(), c.endState);
    // Reduces the journal to screen names in opening order. Cutting the 13 characters of
    // "Screens.Open " turns "Screens.Open Home.NavBarScreen" into "Home.NavBarScreen". The doober
    // screen is skipped because it opens during boot whatever the row says, and the popup is added
    // by hand since it has its own journal entry.
    std::vector<std::string> opened;
    for (const std::string& entry : Take())
        if (entry.starts_with("Screens.Open ") && entry != "Screens.Open Castle.DooberScreen")
            opened.push_back(entry.substr(13));
        else if (entry == "Original.ShowSurvivalPopup")
            opened.push_back("SurvivalPopup");
    std::vector<std::string> expected = c.opened;
    // Inserting before the last element places the popup ahead of the bar, giving castle, heroes,
    // popup, bar for the level 30 row. This relies on the row listing at least the bar; an empty
    // list has no last element.
    if (c.survivalUnlocked) expected.insert(expected.end() - 1, "SurvivalPopup");
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(unlocked, c.survivalUnlocked ? 1 : 0);
    // The listener holds a reference to the local counter, while the hub belongs to the fixture
    // and outlives it. It must be gone before this function returns.
    hub.RemoveAllListeners(this);
}

// Tests are named by row index because the row names contain spaces and commas, which a test name
// may not hold. PrintTo still shows the readable name on a failure.
INSTANTIATE_TEST_SUITE_P(Cases, MainMenuEntry, testing::ValuesIn(kMenuCases),
                         [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST_F(GameFlowTest, TheNewerMetaMenuClearsTheLevelBeforeItsBarAndTheOriginalResetsItAfter) {
    QvPlayerData::set_levelIndex(4);
    screens.displayed = {FlowScreen::CastleUnlockScreen};
    Override({{"QvGameManager.GameGlobalsRemote", {{"preserveOriginalGame", false}}}});
    Boot();
    Journal road = Take();
    // Gives the index of the first matching entry, or road.size() when there is none. ClearLevel
    // is therefore asserted to be present before positions are compared.
    auto at = [&](const std::string& e) { return std::find(road.begin(), road.end(), e) - road.begin(); };
    ASSERT_TRUE(Has(road, "RunLoop.ClearLevel"));
    // The original game does it the other way round: its bar opens first and the level is reset
    // afterwards.
    EXPECT_LT(at("RunLoop.ClearLevel"), at("Screens.Open Home.NavBarScreenZun"));
    EXPECT_FALSE(Has(road, "RunLoop.ResetLevel"));
}

TEST_F(GameFlowTest, TheBarsDefaultTabIsEnteredInsideTheMenuEntryBeforeTheLevelIsReset) {
    QvPlayerData::set_levelIndex(4);
    screens.displayed = {FlowScreen::CastleUnlockScreen};
    // The hook runs while the bar is being opened, so the tab change nests inside the menu's own
    // entry. It reads fsm when called, which is why it can be set before Boot has filled that
    // pointer.
    screens.onOpen[FlowScreen::NavBarScreen] = [this] { fsm->ChangeState<MenuOriginalGameTabState>(); };
    Boot();
    EXPECT_EQ(Current(), "MenuOriginalGameTabState");
    // ShowUpgradeScreen comes from the nested tab entry. ResetLevel and HideBanner belong to the
    // menu entry, which resumes once the tab is in. A menu step placed after the bar therefore
    // runs with the tab already current.
    EXPECT_EQ(Take(), (Journal{"Screens.Open Castle.DooberScreen", "Screens.Open Home.NavBarScreen",
                               "RunLoop.ShowUpgradeScreen", "RunLoop.ResetLevel", "Ads.HideBanner"}));
}

TEST_F(GameFlowTest, ABarShownOnlyByItsStandInLeavesTheMenuForThePlayTabItselfWithTheBarStillShown) {
    QvPlayerData::set_levelIndex(4);
    screens.displayed = {FlowScreen::CastleUnlockScreen};
    screens.standIns = {FlowScreen::NavBarScreen};
    Boot();
    EXPECT_EQ(Current(), "MenuOriginalGameTabState");
    EXPECT_TRUE(screens.IsOpen(FlowScreen::NavBarScreen));
}

TEST_F(GameFlowTest, TheMatchmakingScreenHoldsPlayUntilItBeginsToClose) {
    QvPlayerData::set_levelIndex(2);
    Publish({{"NewMetaSettings", {{"ForceMatchmakingScreen", true}}}});
    screens.displayed = {FlowScreen::CastleUnlockScreen};
    Boot();
    Take();
    // At level 2 the boot ends in the menu, so matchmaking is entered by hand.
    fsm->ChangeState<MatchmakingState>();
    EXPECT_EQ(Current(), "MatchmakingState");
    EXPECT_TRUE(screens.IsOpen(FlowScreen::MatchMakingScreen));
    EXPECT_FALSE(screens.IsOpen(FlowScreen::NavBarScreen));
    // No frame is stepped between this close and the check below: the closing handler moves the
    // machine to play during the call.
    screens.Close(FlowScreen::MatchMakingScreen);
    EXPECT_EQ(Current(), "GamePlayState");
    EXPECT_EQ(screens.ClosingHandlerCount(FlowScreen::MatchMakingScreen), 0u)
        << "the exit removes the handler";
}

TEST_F(GameFlowTest, AFirstRunNeverShowsTheMatchmakingScreen) {
    // The same setting as in the test above, but with the level left at its starting value. The
    // first run overrules the forced screen.
    Publish({{"NewMetaSettings", {{"ForceMatchmakingScreen", true}}}});
    Boot();
    EXPECT_EQ(Current(), "GamePlayState");
    EXPECT_FALSE(Has(Take(), "Screens.Open Raid.MatchMakingScreen"));
}

// The catalogue's answer, the number of town hall upgrades and the loot drop, followed by the
// opponent level they should produce.
struct OpponentCase {
    int catalogue, townhall, drop, expected;
    friend void PrintTo(const OpponentCase& c, std::ostream* os) {
        *os << "catalogue " << c.catalogue << ", town hall " << c.townhall << ", drop " << c.drop;
    }
};

class OpponentLevel : public GameFlowTest, public testing::WithParamInterface<OpponentCase> {};

// A catalogue value above zero is taken as it is: {7, 0, 5} gives 7. Otherwise the town hall level
// and the drop are added, with the drop raised to at least one: {-1, 3, 2} gives 3 + 2 = 5, and
// {-1, 0, 0} gives 0 + 1 = 1.
TEST_P(OpponentLevel, ComesFromTheCatalogueElseTheTownHallAndADropOfAtLeastOne) {
    const OpponentCase& c = GetParam();
    levelManager.opponentLevel = c.catalogue;
    loot.drop = c.drop;
    // The town hall level is reached through single upgrades, so 0 leaves it unbuilt.
    for (int i = 0; i < c.townhall; ++i)
        playerModel.UpgradeBuilding(townhall);
    // A value that no row expects, so a boot that failed to write the level would be noticed.
    raidInfo.OpponentLevel = 99;
    Boot();
    EXPECT_EQ(raidInfo.OpponentLevel, c.expected);
    ASSERT_TRUE(raidInfo.OpponentProfile.has_value());
    EXPECT_EQ(raidInfo.OpponentProfile->Nickname, "Rival");
    // The draw happens only when the catalogue has no answer, and 0 counts as no answer just as -1
    // does.
    EXPECT_EQ(Has(Take(), "Loot.DrawMatchmakingLevel"), c.catalogue <= 0);
}

// (catalogue, town hall, drop) -> opponent level
INSTANTIATE_TEST_SUITE_P(Cases, OpponentLevel,
                         testing::Values(OpponentCase{7, 0, 5, 7}, OpponentCase{-1, 0, 0, 1},
                                         OpponentCase{0, 0, 1, 1}, OpponentCase{-1, 3, 2, 5},
                                         OpponentCase{-1, 1, 1, 2}));

TEST_F(GameFlowTest, WithoutEnoughKeysTheChestCheckGoesToTheMenu) {
    Boot();
    // canOpenChestRoom keeps its default in the fake, and the check state passes straight on to
    // the menu within this call.
    fsm->ChangeState<CheckChestOpenState>(); // the tap on the level-completed screen
    EXPECT_EQ(Current(), "MainMenuState");
    EXPECT_FALSE(Has(Take(), "Original.ShowChestRoom"));
}

TEST_F(GameFlowTest, WithEnoughKeysTheChestRoomOpensAndLeavingItHidesTheWorld) {
    Boot();
    // The world is closed and the bar opened by hand, because booting into play leaves them the
    // other way. Otherwise the chest state's reopening of the world and closing of the bar could
    // not be observed.
    world->Close();
    original.canOpenChestRoom = true;
    screens.Open(FlowScreen::NavBarScreen);
    Take();
    fsm->ChangeState<CheckChestOpenState>();
    EXPECT_EQ(Current(), "OpenChestState");
    // The keys are reset before the room is shown, and the bar is out of the way before either.
    EXPECT_EQ(Take(), (Journal{"Screens.Close Home.NavBarScreen", "Original.ResetChestRoomKeys",
                               "Original.ShowChestRoom"}));
    EXPECT_TRUE(world->GetObject().ActiveSelf());
    // The menu was not what closed the world in the earlier tests of booting, so the hidden world
    // checked next is put down to leaving the chest state.
    fsm->ChangeState<MainMenuState>(); // the chest room closing
    EXPECT_FALSE(world->GetObject().ActiveSelf());
}

class Restart : public GameFlowTest, public testing::WithParamInterface<bool> {};

TEST_P(Restart, GoesToTheMenuInTheOriginalGameAndReplaysInTheNewerMeta) {
    const bool preserve = GetParam();
    // With the castle unlocking at 0 by default, level 1 is not below the unlock, so the boot does
    // not take the shortcut into play. Play is entered explicitly before the restart.
    QvPlayerData::set_levelIndex(1);
    Override({{"QvGameManager.GameGlobalsRemote", {{"preserveOriginalGame", preserve}}}});
    Boot();
    fsm->ChangeState<GamePlayState>();
    fsm->ChangeState<RestartLevelState>();
    EXPECT_EQ(Current(), preserve ? "MainMenuState" : "GamePlayState");
    // Raid buildings are cleared only on the replay road, where the same level is about to be
    // played again.
    EXPECT_EQ(raidBuildings.clearCount, preserve ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, Restart, testing::Bool(), [](const auto& param) {
    return std::string(param.param ? "OriginalGame" : "NewerMeta");
});

TEST_F(GameFlowTest, TheLevelWorldClosesAndReopensWithItsChildrenAsTheyWere) {
    Boot();
    // ActiveSelf is the child's own flag, while ActiveInHierarchy also depends on its parents.
    // Closing the world must switch off the second without disturbing the first, or reopening
    // could not restore each child as it was. The world needs at least one child for this.
    platform::Object& child = *world->GetObject().Child(0);
    world->Close();
    EXPECT_FALSE(child.ActiveInHierarchy());
    world->Open();
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(GameFlowTest, TheGameModeEndSignalReachesNoFlowState) {
    Boot();
    EXPECT_EQ(hub.Get<Signals::GameModeEndSignal>().ListenerCount(), 0u);
    fsm->ChangeState<MenuSurvivalState>();
    EXPECT_EQ(hub.Get<Signals::GameModeEndSignal>().ListenerCount(), 0u);
    // The start signal does gain a listener on the survival tab, which shows that the zero counts
    // for the end signal are not just a tab that listens to nothing.
    EXPECT_EQ(hub.Get<Signals::GameModeStartSignal>().ListenerCount(), 1u);
}

} // namespace
} // namespace flow_test
