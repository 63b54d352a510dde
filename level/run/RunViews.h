#pragma once
// The in-level screens and the original game's views as the run loop and its timers drive them.
// The views bind themselves when they exist; until then a null set answers: nothing is shown,
// the tap controls count as shown (a level can be played with no screens at all) and the revive
// offer counts as used (there is no screen to take it).
#include <functional>
#include <string_view>

namespace Level {

enum class RunView {
    ClassicScreen,
    GameScreen,
    UpgradeScreen,
    GameOverScreen,
    LevelCompletedScreen,
    SurvivalScreen,
    SurvivalGameOverScreen,
    SurvivalLevelCompletedScreen,
    DangerScreen,
    ReviveScreen,
    SettingsView,
    TimeOutWindow,
};

std::string_view ToString(RunView view);

class IRunViews {
public:
    virtual ~IRunViews() = default;
    virtual void Show(RunView view) = 0;
    virtual void Hide(RunView view) = 0;
    virtual bool IsShown(RunView view) const = 0;

    // The start screen's tap label, the game-over retry button, the level-completed tap target.
    virtual bool TapLabelShown() const = 0;
    virtual bool RetryButtonShown() const = 0;
    virtual bool LevelCompletedTapShown() const = 0;
    // The revive offer was taken or ran out in this level.
    virtual bool ReviveAlreadyUsed() const = 0;
    virtual void SetReviveAlreadyUsed(bool used) = 0;
    // The danger vignette winds down.
    virtual void DangerDone() = 0;
    virtual void StopTutorialHand() = 0;
    // Declines the bonus wheel of the level-completed screen (self-play).
    virtual void CancelBonusWheel() = 0;
    // Presses the upgrade screen's play button, as a player goes on from it (self-play).
    virtual void PlayFromUpgradeScreen() {}
    // The offline promotion popup: its cooldown restarts from `levelTime`; the offer runs
    // `done` when the popup closes, or at once when it does not show.
    virtual void SetOfflinePopupLastTime(float levelTime) = 0;
    virtual void ShowOffline(std::function<void()> done) = 0;
    virtual void HideGemCounter() = 0;
    // Selects the survival tab of the active navigation bar.
    virtual void OpenSurvivalHomeTab(bool preserveOriginalGame) = 0;

    // The bound views, else the null set.
    static IRunViews& Get();
    // Not owned; null restores the null set. A view set unbinds itself before it goes.
    static void Bind(IRunViews* views);
};

} // namespace Level
