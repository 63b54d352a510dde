/*
 * Offers a revive: taking it requests a rewarded video and, on success, puts the run back in the
 * game state, while a decline or a failed video ends in GameOver. Both answers need the view to be
 * active, then hide it and set alreadyUse.
 */
#include "level/hud/ReviveScreen.h"

#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "shell/player/QvPlayerDataHost.h"

namespace Level::Hud {

void ReviveScreen::Awake() {
    s_view = this;
    StandInView::Awake();
    ConnectClick(takeButton, [self = platform::Handle<ReviveScreen>(this)] {
        if (ReviveScreen* screen = self.Get()) screen->TakeRevive();
    });
    ConnectClick(declineButton, [self = platform::Handle<ReviveScreen>(this)] {
        if (ReviveScreen* screen = self.Get()) screen->Decline();
    });
}

void ReviveScreen::OnDestroy() {
    if (s_view.Get() == this) s_view.Reset();
}

void ReviveScreen::Show() {
    // In self-play the view gets a time limit, as no player is there to answer; -1 leaves it open.
    closeAfterSeconds = QvPlayerDataHost::Get().SelfPlaying() ? kSelfPlayDeclineSeconds : -1;
    SetNotice("Revive (stand-in): watch a video to play on, or decline");
    StandInView::Show();
}

void ReviveScreen::TakeRevive() {
    if (!active() || alreadyUse) return;
    // Spent before the outcome is known, so a failed video uses up the revive too.
    alreadyUse = true;
    Hide();
    // The callback captures nothing and looks up the run when it is called, so the outcome still
    // arrives if this screen is gone.
    HudServices::RequestRewarded(
        [](bool success) {
            QvGameManager* run = QvGameManager::Instance();
            if (!run) return;
            if (success)
                run->state = GameState::game;
            else
                run->GameOver();
        },
        kPlacement, takeButton.Get());
}

void ReviveScreen::Decline() {
    if (!active()) return;
    Hide();
    alreadyUse = true;
    if (QvGameManager* run = QvGameManager::Instance()) run->GameOver();
}

} // namespace Level::Hud
