/*
 * Shows the result of a won survival level as a chain of timed steps. Show hides the parts, adds
 * the saved troops to the score and schedules DelayedShow, which puts an ad or the offline view
 * first when one is due. InterstitialDone then reveals the screen and moves the level on,
 * SaveCoins follows, and it schedules the leaderboard and the next button. Hide cancels the
 * scheduled steps by name, so a step's name must match in both places.
 */
#include "original/survival/SurvivalLevelCompletedScreen.h"

#include "level/course/CoinManager.h"
#include "level/hud/ALeaderBoard.h"
#include "level/hud/GameScreen.h"
#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunLevel.h"
#include "level/run/RunViews.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/player/QvPlayerData.h"

namespace Original {

void SurvivalLevelCompletedScreen::Awake() {
    s_view = this;
    ViewScript::Awake();
    ConnectClick(tapObject, [self = platform::Handle<SurvivalLevelCompletedScreen>(this)] {
        if (SurvivalLevelCompletedScreen* s = self.Get()) s->NextButtonTapped();
    });
}

void SurvivalLevelCompletedScreen::OnDestroy() {
    if (s_view.Get() == this) s_view.Reset();
}

void SurvivalLevelCompletedScreen::Show() {
    // The base Show is not called here but in InterstitialDone, so the screen appears only after
    // the ad step.
    for (auto* part : {&tapObject, &ribbon})
        SetShown(*part, false);
    if (platform::ui::Text* t = _collectedGuysText.Get()) t->GetObject().SetActive(false);
    if (platform::ui::Text* t = levelText.Get()) t->GetObject().SetActive(false);
    m_LeaderboardShown = false;
    Invoke("DelayedShow", delay, [this] { DelayedShow(); });
    fromScore = QvPlayerData::survivalScore;
    const Level::IRunLevel* level = Level::IRunLevel::Get();
    const int saved = level ? static_cast<int>(level->GoodGuys().size()) : 0;
    // The score changes now while the leaderboard shows it later, so both ends are kept: with 40
    // before and 12 troops saved, fromScore is 40 and toScore 52. Without a run level nothing is
    // added.
    QvPlayerData::survivalScore += saved;
    toScore = QvPlayerData::survivalScore;
    m_SavedText = std::to_string(saved);
    if (platform::ui::Text* t = _collectedGuysText.Get()) t->SetText(m_SavedText);
    if (Level::Hud::ALeaderBoard* board = leaderBoard.Get()) board->Hide();
}

void SurvivalLevelCompletedScreen::Hide() {
    ViewScript::Hide();
    CancelInvoke("DelayedShow");
    CancelInvoke("InterstitialDone");
    CancelInvoke("ShowNextButton");
    CancelInvoke("SaveCoins");
    CancelInvoke("ShowLeaderboard");
}

void SurvivalLevelCompletedScreen::DelayedShow() {
    auto done = [self = platform::Handle<SurvivalLevelCompletedScreen>(this)] {
        if (SurvivalLevelCompletedScreen* s = self.Get()) s->InterstitialDone();
    };
    // The first test that holds decides, and each way leads to InterstitialDone: after the ad, at
    // once for players without ads, or after the offline view.
    if (Level::Hud::HudServices::InterstitialAvailable()) {
        Level::IRunViews::Get().SetOfflinePopupLastTime(
            static_cast<float>(GetEngine().GetTime().TimeSinceStart()));
        Level::Hud::HudServices::ShowInterstitial(done);
    } else if (QvPlayerData::no_ads()) {
        InterstitialDone();
    } else {
        Level::IRunViews::Get().ShowOffline(done);
    }
}

void SurvivalLevelCompletedScreen::InterstitialDone() {
    ViewScript::Show();
    SetShown(ribbon, true);
    // Built before LevelUp, so the text names the level just finished even though the player's
    // level moves on below.
    m_LevelText = Level::Hud::HudServices::Text("level-x-completed", QvPlayerData::survivalLevel());
    if (platform::ui::Text* t = levelText.Get()) {
        t->SetText(m_LevelText);
        t->GetObject().SetActive(true);
    }
    Invoke("SaveCoins", 1, [this] { SaveCoins(); });
    QvPlayerData::LevelUp();
    if (Level::IRunLevel* level = Level::IRunLevel::Get()) level->LevelUp();
    if (Level::Hud::GameScreen* game = Level::Hud::GameScreen::view()) game->Hide();
    SetShown(confetti, true);
}

void SurvivalLevelCompletedScreen::SaveCoins() {
    if (CoinManager* coins = CoinManager::Instance()) coins->SaveCoins();
    Level::Hud::HudServices::VibrateSuccess();
    // Counted from SaveCoins, itself 1 s after the screen appears: the leaderboard comes at 1.2 s
    // and the next button at 3 s.
    Invoke("ShowLeaderboard", 0.2f, [this] { ShowLeaderboard(); });
    Invoke("ShowNextButton", 2, [this] { ShowNextButton(); });
}

void SurvivalLevelCompletedScreen::ShowLeaderboard() {
    platform::ui::Text* saved = _collectedGuysText.Get();
    // The text was filled in Show but kept hidden until now, when its rect goes to the board for
    // both icon arguments. Without the label, both are null.
    if (saved) saved->GetObject().SetActive(true);
    m_LeaderboardShown = true;
    auto* icon = saved ? saved->GetObject().GetComponent<platform::ui::RectTransform>() : nullptr;
    if (Level::Hud::ALeaderBoard* board = leaderBoard.Get()) board->Show(fromScore, toScore, icon, icon);
}

void SurvivalLevelCompletedScreen::ShowNextButton() {
    // The tap area stays hidden until here, so an early tap cannot leave the screen before the
    // coins are saved and the board is shown.
    SetShown(tapObject, true);
}

void SurvivalLevelCompletedScreen::NextButtonTapped() {
    if (QvGameManager* loop = QvGameManager::Instance()) loop->ClickScreen();
}

} // namespace Original
