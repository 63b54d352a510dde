/*
 * Runs the reward sequence after a completed level as a chain of timed steps. Show resets the
 * view, DelayedShow plays an interstitial or the offline popup, and InterstitialDone reveals the
 * view. SaveCoins then banks the coins, either after a short wait or once the bonus wheel has
 * settled its multiplier, and schedules the leaderboard and the tap target. fromScore, toScore and
 * bonusMultiplier carry state between the steps, so a coin total for fromScore has to be read
 * before the bank and one for toScore after it.
 */
#include "level/hud/LevelCompletedScreen.h"

#include "level/course/CoinManager.h"
#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunLevel.h"
#include "level/run/RunViews.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/feedback/SoundManager.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvGameGlobals.h"
#include "shell/player/QvPlayerData.h"

#include <cmath>

namespace Level::Hud {

namespace {

// With no remote globals at hand, the answer is the default that a fresh GameGlobalsRemote
// carries.
bool CrossPromoAtLevelComplete() {
    auto globals = QvGameManager::gameGlobalsRemoteTune();
    return globals ? globals->crossPromoAtLevelComplete : GameGlobalsRemote{}.crossPromoAtLevelComplete;
}

// Null when the label or its rect is missing, so the leaderboard may be given null for either.
platform::ui::RectTransform* Rect(const platform::Handle<platform::ui::Text>& label) {
    const platform::ui::Text* text = label.Get();
    return text ? text->GetComponent<platform::ui::RectTransform>() : nullptr;
}

int Survivors() {
    Level::IRunLevel* level = Level::IRunLevel::Get();
    return level ? static_cast<int>(level->GoodGuys().size()) : 0;
}

} // namespace

void LevelCompletedScreen::RaiseLevel() {
    QvPlayerData::LevelUp();
    if (Level::IRunLevel* level = Level::IRunLevel::Get()) level->LevelUp();
}

void LevelCompletedScreen::Awake() {
    s_view = this;
    ViewScript::Awake();
    Part(tapObject, "TapObject");
    Part(restartButton, "RestartButton");
    Part(totalGems, "TotalGems");
    Part(fakeCP, "FakeCP");
    ConnectClick(tapObject, [self = platform::Handle<LevelCompletedScreen>(this)] {
        if (LevelCompletedScreen* screen = self.Get()) screen->NextButtonTapped();
    });
}

// Decided once here. Outside survival, Show uses it to choose what fromScore counts and SaveCoins
// to choose toScore, so a change between the two would mix troops with coins.
void LevelCompletedScreen::Start() {
    isTroopsLeaderBoard = HudServices::Cohort().value_or("") != kTroopsBoardOffCohort;
}

void LevelCompletedScreen::OnDestroy() {
    // A newer screen may already have taken s_view in its Awake; only the current holder clears
    // it.
    if (s_view.Get() == this) s_view.Reset();
}

// The mirror is kept even when the label is missing, so GemsText, GuysText and LevelText still
// answer.
void LevelCompletedScreen::SetText(platform::Handle<platform::ui::Text>& label, std::string& mirror,
                                   std::string text) {
    mirror = std::move(text);
    if (platform::ui::Text* t = label.Get()) t->SetText(mirror);
}

// Can only hide: true does nothing, as InterstitialDone opens the wheel itself.
void LevelCompletedScreen::SetWheelShown(bool shown) {
    if (ABonusWheel* wheel = bonusRV.Get(); wheel && !shown) wheel->Hide();
}

void LevelCompletedScreen::Show() {
    // The view itself stays hidden until the interstitial is over.
    SetShown(restartButton, !QvGameGlobals::hideRestartButtonInLevelCompleted);
    m_GuysTextShown = m_LevelTextShown = false;
    SetShown(tapObject, false);
    SetShown(totalGems, false);
    bonusMultiplier = 1;
    SetWheelShown(false);
    CoinManager* coins = CoinManager::Instance();
    const float multiplier = coins ? coins->multiplier : 1.0f;
    const auto collected =
        static_cast<float>(QvPlayerData::collectedCoins() + QvPlayerData::collectedLateCoins());
    // The shown amount is rounded up: a multiplier of 1.5 on 5 coins and 2 late coins gives 10.5,
    // shown as 11. The wheel's bonus is not in it yet.
    SetText(_collectedCoinsText, m_GemsText,
            std::to_string(static_cast<int>(std::ceil(multiplier * collected))));
    Invoke("DelayedShow", delay, [this] { DelayedShow(); });
    m_GemsTextShown = !QvGameManager::isSurvival;
    SetShown(fakeCP, CrossPromoAtLevelComplete());
    const int survivors = Survivors();
    if (QvGameManager::isSurvival) {
        fromScore = QvPlayerData::survivalScore;
        QvPlayerData::survivalScore += survivors;
        toScore = QvPlayerData::survivalScore;
        SetText(_collectedGuysText, m_GuysText, std::to_string(survivors));
    } else if (isTroopsLeaderBoard) {
        fromScore = QvPlayerData::totalTroopsEverSurvive();
        QvPlayerData::set_totalTroopsEverSurvive(fromScore + survivors);
        toScore = QvPlayerData::totalTroopsEverSurvive();
        SetText(_collectedGuysText, m_GuysText, std::to_string(survivors));
    } else {
        fromScore = QvPlayerData::totalCoinsEverCollected();
    }
    if (ALeaderBoard* board = leaderBoard.Get()) board->Hide();
}

// Three roads lead to InterstitialDone: the end of the interstitial, at once for players with
// no_ads or premium, or through the offline popup.
void LevelCompletedScreen::DelayedShow() {
    if (CrossPromoAtLevelComplete()) Brindle::ShowCrossPromo();
    auto done = [self = platform::Handle<LevelCompletedScreen>(this)] {
        if (LevelCompletedScreen* screen = self.Get()) screen->InterstitialDone();
    };
    if (HudServices::InterstitialAvailable()) {
        IRunViews::Get().SetOfflinePopupLastTime(static_cast<float>(GetEngine().GetTime().TimeSinceStart()));
        HudServices::ShowInterstitial(done);
    } else if (QvPlayerData::no_ads() || Brindle::IsPremium()) {
        done();
    } else {
        IRunViews::Get().ShowOffline(done);
    }
}

void LevelCompletedScreen::InterstitialDone() {
    SetShown(totalGems, true);
    // Read before RaiseLevel below, so the text names the level just finished and not the next.
    const int number =
        QvGameManager::isSurvival ? QvPlayerData::survivalLevel() : QvPlayerData::levelNumber();
    SetText(levelText, m_LevelText, HudServices::Text("level-x-completed", number));
    m_LevelTextShown = true;
    ABonusWheel* wheel = bonusRV.Get();
    // With no wheel, no video or in survival, the coins are banked after 1 s, which puts the
    // leaderboard at 1.2 s and the tap target at 3 s. Otherwise the bank waits for ShowRV or
    // CancelRV.
    if (!wheel || !HudServices::RewardedVideoAvailable() || QvGameManager::isSurvival) {
        Invoke("SaveCoins", kSaveCoinsAfterNoVideo, [this] { SaveCoins(); });
        RaiseLevel();
    } else {
        wheel->Show({});
    }
    // The base class's Show, since this class's own would start the whole sequence again.
    ViewScript::Show();
    IRunViews::Get().Hide(RunView::GameScreen);
    ++m_ConfettiPlays;
}

void LevelCompletedScreen::ShowRV(float multiplier) {
    // Set before the request, which may fail at once: OnMultiplierVideo then puts it back to 1,
    // and a later assignment here would undo that.
    bonusMultiplier = multiplier;
    HudServices::RequestRewarded(
        [self = platform::Handle<LevelCompletedScreen>(this)](bool success) {
            if (LevelCompletedScreen* screen = self.Get()) screen->OnMultiplierVideo(success);
        },
        kMultiplierPlacement, bonusRV.Get() ? bonusRV->VideoButton() : nullptr);
}

// A failed video costs only the multiplier; the bank and the level rise follow either way.
void LevelCompletedScreen::OnMultiplierVideo(bool success) {
    if (!success) {
        SetWheelShown(false);
        bonusMultiplier = 1;
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->EndInterstitial();
    Invoke("SaveCoins", kSaveCoinsAfterVideo, [this] { SaveCoins(); });
    RaiseLevel();
}

void LevelCompletedScreen::CancelRV() {
    bonusMultiplier = 1;
    SaveCoins();
}

void LevelCompletedScreen::SaveCoins() {
    if (CoinManager* coins = CoinManager::Instance()) {
        // The bonus stacks on the manager's own multiplier: 1.5 with a wheel result of 3 banks at
        // 4.5.
        coins->multiplier *= bonusMultiplier;
        coins->SaveCoins();
    } else {
        QvPlayerData::CollectCollectedCoins(bonusMultiplier);
    }
    SetText(_collectedCoinsText, m_GemsText, std::to_string(QvPlayerData::earnedCoins));
    platform::log::Infof("LevelCompletedScreen() – show collected coins:{}", QvPlayerData::earnedCoins);
    HudServices::VibrateSuccess();
    // Read after the bank so the climb covers the gain: a total of 200 at Show and 230 now climbs
    // from 200 to 230.
    if (!isTroopsLeaderBoard) toScore = QvPlayerData::totalCoinsEverCollected();
    Invoke("ShowLeaderboard", kLeaderboardAfter, [this] { ShowLeaderboard(); });
    Invoke("ShowNextButton", kNextButtonAfter, [this] { ShowNextButton(); });
}

void LevelCompletedScreen::ShowLeaderboard() {
    SetShown(fakeCP, false);
    Brindle::HideCrossPromo();
    if (isTroopsLeaderBoard) m_GuysTextShown = true;
    SetWheelShown(false);
    if (ALeaderBoard* board = leaderBoard.Get())
        board->Show(fromScore, toScore, Rect(_collectedCoinsText), Rect(_collectedGuysText));
}

void LevelCompletedScreen::ShowNextButton() {
    SetShown(tapObject, true);
}

// The cancelled names must match those given to Invoke. Dropping these two keeps a hidden screen
// from starting an interstitial or bringing back the tap target.
void LevelCompletedScreen::Hide() {
    ViewScript::Hide();
    // The bank and the leaderboard still run when already scheduled.
    CancelInvoke("DelayedShow");
    CancelInvoke("ShowNextButton");
}

void LevelCompletedScreen::NextButtonTapped() {
    if (QvGameManager* run = QvGameManager::Instance()) run->ClickScreen();
}

} // namespace Level::Hud
