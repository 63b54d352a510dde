#include "level/hud/ReviveScreen.h"

#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"

namespace Level::Hud {

void ReviveScreen::Awake() {
    s_view = this;
    closeAfterSeconds = 3;
    StandInView::Awake();
    ConnectClick(takeButton, [self = platform::Handle<ReviveScreen>(this)] {
        if (ReviveScreen* screen = self.Get()) screen->TakeRevive();
    });
}

void ReviveScreen::OnDestroy() {
    if (s_view.Get() == this) s_view.Reset();
}

void ReviveScreen::Show() {
    SetNotice("Revive (stand-in): the offer runs out");
    StandInView::Show();
}

void ReviveScreen::TakeRevive() {
    if (!active() || alreadyUse) return;
    alreadyUse = true;
    Hide();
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

void ReviveScreen::CloseItself() {
    Hide();
    alreadyUse = true;
    if (QvGameManager* run = QvGameManager::Instance()) run->GameOver();
}

} // namespace Level::Hud
