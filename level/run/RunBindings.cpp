#include "level/run/GameState.h"
#include "level/run/RunServices.h"
#include "level/run/RunViews.h"

std::string_view ToString(GameState state) {
    switch (state) {
    case GameState::mainMenu:
        return "mainMenu";
    case GameState::game:
        return "game";
    case GameState::gameover:
        return "gameover";
    case GameState::levelCompleted:
        return "levelCompleted";
    case GameState::upgrade:
        return "upgrade";
    case GameState::loading:
        return "loading";
    case GameState::raiding:
        return "raiding";
    }
    // A value with no case above ends here. Without a default label, the compiler can still warn
    // when a new enumerator is left out.
    return "unknown";
}

namespace Level {

std::string_view ToString(RunView view) {
    switch (view) {
    case RunView::ClassicScreen:
        return "ClassicScreen";
    case RunView::GameScreen:
        return "GameScreen";
    case RunView::UpgradeScreen:
        return "UpgradeScreen";
    case RunView::GameOverScreen:
        return "GameOverScreen";
    case RunView::LevelCompletedScreen:
        return "LevelCompletedScreen";
    case RunView::SurvivalScreen:
        return "SurvivalScreen";
    case RunView::SurvivalGameOverScreen:
        return "SurvivalGameOverScreen";
    case RunView::SurvivalLevelCompletedScreen:
        return "SurvivalLevelCompletedScreen";
    case RunView::DangerScreen:
        return "DangerScreen";
    case RunView::ReviveScreen:
        return "ReviveScreen";
    case RunView::SettingsView:
        return "SettingsView";
    case RunView::TimeOutWindow:
        return "TimeOutWindow";
    }
    return "unknown view";
}

namespace {

// The answers have to fit together so that a level runs with no screens. In self-play's mainMenu
// state, IsShown gives false, so the upgrade branch is skipped, and TapLabelShown gives true, so
// StartLevel is called.
class NullViews final : public IRunViews {
public:
    void Show(RunView) override {}
    void Hide(RunView) override {}
    bool IsShown(RunView) const override { return false; }
    bool TapLabelShown() const override { return true; }
    bool RetryButtonShown() const override { return true; }
    bool LevelCompletedTapShown() const override { return true; }
    bool ReviveAlreadyUsed() const override { return true; }
    void SetReviveAlreadyUsed(bool) override {}
    void DangerDone() override {}
    void StopTutorialHand() override {}
    void CancelBonusWheel() override {}
    void SetOfflinePopupLastTime(float) override {}
    void ShowOffline(std::function<void()> done) override {
        // No popup will ever close here, so the continuation runs at once; dropping it would leave
        // the caller's next step undone. An empty function is skipped because calling one throws.
        if (done) done();
    }
    void HideGemCounter() override {}
    void OpenSurvivalHomeTab(bool) override {}
};

class NullServices final : public IRunServices {
public:
    void SetHapticsEnabled(bool) override {}
    void VibrateLightImpact() override {}
    void QualityStartLevel() override {}
    void ClearRevives() override {}
    void AnalyticsLevelStart() override {}
    void AnalyticsSurvivalModeEnd(int) override {}
    QvOverride LevelOverride() const override { return {}; }
};

NullViews g_NullViews;
NullServices g_NullServices;
// Borrowed pointers: a bound object must stay alive until another or null is bound, or Get would
// return a dangling reference.
IRunViews* g_Views = nullptr;
IRunServices* g_Services = nullptr;

} // namespace

IRunViews& IRunViews::Get() {
    // Chosen anew at each call, so a reference kept across a Bind still refers to the earlier set.
    return g_Views ? *g_Views : g_NullViews;
}
void IRunViews::Bind(IRunViews* views) {
    g_Views = views;
}
IRunServices& IRunServices::Get() {
    return g_Services ? *g_Services : g_NullServices;
}
void IRunServices::Bind(IRunServices* services) {
    g_Services = services;
}

} // namespace Level
