/*
 * Switches the music and the level world's views as home tabs open and close. PlayScreen opens the
 * game manager, picks a start view from the remote config and the saved level, and undoes both on
 * closing.
 */
#include "meta/home/TabScreens.h"

#include "level/run/RunViews.h"
#include "shell/feedback/SoundManager.h"
#include "shell/flow/FlowContracts.h"
#include "shell/flow/FlowSignals.h"
#include "shell/flow/FlowStates.h"
#include "shell/player/QvPlayerData.h"

namespace Home {

namespace {
void PlayMenuMusic() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuMusic();
}
} // namespace

void PlayScreen::OnOpening() {
    if (_gameManager) _gameManager->Open();
    PlayMenuMusic();
    Game::IRunLoop* run = Game::IRunLoop::Instance();
    // Without a run loop there are no views to choose, but the game manager is open and the music
    // plays by then.
    if (!run) return;
    run->SetSurvival(false);
    Level::IRunViews& views = Level::IRunViews::Get();
    if (!Game::Flow::FlowConfig::PreserveOriginalGame(_remoteConfigManager)) {
        if (_signalHub) _signalHub->Get<Signals::GameModeStartSignal>().Dispatch(Signals::GameMode::Main);
        views.Show(Level::RunView::ClassicScreen);
    } else if (QvPlayerData::levelIndex() < kUpgradeViewFromLevel) {
        // Saved level indexes 0 and 1 get the classic view; from 2 on the upgrade view takes its
        // place.
        views.Hide(Level::RunView::UpgradeScreen);
        views.Show(Level::RunView::ClassicScreen);
    } else {
        views.Show(Level::RunView::UpgradeScreen);
        views.Hide(Level::RunView::ClassicScreen);
    }
}

void PlayScreen::OnClosing() {
    if (_gameManager) _gameManager->Close();
    if (!Game::IRunLoop::Instance()) return;
    Level::IRunViews& views = Level::IRunViews::Get();
    // Hides both views, since which one OnOpening showed is not recorded.
    views.Hide(Level::RunView::UpgradeScreen);
    views.Hide(Level::RunView::ClassicScreen);
}

void PowersScreen::OnOpening() {
    PlayMenuMusic();
}

void UpgradeScreen::OnOpening() {
    PlayMenuMusic();
}

} // namespace Home
