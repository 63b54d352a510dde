/*
 * Runs the revive offer from its countdown to its result. Show starts the count and Update raises
 * m_Progress from 0 to 1. The offer then ends either through Expire, which leads to game over, or
 * through OnReviveClicked, which asks for a rewarded video and gets the answer in RVDone.
 * m_Counting is the shared gate: whichever ending comes first clears it, and later taps are
 * ignored.
 */
#include "original/offers/ReviveScreen.h"

#include "level/hud/GameScreen.h"
#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "original/offers/ReviveManager.h"
#include "original/rewards/HoplitRV.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvPlayerDataHost.h"
#include "shell/player/TrackingConverters.h"

#include <cmath>
#include <string>

namespace Original {

namespace {

bool CrossPromoAtGameOver() {
    auto globals = QvGameManager::gameGlobalsRemoteTune();
    // Without remote settings, the default value of the settings struct decides.
    return globals ? globals->crossPromoAtGameOver : GameGlobalsRemote{}.crossPromoAtGameOver;
}

void SetRestartShown(bool shown) {
    if (Level::Hud::GameScreen* screen = Level::Hud::GameScreen::view())
        if (platform::Object* restart = screen->restartButton.Get()) restart->SetActive(shown);
}

} // namespace

// Rounds the elapsed seconds, not the remaining ones. With 5 seconds, progress 0.5 gives 2.5,
// which rounds to the even 2 and shows 3; progress 0.75 gives 3.75, rounds to 4 and shows 1.
int ReviveScreen::SecondsLabel(float timeToRevive, float progress) {
    return static_cast<int>(timeToRevive - std::nearbyint(timeToRevive * progress));
}

void ReviveScreen::Awake() {
    s_view = this;
    AReviveOffer::Awake();
    ConnectClick(reviveButton, [self = platform::Handle<ReviveScreen>(this)] {
        if (ReviveScreen* screen = self.Get()) screen->OnReviveClicked();
    });
    ConnectClick(declineButton, [self = platform::Handle<ReviveScreen>(this)] {
        if (ReviveScreen* screen = self.Get()) screen->Decline();
    });
}

void ReviveScreen::Start() {
    // Looked up in Start because the manager registers itself in its own Awake. If it is still
    // null here, later uses look it up again.
    reviveManager = ReviveManager::Instance();
}

void ReviveScreen::OnDestroy() {
    if (s_view.Get() == this) s_view.Reset();
}

float ReviveScreen::TimeToRevive() const {
    const ReviveManager* records = reviveManager ? reviveManager : ReviveManager::Instance();
    return records ? records->Datas().timeToRevive : ReviveDatas{}.timeToRevive;
}

void ReviveScreen::Show() {
    AReviveOffer::Show();
    SetRestartShown(false);
    if (CrossPromoAtGameOver()) Brindle::ShowCrossPromo();
    m_Progress = 0;
    m_ShownFor = 0;
    m_Counting = true;
    ShowProgress();
}

void ReviveScreen::Hide() {
    m_Counting = false;
    // The in-level screen's restart button comes back while play can go on.
    if (Level::Hud::GameScreen* screen = Level::Hud::GameScreen::view(); screen && screen->active())
        SetRestartShown(!QvGameManager::isSurvival);
    Brindle::HideCrossPromo();
    AReviveOffer::Hide();
}

void ReviveScreen::ShowProgress() const {
    if (platform::ui::Image* ring = fillImage.Get()) ring->SetFillAmount(1 - m_Progress);
    if (platform::ui::Text* label = fillText.Get())
        label->SetText(std::to_string(SecondsLabel(TimeToRevive(), m_Progress)));
}

void ReviveScreen::Update() {
    if (!m_Counting) return;
    // Tested before progress advances, so the update that reaches 1 still draws an empty ring, and
    // the offer expires on the next update.
    if (m_Progress >= 1) {
        Expire();
        return;
    }
    const float dt = GetEngine().GetTime().DeltaTime();
    const float total = TimeToRevive();
    // A total of zero or less would break the division, so progress jumps to the end instead.
    m_Progress += total > 0 ? dt / total : 1;
    ShowProgress();
    // Kept apart from m_Progress because the self-play delay is in seconds, while progress is a
    // fraction of the total.
    m_ShownFor += dt;
    if (QvPlayerDataHost::Get().SelfPlaying() && m_ShownFor >= kSelfPlayTakeSeconds) OnReviveClicked();
}

void ReviveScreen::Expire() {
    // Marked as used before the run is told, as on the revive path, so either ending spends the
    // level's single offer.
    alreadyUse = true;
    Hide();
    if (QvGameManager* run = QvGameManager::Instance()) run->GameOver();
}

void ReviveScreen::Decline() {
    if (!m_Counting) return;
    Expire();
}

void ReviveScreen::OnReviveClicked() {
    // Only while the offer runs: a late click after the countdown must not ask again.
    if (!m_Counting) return;
    // Cleared before the request goes out, so a second tap cannot ask for another video.
    m_Counting = false;
    alreadyUse = true;
    Hide();
    const platform::Object* entry = _rv.Get() ? &_rv->GetObject() : nullptr;
    Level::Hud::HudServices::RequestRewarded(
        [self = platform::Handle<ReviveScreen>(this)](bool success) {
            if (ReviveScreen* screen = self.Get()) screen->RVDone(success);
        },
        kPlacement, entry);
}

void ReviveScreen::RVDone(bool success) {
    // The result counts only while the run is still in the gameover state; with no run at all, the
    // check is passed over and a success still revives units.
    QvGameManager* run = QvGameManager::Instance();
    // A result that arrives after the level moved on (restarted under the video) changes nothing.
    if (run && run->state != GameState::gameover) return;
    if (!success) {
        if (run) run->GameOver();
        return;
    }
    // The units are brought back before the state returns to game, so play does not resume ahead
    // of them.
    if (ReviveManager* records = reviveManager ? reviveManager : ReviveManager::Instance())
        records->ReviveGuy(true);
    if (run) run->state = GameState::game;
    GameStats::EgpUsed();
}

} // namespace Original
