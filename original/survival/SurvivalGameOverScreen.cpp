/*
 * Decides what follows a lost survival level: a revive charge, a video revive or the final score.
 * Show clears the state of the last visit and starts one of these from the counters in
 * SurvivalScreen's run and from whether a video is available. The video offer is a per-frame
 * countdown that shares lerpValue and m_VideoPending with the tap and its result: the tap holds
 * it, and the result restarts or stops it. Once the leaderboard is up, m_Ended makes later taps
 * and video results do nothing.
 */
#include "original/survival/SurvivalGameOverScreen.h"

#include "level/hud/ALeaderBoard.h"
#include "level/hud/GameScreen.h"
#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "original/analytics/QvAnalyticsManager.h"
#include "original/survival/SurvivalScreen.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"

#include <cmath>

namespace Original {

namespace {

void DesignEvent(std::string_view name, std::optional<double> value = std::nullopt) {
    if (QvAnalyticsManager* analytics = QvAnalyticsManager::instance()) analytics->DesignEvent(name, value);
}

void SetText(const platform::Handle<platform::ui::Text>& text, std::string_view value) {
    if (platform::ui::Text* t = text.Get()) t->SetText(value);
}

} // namespace

void SurvivalGameOverScreen::Awake() {
    s_view = this;
    ViewScript::Awake();
    auto self = platform::Handle<SurvivalGameOverScreen>(this);
    ConnectClick(reviveButton, [self] {
        if (SurvivalGameOverScreen* s = self.Get()) s->OnReviveClicked();
    });
    ConnectClick(retryButton, [self] {
        if (SurvivalGameOverScreen* s = self.Get()) s->RestartButtonTapped();
    });
}

void SurvivalGameOverScreen::OnDestroy() {
    // A newer screen may have taken s_view in its Awake, and its entry must stay.
    if (s_view.Get() == this) s_view.Reset();
}

// At progress 0.5, 2.5 rounds to 2 and the figure is 3; at 0.95, 4.75 rounds to 5 and it is 0. The
// figure 5 therefore stays for only about the first half second. A last step slightly past 1, such
// as 1.05, still gives 0.
int SurvivalGameOverScreen::CountdownFigure(float progress) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(kCountdownSeconds - std::nearbyint(kCountdownSeconds * progress));
}

void SurvivalGameOverScreen::SetHeading(std::string text) {
    m_Heading = std::move(text);
    SetText(headingLabel, m_Heading);
}

void SurvivalGameOverScreen::Show() {
    ViewScript::Show();
    m_Ended = false;
    m_VideoPending = false;
    m_SelfPlayFrames = 0;
    SetShown(retryButton, false);
    SetShown(reviveButton, false);
    SetShown(reviveAnim, false);
    if (Level::Hud::ALeaderBoard* board = leaderboard.Get()) board->Hide();
    if (Level::Hud::GameScreen* game = Level::Hud::GameScreen::view())
        if (platform::Object* quit = game->quitButton.Get()) quit->SetActive(false);
    SetHeading(Level::Hud::HudServices::Text("survival-no-troops"));
    SurvivalScreen* screen = SurvivalScreen::view();
    SurvivalRun* run = screen ? &screen->run : nullptr;
    // Both routines are stopped by name, so a second Show cannot leave two countdowns adding to
    // the same lerpValue.
    StopRoutine(kExtraLifeRoutine);
    StopRoutine(kVideoOfferRoutine);
    // A charge goes before a video. With reviveLevel 1 and reviveUsed false the charge is spent; a
    // later loss with reviveUsed still true goes on to the video, as long as reviveRVUsed is below
    // reviveRVLimit. Without a survival screen there is no run, and the leaderboard comes at once.
    if (run && run->reviveLevel > 0 && !run->reviveUsed)
        StartRoutine(kExtraLifeRoutine, ExtraLife());
    else if (run && Level::Hud::HudServices::RewardedVideoAvailable() &&
             run->reviveRVUsed < run->reviveRVLimit)
        StartRoutine(kVideoOfferRoutine, VideoOffer());
    else
        ShowLeaderboard();
}

void SurvivalGameOverScreen::Hide() {
    StopRoutine(kExtraLifeRoutine);
    StopRoutine(kVideoOfferRoutine);
    ViewScript::Hide();
}

platform::Routine SurvivalGameOverScreen::ExtraLife() {
    if (SurvivalScreen* screen = SurvivalScreen::view()) {
        // The charge is paid before the first wait, so the run's counters are already right while
        // the animation plays. The restart follows 1.25 s after the start: 0.25 s of waiting, then
        // 1 s of animation.
        --screen->run.reviveLevel;
        screen->run.reviveUsed = true;
    }
    co_await platform::WaitForSeconds{kChargeWait};
    SetShown(reviveAnim, true);
    // Not stopped with this screen: the level's reset hides it.
    Invoke("RestartSurvivalLevelButtonTapped", kChargeRestart, [] {
        if (QvGameManager* loop = QvGameManager::Instance()) loop->RestartSurvivalLevelButtonTapped();
    });
}

