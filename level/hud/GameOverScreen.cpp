/*
 * Keeps the player on the lost run for a moment, then opens the ways out. Show resets the view,
 * picks one of two pictures and starts GameOver_CR, which reveals the buttons after the delay.
 * Retry is handed to the run manager, while back changes the game flow's state and then hides the
 * view.
 */
#include "level/hud/GameOverScreen.h"

#include "level/run/QvGameManager.h"
#include "platform/log/Log.h"
#include "shell/boot/MetaServices.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/GameFSM.h"
#include "shell/monetization/Brindle.h"

namespace Level::Hud {

void GameOverScreen::Awake() {
    s_view = this;
    ViewScript::Awake();
    Part(retryButton, "RetryButton");
    Part(backButton, "BackButton");
    Part(fakeCP, "FakeCP");
    Part(defeatedImage, "DefeatedImage");
    // The click holds a handle instead of a bare pointer, so a tap that arrives after the screen
    // is destroyed does nothing.
    ConnectClick(retryButton, [self = platform::Handle<GameOverScreen>(this)] {
        if (GameOverScreen* screen = self.Get()) screen->RestartButtonTapped();
    });
}

void GameOverScreen::OnEnable() {
    // The token is kept so that OnDisable can remove this handler; otherwise each re-enable would
    // stack another one on the button.
    m_BackToken = ConnectClick(backButton, [self = platform::Handle<GameOverScreen>(this)] {
        if (GameOverScreen* screen = self.Get()) screen->BackButtonTapped();
    });
}

void GameOverScreen::OnDisable() {
    DisconnectClick(backButton, m_BackToken);
    m_BackToken = 0;
}

void GameOverScreen::OnDestroy() {
    if (s_view.Get() == this) s_view.Reset();
}

void GameOverScreen::Show() {
    ViewScript::Show();
    SetShown(retryButton, false);
    SetShown(backButton, false);
    m_RibbonState = "Bounce";
    auto globals = QvGameManager::gameGlobalsRemoteTune();
    // Without remote globals, the default member value of GameGlobalsRemote decides.
    const bool crossPromo =
        globals ? globals->crossPromoAtGameOver : GameGlobalsRemote{}.crossPromoAtGameOver;
    SetShown(fakeCP, crossPromo);
    SetShown(defeatedImage, !crossPromo);
    if (crossPromo) Brindle::ShowCrossPromo();
    // A countdown left from an earlier Show has to go first: shown again after 0.6 s, the old one
    // would reveal the buttons 0.4 s later instead of after a full second.
    StopRoutine(kRetryRoutine);
    StartRoutine(kRetryRoutine, GameOver_CR());
}

platform::Routine GameOverScreen::GameOver_CR() {
    co_await platform::WaitForSeconds{kRetryDelaySeconds};
    SetShown(retryButton, true);
    if (!QvGameManager::PreserveOriginalGame()) SetShown(backButton, true);
}

void GameOverScreen::Hide() {
    ViewScript::Hide();
    Brindle::HideCrossPromo();
}

void GameOverScreen::RestartButtonTapped() {
    if (QvGameManager* run = QvGameManager::Instance()) run->RestartButtonTapped();
}

void GameOverScreen::BackButtonTapped() {
    if (!active() || !BackShown()) return;
    if (_gameFsm)
        _gameFsm->ChangeState<Game::Flow::MainMenuState>();
    else
        platform::log::Warning("GameOverScreen: no game flow to go back to the main menu with");
    Hide();
}

} // namespace Level::Hud
