/*
 * Switches the in-level controls between normal play, survival and the start screen, and passes
 * their taps on. Show offers restart or quit depending on the mode, and ShowStartControls takes
 * both away in favour of the tutorial hand. Restart goes straight to the run manager; quit goes
 * first to the survivalQuit callback if one is set, and otherwise ends the run here.
 */
#include "level/hud/GameScreen.h"

#include "level/hud/GemUIAnimator.h"
#include "level/hud/TutorialHand.h"
#include "level/run/IdleTimer.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunViews.h"
#include "platform/core/Engine.h"
#include "shell/flow/FlowSignals.h"

namespace Level::Hud {

void GameScreen::Awake() {
    s_view = this;
    ViewScript::Awake();
    Part(overlay, "Overlay");
    Part(restartButton, "RestartButton");
    Part(quitButton, "QuitButton");
    ConnectClick(restartButton, [self = platform::Handle<GameScreen>(this)] {
        if (GameScreen* screen = self.Get()) screen->RestartButtonTapped();
    });
    ConnectClick(quitButton, [self = platform::Handle<GameScreen>(this)] {
        if (GameScreen* screen = self.Get()) screen->QuitButtonTapped();
    });
    // A hand that is already assigned is kept; otherwise one is built under this view's container.
    if (!tutHand.Get()) {
        platform::Object* handObject = GetEngine().CreateObject("TutorialHand", &Container());
        tutHand = handObject->AddComponent<TutorialHand>();
    }
}

void GameScreen::OnDestroy() {
    if (s_view.Get() == this) s_view.Reset();
}

bool GameScreen::TutorialHandShown() const {
    const TutorialHand* hand = tutHand.Get();
    return hand && hand->GetObject().ActiveSelf();
}

void GameScreen::SetTutorialHandShown(bool shown) {
    if (TutorialHand* hand = tutHand.Get()) hand->GetObject().SetActive(shown);
}

void GameScreen::Show() {
    ViewScript::Show();
    if (GemUIAnimator* gems = GemUIAnimator::instance()) gems->Show();
    if (QvGameManager::isSurvival) {
        SetShown(restartButton, false);
        SetShown(quitButton, true);
    } else {
        // Outside survival, restart stays hidden as long as the upgrade screen is up.
        SetShown(restartButton, !IRunViews::Get().IsShown(RunView::UpgradeScreen));
        SetShown(quitButton, false);
    }
}

void GameScreen::Hide() {
    if (platform::Object* o = overlay.Get())
        for (size_t i = 0; i < o->ChildCount(); ++i)
            GetEngine().Destroy(o->Child(i));
    ViewScript::Hide();
    SetShown(restartButton, false);
    SetShown(quitButton, false);
}

// Has to come after Show when both are called, because Show turns one of the two buttons on again.
void GameScreen::ShowStartControls() {
    SetShown(quitButton, false);
    SetShown(restartButton, false);
    SetTutorialHandShown(true);
}

void GameScreen::RestartButtonTapped() {
    if (QvGameManager* run = QvGameManager::Instance()) run->RestartButtonTapped();
}

void GameScreen::QuitButtonTapped() {
    // The callback takes over the whole quit: nothing below runs, so no mode-end signal is sent
    // from here.
    if (QvGameManager::isSurvival && survivalQuit) {
        survivalQuit();
        return;
    }
    QvGameManager* run = QvGameManager::Instance();
    if (!run) return;
    // No survival screen to hold revive charges: the run ends.
    run->RestartSurvivalButtonTapped();
    // The hub is optional: without it the run is still restarted, only nobody is told. The mode is
    // read after the restart call, so the signal carries the mode in force at that point.
    if (run->signalHub)
        run->signalHub->Get<Signals::GameModeEndSignal>().Dispatch(
            QvGameManager::isSurvival ? Signals::GameMode::Survival : Signals::GameMode::Main);
}

// The idle window's resume starts the countdown again; with no idle timer the tap has no effect.
void GameScreen::ContinueButtonTapped() {
    if (IdleTimer* idle = IdleTimer::Instance()) idle->StartCountdown();
}

} // namespace Level::Hud