platform::Routine SurvivalGameOverScreen::VideoOffer() {
    SetShown(reviveButton, true);
    lerpValue = 0;
    m_Countdown = std::to_string(CountdownFigure(0));
    SetText(countdownLabel, m_Countdown);
    for (;;) {
        co_await platform::WaitForNextFrame{};
        // Tested a frame after the value was raised, so the figure 0 is drawn before the offer
        // closes.
        if (lerpValue >= 1) {
            ShowLeaderboard();
            co_return;
        }
        // Held while the video shows: a countdown that ran out under the ad would end a run the
        // video then revives.
        if (m_VideoPending) continue;
        // Progress is a share of five seconds: a frame of 0.02 s adds 0.004, so the offer lasts
        // about 250 such frames.
        lerpValue += GetEngine().GetTime().DeltaTime() / kCountdownSeconds;
        m_Countdown = std::to_string(CountdownFigure(lerpValue));
        SetText(countdownLabel, m_Countdown);
    }
}

void SurvivalGameOverScreen::OnReviveClicked() {
    if (m_VideoPending || m_Ended) return;
    // Unscaled time, so the fail-safe in ShowRVResult measures real seconds even if the game's
    // time scale changes during the ad.
    reviveClickTime = GetEngine().GetTime().UnscaledTime();
    m_VideoPending = true;
    Level::Hud::HudServices::RequestRewarded(
        [self = platform::Handle<SurvivalGameOverScreen>(this)](bool success) {
            if (SurvivalGameOverScreen* s = self.Get()) s->ShowRVResult(success);
        },
        kRevivePlacement, reviveButton.Get());
}

void SurvivalGameOverScreen::ShowRVResult(bool success) {
    m_VideoPending = false;
    if (m_Ended) return;
    const double elapsed = GetEngine().GetTime().UnscaledTime() - reviveClickTime;
    // A failure 0.8 s after the tap keeps the offer: VideoOffer is still running, and setting
    // lerpValue to 0 gives the player the full five seconds again. A failure after 6 s counts as a
    // skipped video and ends the run.
    if (!success && elapsed < kFailSafeSeconds) {
        platform::log::Infof("RV was aborted too quickly! t={} secs", elapsed);
        lerpValue = 0;
        DesignEvent("Survival-Revive-Fail-safe");
        return;
    }
    StopRoutine(kExtraLifeRoutine);
    // The countdown has to stop before either outcome, or it would run on and call ShowLeaderboard
    // during a revived level.
    StopRoutine(kVideoOfferRoutine);
    if (success) {
        DesignEvent("Survival-Revive-Success");
        if (QvGameManager* loop = QvGameManager::Instance()) loop->RestartSurvivalLevelButtonTapped();
        if (SurvivalScreen* screen = SurvivalScreen::view()) ++screen->run.reviveRVUsed;
        return;
    }
    DesignEvent("Survival-Revive-Skipped");
    ShowLeaderboard();
}

void SurvivalGameOverScreen::ShowLeaderboard() {
    // Reached from Show, the countdown and a skipped video; the flag keeps the score and the
    // analytics event to one per Show.
    if (m_Ended) return;
    m_Ended = true;
    SetHeading(Level::Hud::HudServices::Text("survival-ended"));
    SetText(troopsLabel, std::to_string(QvPlayerData::survivalScore));
    SetText(bestLabel, std::to_string(QvPlayerData::bestSurvivalScore()));
    SetShown(reviveButton, false);
    if (Level::Hud::ALeaderBoard* board = leaderboard.Get()) {
        platform::ui::Text* troops = troopsLabel.Get();
        // The board counts from 0 to the whole run's score, with the troops label's rect passed
        // along when there is one.
        board->Show(0, QvPlayerData::survivalScore, nullptr,
                    troops ? troops->GetObject().GetComponent<platform::ui::RectTransform>() : nullptr);
    }
    SetShown(retryButton, true);
    const int level = QvPlayerData::survivalLevel();
    platform::log::Infof("survival mode ended on level:{}", level);
    DesignEvent("SurvivalModeEnded", level);
}

void SurvivalGameOverScreen::RestartButtonTapped() {
    // The survival screen handles the restart when it exists; the run loop is asked directly only
    // without it.
    if (SurvivalScreen* screen = SurvivalScreen::view()) {
        screen->RestartSurvivalLevelButtonTapped();
    } else if (QvGameManager* loop = QvGameManager::Instance()) {
        loop->RestartSurvivalButtonTapped();
    }
}

// Self-play: takes the video revive when offered, and retries from the final score.
void SurvivalGameOverScreen::Update() {
    if (!QvPlayerDataHost::Get().SelfPlaying() || !active()) return;
    ++m_SelfPlayFrames;
    // The equality gives one video request per count. If it fails, the countdown runs out and the
    // retry below takes over; the count has usually passed 180 by then, so the retry follows at
    // once.
    if (ReviveShown() && !m_VideoPending && m_SelfPlayFrames == 60) OnReviveClicked();
    if (RetryShown() && m_SelfPlayFrames >= 180) {
        m_SelfPlayFrames = 0;
        RestartButtonTapped();
    }
}

} // namespace Original
