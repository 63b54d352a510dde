#pragma once
// The in-level canvas: holds the original game's views of the level run and answers the run
// loop for them (it binds itself as Level::IRunViews while it exists). Views and widgets not set
// by the template are made in code as its children, so a scene needs only this component; the
// original game's views that are not built yet are stand-ins that say so. The original game's
// revive offer and offline popup come from the template only.
#include "level/run/RunViews.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <functional>

namespace Level::Hud {

class ViewScript;
class ClassicScreen;
class GameScreen;
class GameOverScreen;
class LevelCompletedScreen;
class DangerScreen;
class AReviveOffer;
class AOfflinePopup;
class StandInView;
class GemUIAnimator;
class FreezeRV;

class LevelViews final : public platform::Component, public IRunViews {
public:
    platform::Handle<ClassicScreen> classicScreen;
    platform::Handle<GameScreen> gameScreen;
    platform::Handle<GameOverScreen> gameOverScreen;
    platform::Handle<LevelCompletedScreen> levelCompletedScreen;
    platform::Handle<DangerScreen> dangerScreen;
    // The original game's revive offer and offline popup; with none there is no revive and the
    // popup's follow-up runs at once.
    platform::Handle<AReviveOffer> reviveScreen;
    platform::Handle<AOfflinePopup> offlinePopup;
    // The original game's upgrade screen and idle window; staying stand-ins when none is set.
    platform::Handle<ViewScript> upgradeScreen;
    platform::Handle<ViewScript> survivalScreen;
    platform::Handle<ViewScript> survivalGameOverScreen;
    platform::Handle<ViewScript> survivalLevelCompletedScreen;
    // The original game's settings view; a staying stand-in when none is set.
    platform::Handle<ViewScript> settingsView;
    platform::Handle<ViewScript> timeOutWindow;
    platform::Handle<GemUIAnimator> gemAnimator;
    platform::Handle<FreezeRV> freezeOffer;

    void Show(RunView view) override;
    void Hide(RunView view) override;
    bool IsShown(RunView view) const override;
    bool TapLabelShown() const override;
    bool RetryButtonShown() const override;
    bool LevelCompletedTapShown() const override;
    bool ReviveAlreadyUsed() const override;
    void SetReviveAlreadyUsed(bool used) override;
    void DangerDone() override;
    void StopTutorialHand() override;
    void CancelBonusWheel() override;
    void PlayFromUpgradeScreen() override;
    void SetOfflinePopupLastTime(float levelTime) override;
    void ShowOffline(std::function<void()> done) override;
    void HideGemCounter() override;
    void OpenSurvivalHomeTab(bool preserveOriginalGame) override;
    // The navigation bars are the home screens': they set how the survival tab is selected.
    static void SetSurvivalTabOpener(std::function<void(bool preserveOriginalGame)> opener);

    void Awake() override;
    void OnDestroy() override;

private:
    ViewScript* Find(RunView view) const;
};

} // namespace Level::Hud
