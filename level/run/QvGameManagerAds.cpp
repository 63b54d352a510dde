// Ads with the play pause, the typed pause of the units' bodies and the restarts, most of which
// go through an interstitial.
#include "level/run/QvGameManager.h"

#include "level/run/IdleTimer.h"
#include "level/run/RunLevel.h"
#include "level/run/RunServices.h"
#include "level/run/RunViews.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "shell/boot/MetaServices.h"
#include "shell/feedback/SoundManager.h"
#include "shell/flow/FlowSignals.h"
#include "shell/flow/FlowStates.h"
#include "shell/player/QvPlayerData.h"

using Level::IRunViews;
using Level::RunView;

namespace {

void ReportLevelFinished(Original::GameStatus status) {
    if (Original::IOriginalGame* original = Original::IOriginalGame::Instance())
        original->LevelFinished(status);
}

SoundManager* Sound() {
    return SoundManager::Instance();
}

} // namespace

// Ads with the play pause.

void QvGameManager::PausePlay() {
    // Counted before the ad is requested, so a completion that arrives inside the request finds
    // the count at 1 and undoes it. `paused` is set on top of the time scale because freezing
    // depends on a remote switch, while units must skip steering either way.
    ++m_PausingAds;
    paused = true;
    if (IdleTimer* idle = IdleTimer::Instance()) idle->StopCountdown();
    if (FreezeTimeDuringAds()) {
        GetEngine().GetTime().SetTimeScale(0);
        if (auto* world = GetEngine().FindService<platform::physics::PhysicsWorld>())
            world->SetAutoSimulation(false);
    }
    if (SoundManager* sound = Sound()) sound->StartInterstitial();
}

// With two ads running, the first completion takes the count from 2 to 1 and returns, and the
// second takes it to 0 and resumes. A call with the count already at 0 does not make it negative
// and still restores play.
void QvGameManager::ResumePlay() {
    // Overlapping ads: play resumes with the last completion.
    if (m_PausingAds > 0 && --m_PausingAds > 0) return;
    if (FreezeTimeDuringAds()) {
        if (auto* world = GetEngine().FindService<platform::physics::PhysicsWorld>())
            world->SetAutoSimulation(true);
        GetEngine().GetTime().SetTimeScale(1);
    }
    paused = false;
    if (SoundManager* sound = Sound()) sound->EndInterstitial();
}

void QvGameManager::ShowInterstitial(std::function<void()> done) {
    PausePlay();
    // Copied here because `done` is moved into the closure below.
    InterstitialDone = done;
    // The completion may arrive inside this call; a stale one must not run a newer request's
    // follow-up, so each completion carries its own.
    Brindle::ShowInterstitial([handle = platform::Handle<QvGameManager>(this), done = std::move(done)] {
        QvGameManager* self = handle.Get();
        if (!self) return;
        // Play resumes before the follow-up runs, so a follow-up that requests another ad starts a
        // pause of its own.
        self->ResumePlay();
        if (done) done();
    });
}

void QvGameManager::ShowRewardedVideo(std::function<void(bool)> done, std::string_view rvType) {
    PausePlay();
    RewardedVideoDone = done;
    Brindle::ShowRewardedVideo(
        [handle = platform::Handle<QvGameManager>(this), done = std::move(done)](bool success) {
            QvGameManager* self = handle.Get();
            if (!self) return;
            // Play resumes whether or not the video succeeded; the flag is only handed on to the
            // follow-up, which can tell the two cases apart.
            self->ResumePlay();
            if (done) done(success);
        },
        rvType);
}

bool QvGameManager::IsRewardedVideoAvailable() {
    return Brindle::IsRewardedVideoAvailable();
}

// Acts on the units directly and keeps no count, so it is separate from the ad pause: neither
// `paused` nor the time scale changes.
void QvGameManager::PausePhysics() {
    if (Level::IRunLevel* level = Level::IRunLevel::Get()) {
        for (Crowd::IGuyController* guy : level->GoodGuys())
            guy->Pause();
        for (Crowd::IGuyController* guy : level->BadGuys())
            guy->Pause();
    }
}

void QvGameManager::ResumePhysics() {
    if (Level::IRunLevel* level = Level::IRunLevel::Get()) {
        for (Crowd::IGuyController* guy : level->GoodGuys())
            guy->Resume();
        for (Crowd::IGuyController* guy : level->BadGuys())
            guy->Resume();
    }
}

// Restarts.

void QvGameManager::RestartButtonTapped() {
    DispatchGameModeEnd();
    ReportLevelFinished(Original::GameStatus::quit);
    QvPlayerData::RestartLevel();
    ChangeFlowState<Game::Flow::RestartLevelState>();
    // Three ways to the same reset: after the ad if one is available, at once if the player is
    // ad-free, and otherwise from the offline window's callback. The callbacks hold handles, since
    // the component may be gone when they run.
    if (Brindle::IsInterstitialAvailable()) {
        IRunViews::Get().SetOfflinePopupLastTime(LevelTime());
        ShowInterstitial([handle = platform::Handle<QvGameManager>(this)] {
            if (QvGameManager* self = handle.Get()) self->RestartAfterInterstitial();
        });
    } else if (QvPlayerData::no_ads()) {
        ResetLevel();
    } else {
        IRunViews::Get().ShowOffline([handle = platform::Handle<QvGameManager>(this)] {
            if (QvGameManager* self = handle.Get()) self->ResetLevel();
        });
    }
}

void QvGameManager::RestartSurvivalButtonTapped() {
    // The survival level is read for analytics before ResetLevel touches the player data.
    Level::IRunServices::Get().AnalyticsSurvivalModeEnd(QvPlayerData::survivalLevel());
    // A level in play is quit; one already lost was reported as lost, and between levels none runs.
    if (state == GameState::game) ReportLevelFinished(Original::GameStatus::quit);
    if (signalHub) signalHub->Get<Signals::GameModeEndSignal>().Dispatch(Signals::GameMode::Survival);
    ResetLevel();
    ChangeFlowState<Game::Flow::MainMenuState>();
    IRunViews::Get().OpenSurvivalHomeTab(PreserveOriginalGame());
}

void QvGameManager::RestartSurvivalLevelButtonTapped() {
    if (state == GameState::game) ReportLevelFinished(Original::GameStatus::quit);
    // Survival goes on, so neither the mode-end signal nor a flow change is sent.
    QvPlayerData::RestartLevel();
    ResetLevel();
    IRunViews::Get().Show(RunView::SurvivalScreen);
}

void QvGameManager::RestartAfterInterstitial() {
    platform::log::Info("Interstitial done callback");
    ResetLevel();
}

void QvGameManager::ContinueButtonTapped() {
    // Both level-ups come before the reset, so that SetupLevel reads the new level number when the
    // routine builds.
    QvPlayerData::LevelUp();
    if (Level::IRunLevel* level = Level::IRunLevel::Get()) level->LevelUp();
    ResetLevel();
}

void QvGameManager::SettingsButtonTapped() {
    IRunViews::Get().Show(RunView::SettingsView);
}

void QvGameManager::SetPlayerLevelCheat(int levelIndex) {
    // Stored before the reset so that the rebuild picks it up. An active LevelOverride still wins,
    // as SetupLevel writes its own index over this one.
    QvPlayerData::set_levelIndex(levelIndex);
    ResetLevel();
}
