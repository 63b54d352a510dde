/*
 * Runs the upgrade screen from its first display to the return into play. Awake publishes the main
 * copy through s_view, and Start subscribes to the classic button set, so a finished raise comes
 * back through ShowUpgraded into Show and the whole screen is redrawn. Show turns digging off and
 * Hide turns it on again, so the two have to be paired. Closing runs through QvGameManager first,
 * then the mode signal, then the state change.
 */
#include "original/upgrades/UpgradeScreen.h"

#include "level/hud/GameScreen.h"
#include "level/hud/GemUIAnimator.h"
#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "original/upgrades/UpgradeCamManager.h"
#include "original/upgrades/UpgradeUnitsButtons.h"
#include "original/widgets/LevelProgressScript.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "shell/flow/FlowSignals.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/GameFSM.h"
#include "shell/player/QvPlayerData.h"

namespace Original {

void UpgradeScreen::Awake() {
    // The second copy leaves before it touches s_view, so view() keeps pointing at the main
    // screen.
    if (!mainUpgradeScreen) {
        GetObject().SetActive(false);
        return;
    }
    s_view = this;
    ViewScript::Awake();
    Part(closeButton, "CloseButton");
    ConnectClick(closeButton, [self = platform::Handle<UpgradeScreen>(this)] {
        if (UpgradeScreen* screen = self.Get()) screen->CloseButtonTapped();
    });
    ConnectClick(settingsButton, [self = platform::Handle<UpgradeScreen>(this)] {
        if (UpgradeScreen* screen = self.Get()) screen->SettingsButtonTapped();
    });
}

void UpgradeScreen::Start() {
    if (!mainUpgradeScreen) return;
    if (UpgradeUnitsButtons* set = _upgradesClassic.Get()) {
        // The lambda holds a bare `this`, so OnDestroy has to remove it by this token before the
        // screen is gone.
        m_UpgradedToken = set->OnUpgraded.Add([this](bool success) { ShowUpgraded(success); });
        m_Listening = true;
    }
}

void UpgradeScreen::OnDestroy() {
    if (m_Listening)
        if (UpgradeUnitsButtons* set = _upgradesClassic.Get()) set->OnUpgraded.Remove(m_UpgradedToken);
    // Only the published copy clears the pointer; the end of a second copy leaves the main screen
    // reachable.
    if (s_view.Get() == this) s_view.Reset();
}

UpgradeUnitsButtons* UpgradeScreen::upgrades() const {
    return QvGameManager::PreserveOriginalGame() ? _upgradesClassic.Get() : _upgradesZun.Get();
}

void UpgradeScreen::Show() {
    ++m_Shows;
    if (Level::Hud::GemUIAnimator* gems = Level::Hud::GemUIAnimator::instance()) gems->Show();
    m_LevelText = Level::Hud::HudServices::Text("level-game", QvPlayerData::levelNumber());
    if (platform::ui::Text* t = levelLabel.Get()) t->SetText(m_LevelText);
    if (Level::Hud::GameScreen* game = Level::Hud::GameScreen::view()) {
        game->ShowStartControls(); // restart and quit hidden
        game->SetTutorialHandShown(false);
    }
    if (UpgradeCamManager* stage = UpgradeCamManager::Instance()) stage->ShowGuys();
    // The menu leads to survival, which is not open here.
    SetShown(menuButton, false);
    ViewScript::Show();
    if (Widgets::LevelProgressScript* progress = levelProgress.Get()) progress->Show();
    if (UpgradeUnitsButtons* set = _upgradesClassic.Get()) set->Show();
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(false);
}

void UpgradeScreen::Hide() {
    // The stage and the view are taken down only while the screen is up, but digging and the
    // forced video offer are reset on every call, so Hide on a hidden screen still restores both.
    if (active()) {
        if (UpgradeCamManager* stage = UpgradeCamManager::Instance()) stage->Hide();
        ViewScript::Hide();
    }
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(true);
    if (UpgradeUnitsButtons* set = _upgradesClassic.Get()) set->ResetForcedRV();
}

// A failed video also ends here: the effect is skipped, yet Show runs and counts one more step
// toward the next forced video offer.
void UpgradeScreen::ShowUpgraded(bool success) {
    if (success)
        if (platform::Object* fx = UpgradeFX.Get()) fx->SetActive(true);
    Show();
}

void UpgradeScreen::CloseButtonTapped() {
    QvGameManager* run = QvGameManager::Instance();
    // Without a running game the tap does nothing at all; neither the signal nor the state change
    // goes out alone.
    if (!run) return;
    run->HideUpgradeScreen();
    if (run->signalHub) run->signalHub->Get<Signals::GameModeStartSignal>().Dispatch(Signals::GameMode::Main);
    if (_gameFsm) _gameFsm->ChangeState<Game::Flow::GamePlayState>();
}

void UpgradeScreen::SettingsButtonTapped() {
    if (QvGameManager* run = QvGameManager::Instance()) run->SettingsButtonTapped();
    Level::Hud::HudServices::ShowInterstitial({});
}

} // namespace Original
