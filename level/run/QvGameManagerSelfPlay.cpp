// The self-play driver: plays the level unattended while the creatives panel's entry is on.
#include "level/run/QvGameManager.h"

#include "level/run/RunLevel.h"
#include "level/run/RunServices.h"
#include "level/run/RunViews.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"

using Level::RunView;

void QvGameManager::HandleSelfPlaying() {
    const int64_t frame = GetEngine().GetTime().FrameCount();
    if (frame % kSelfPlayEvery != 0) return;
    Level::IRunViews& views = Level::IRunViews::Get();
    switch (state) {
    case GameState::mainMenu:
        // Not under the upgrade screen: its play button rebuilds the level, then the start
        // screen waits for the swipe.
        if (frame % kSelfPlayStartEvery != 0) break;
        if (views.IsShown(RunView::UpgradeScreen))
            views.PlayFromUpgradeScreen();
        else if (views.TapLabelShown())
            StartLevel();
        break;
    case GameState::game:
        cancelButtonTapped = false;
        if (views.IsShown(RunView::SurvivalScreen)) views.Hide(RunView::SurvivalScreen);
        if (LevelTime() - startTime > kSelfPlayGiveUpSeconds && m_SelfPlayGaveUpFor != startTime) {
            m_SelfPlayGaveUpFor = startTime; // once: the restart's interstitial keeps the state a while
            platform::log::Warningf("self-play: no result after {} s, the level restarts",
                                    kSelfPlayGiveUpSeconds);
            RestartButtonTapped();
            break;
        }
        SelfPlayDig();
        break;
    case GameState::gameover:
        // Not under the revive offer nor its video; the survival game-over screen takes its own
        // choices (revive, retry) in self-play.
        if (frame % kSelfPlayEndScreenEvery == 0 && !views.IsShown(RunView::ReviveScreen) && !paused &&
            !isSurvival)
            ClickScreen();
        break;
    case GameState::levelCompleted:
        if (frame % kSelfPlayEndScreenEvery != 0) break;
        // Past the end screen (in the chest room, say) a tap would run the level's end again.
        if (!views.IsShown(RunView::LevelCompletedScreen) &&
            !views.IsShown(RunView::SurvivalLevelCompletedScreen))
            break;
        if (views.IsShown(RunView::LevelCompletedScreen) && !cancelButtonTapped) {
            views.CancelBonusWheel();
            cancelButtonTapped = true;
        }
        ClickScreen();
        break;
    case GameState::upgrade:
        HideUpgradeScreen();
        break;
    case GameState::loading:
    case GameState::raiding:
        if (m_UnhandledLogged != state)
            platform::log::Warningf("unhandeled Selfplaying state: {}", ToString(state));
        m_UnhandledLogged = state;
        return;
    }
    m_UnhandledLogged.reset();
}

void QvGameManager::SelfPlayDig() {
    platform::Vec2 from{0, 0};
    Level::IRunLevel* level = Level::IRunLevel::Get();
    if (level && !level->GoodGuys().empty()) {
        auto guys = level->GoodGuys();
        platform::Vec3 at =
            guys[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(guys.size())))]->Position();
        from = {at.x, at.y};
    } else if (Crowd::ICrowdFollow* camera = Crowd::ICrowdFollow::Instance()) {
        from = {0, camera->Position().y + 4};
    }
    const float r1 = platform::Random::Value();
    const float r2 = platform::Random::Value();
    if (Delvo::RuntimeCircleClipper* digger = Delvo::RuntimeCircleClipper::Instance())
        digger->CutRoundedLine(from, platform::Vec2{from.x + 4 * r2 - 2, from.y + 3 * r1},
                               kSelfPlayDigRadius);
    if (Powers::IPowerManager* powers = Powers::IPowerManager::Instance())
        powers->IncrementMissionProgress(0 /* Grass */, 1);
    if (auto globals = gameGlobalsRemoteTune(); globals && globals->hapticDigging)
        Level::IRunServices::Get().VibrateLightImpact();
}
