/*
 * Watches for a player who has stopped playing: time adds up only while the screen is untouched
 * and the crowd camera, if there is one, sleeps. Past the limit it blocks touch and digging and
 * shows the time-out window, or restarts the run when the game plays itself. StartCountdown undoes
 * the block and arms the timer again.
 */
#include "level/run/IdleTimer.h"

#include "framework/commons/TouchManager.h"
#include "level/run/LevelEndManager.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunViews.h"
#include "level/terrain/RuntimeCircleClipper.h"
#include "platform/core/Engine.h"
#include "shell/player/QvPlayerDataHost.h"

using LudrekVantorel::Commons::Controls::TouchManager;

namespace {
void SetTouchEnabled(bool enabled) {
    if (TouchManager::instance) TouchManager::instance->SetEnabled(enabled);
}
} // namespace

void IdleTimer::Awake() {
    s_instance = this;
}

void IdleTimer::Start() {
    TouchManager* touch = TouchManager::instance;
    if (!touch) return;
    // Remembered so that OnDestroy unsubscribes from this same input, even if the static instance
    // has changed by then.
    m_Touch = touch;
    m_DownToken = touch->OnTouchDown.Add([this] { m_TouchingScreen = true; });
    m_UpToken = touch->OnTouchUp.Add([this] { m_TouchingScreen = false; });
}

void IdleTimer::OnDestroy() {
    // The callbacks capture this timer, so they must be removed before it goes.
    if (auto* touch = dynamic_cast<TouchManager*>(m_Touch.Get())) {
        touch->OnTouchDown.Remove(m_DownToken);
        touch->OnTouchUp.Remove(m_UpToken);
    }
    if (s_instance.Get() == this) s_instance.Reset();
}

void IdleTimer::Init() {
    SetTouchEnabled(true);
    Level::IRunViews::Get().Hide(Level::RunView::TimeOutWindow);
    // The elapsed time is left alone here; StartCountdown clears it.
    m_Counting = false;
}

void IdleTimer::StartCountdown() {
    SetTouchEnabled(true);
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(true);
    Level::IRunViews::Get().Hide(Level::RunView::TimeOutWindow);
    m_Counting = true;
    m_TimePassed = 0;
}

void IdleTimer::StopCountdown() {
    Level::IRunViews::Get().Hide(Level::RunView::TimeOutWindow);
    m_Counting = false;
    m_TimePassed = 0;
}

void IdleTimer::Update() {
    if (QvGameManager::isSurvival || !m_Counting) return;
    // Entering the level end pauses the count without clearing it.
    if (LevelEndManager* end = LevelEndManager::Instance(); end && end->levelEndEntered()) return;
    Crowd::ICrowdFollow* camera = Crowd::ICrowdFollow::Instance();
    if (m_TouchingScreen || (camera && !camera->Sleeping())) {
        m_TimePassed = 0;
        return;
    }
    m_TimePassed += GetEngine().GetTime().DeltaTime();
    QvGameManager* run = QvGameManager::Instance();
    // The time still adds up outside the game state, but nothing happens until the run is in it.
    if (m_TimePassed <= maxIdleSeconds || !run || run->state != GameState::game) return;
    if (QvPlayerDataHost::Get().SelfPlaying()) {
        run->RestartButtonTapped();
        return;
    }
    // Repeated each frame while the idle time stays above the limit.
    SetTouchEnabled(false);
    Delvo::RuntimeCircleClipper::SetDiggingEnabled(false);
    Level::IRunViews::Get().Show(Level::RunView::TimeOutWindow);
}
