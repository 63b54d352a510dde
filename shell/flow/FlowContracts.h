#pragma once
// What the game flow uses of the parts of the game built above the shell: the level run, the
// units and powers, the original game's views, rewards and analytics, and the screens of the
// castle meta. Each part implements its interface and binds it in the container (listing the
// interface in its injection list); the flow states receive them as dependencies.
#include "shell/flow/CrowdContracts.h"

#include <functional>
#include <string_view>

namespace Game {

// The original game's run loop.
class IRunLoop {
public:
    virtual ~IRunLoop() = default;
    // Rebuilds the level; it waits for the start tap.
    virtual void ResetLevel() = 0;
    virtual void ClearLevel() = 0;
    virtual void ShowUpgradeScreen() = 0;
    // Rebuilds the level and waits for the start tap.
    virtual void HideUpgradeScreen() = 0;
    virtual bool IsSurvival() const = 0;
    virtual void SetSurvival(bool survival) = 0;
    // Stores the level index and rebuilds the level (a debug entry).
    virtual void SetPlayerLevelCheat(int levelIndex) = 0;
    virtual void LevelCompleted() = 0;
    virtual void GameOver() = 0;

    // The game scene's run loop, or none outside it.
    static IRunLoop* Instance();
    static void SetInstance(IRunLoop* instance);
};

// The level builder.
class ILevelManager {
public:
    virtual ~ILevelManager() = default;
    // The catalogue's raid level of that level, -1 when it has none.
    virtual int GetOpponentLevel(int levelIndex) const = 0;
    // Advances the survival section list; nothing outside survival.
    virtual void LevelUp() = 0;
    // The player's units alive in the level.
    virtual int GoodGuyCount() const = 0;
};

} // namespace Game

namespace Original {

enum class GameStatus { fail = 0, quit = 1, skip = 2, complete = 3, rv = 4 };

struct RaidReport {
    int startUnits = 0;
    int addUnits = 0;
    int unitsLeft = 0;
    int maxUnits = 0;
    int stars = 0;
    int goldStolen = 0;
    int buildingsDestroyed = 0;
    bool operator==(const RaidReport&) const = default;
};

// The original game's views, chest room and analytics front as the flow calls them.
class IOriginalGame {
public:
    virtual ~IOriginalGame() = default;
    virtual void HideUpgradeScreenView() = 0;
    virtual void InitSurvivalScreen() = 0;
    virtual void ShowSurvivalScreen() = 0;
    virtual void HideSurvivalScreen() = 0;
    // The level index from which survival unlocks (30 by default).
    virtual int SurvivalUnlocksAtLevel() const = 0;
    virtual bool SurvivalPopupDisplayed() const = 0;
    virtual void ShowSurvivalPopup() = 0;
    virtual bool CanOpenChestRoom() const = 0;
    virtual void ResetChestRoomKeys() = 0;
    virtual void ShowChestRoom() = 0;
    // The danger vignette's low, high and speed targets to 0.
    virtual void FadeOutDangerScreen() = 0;
    virtual void LevelFinished(GameStatus status) = 0;
    // The analytics of a level start and of a survival run's end.
    virtual void LevelStart() {}
    virtual void SurvivalModeEnd(int maxLevel) { (void)maxLevel; }
    virtual void Raid(const RaidReport& report) = 0;
    // Enough chest-room keys to open the chest room (a debug entry).
    virtual void FillChestRoomKeys() = 0;

    // The game scene's original-game services, or none outside it.
    static IOriginalGame* Instance();
    static void SetInstance(IOriginalGame* instance);
};

} // namespace Original

namespace Game::Flow {

// The screens the flow opens and closes, most of them owned by the castle meta.
enum class FlowScreen {
    DooberScreen,
    CastleUnlockScreen,
    HeroesUnlockScreen,
    NavBarScreen,
    NavBarScreenZun,
    MatchMakingScreen,
    LevelFinishedScreenZun,
    LevelEndRaidProgressBar,
    ShopScreen,
    HeroesScreen,
    CastleScreen,
    UnitOverflowScreen,
    HomeScreen,
    CurrencyHudScreen,
    CurrencyHudScreenZun,
    // Opened by the newer meta's currency HUD.
    SettingsScreenZun,
    // The survival tab's screen: the tab's state shows the survival view itself.
    SurvivalHomeScreen,
    LeagueLeaderboardScreen,
};

std::string_view ToString(FlowScreen screen);

class IFlowScreens {
public:
    virtual ~IFlowScreens() = default;
    virtual void Open(FlowScreen screen) = 0;
    // Closes the screen when it is open; nothing otherwise.
    virtual void Close(FlowScreen screen) = 0;
    virtual bool IsOpen(FlowScreen screen) const = 0;
    // Whether the screen's own class is in this build; a stand-in shows what is missing but does
    // none of the screen's work.
    virtual bool IsBuilt(FlowScreen screen) const = 0;
    // The once-only flag of an unlock screen ("new_castle_unlocked", "heroes_unlocked").
    virtual bool WasDisplayed(FlowScreen screen) const = 0;
    // Called when the screen begins to close; the token removes it.
    virtual int AddClosingHandler(FlowScreen screen, std::function<void()> handler) = 0;
    virtual void RemoveClosingHandler(FlowScreen screen, int token) = 0;
};

// Banner and interstitial requests; the game's implementation forwards them to Brindle.
class IFlowAds {
public:
    virtual ~IFlowAds() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial(std::string_view placement) = 0;
};

// One non-guaranteed drop of the raid tuning's matchmaking loot table.
class IMatchmakingLoot {
public:
    virtual ~IMatchmakingLoot() = default;
    virtual int DrawMatchmakingLevel() = 0;
};

} // namespace Game::Flow
