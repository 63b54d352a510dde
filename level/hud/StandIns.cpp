#include "level/hud/StandIns.h"

#include "level/hud/HudServices.h"
#include "level/hud/LevelCompletedScreen.h"
#include "level/run/QvGameManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "shell/player/QvPlayerData.h"

namespace Level::Hud {

void StandInView::SetNotice(std::string notice) {
    m_Notice = std::move(notice);
    if (platform::ui::Text* t = label.Get()) t->SetText(m_Notice);
}

void StandInView::Show() {
    ViewScript::Show();
    StopRoutine(kCloseRoutine);
    if (closeAfterSeconds >= 0) StartRoutine(kCloseRoutine, CloseLater());
}

void StandInView::Hide() {
    StopRoutine(kCloseRoutine);
    ViewScript::Hide();
}

platform::Routine StandInView::CloseLater() {
    co_await platform::WaitForSecondsRealtime{closeAfterSeconds};
    CloseItself();
}

void BonusRVStandIn::Awake() {
    s_view = this;
    StandInView::Awake();
    ConnectClick(takeButton, [self = platform::Handle<BonusRVStandIn>(this)] {
        if (BonusRVStandIn* wheel = self.Get()) wheel->TakeVideo(kStandInMultiplier);
    });
    ConnectClick(noThanksButton, [self = platform::Handle<BonusRVStandIn>(this)] {
        if (BonusRVStandIn* wheel = self.Get()) wheel->CancelButtonTapped();
    });
}

void BonusRVStandIn::OnDestroy() {
    if (s_view.Get() == this) s_view.Reset();
}

void BonusRVStandIn::Show(std::function<void()> onRvButtonTapped) {
    m_OnRvButtonTapped = std::move(onRvButtonTapped);
    m_Taken = false;
    SetNotice("Multiplier wheel (stand-in): declining, gems banked at x1");
    StandInView::Show();
}

void BonusRVStandIn::TakeVideo(float multiplier) {
    if (!TakesInput()) return;
    m_Taken = true;
    StopRoutine(kCloseRoutine);
    if (m_OnRvButtonTapped) m_OnRvButtonTapped();
    if (LevelCompletedScreen* screen = LevelCompletedScreen::view()) screen->ShowRV(multiplier);
}

void BonusRVStandIn::CancelButtonTapped() {
    if (!TakesInput()) return;
    m_Taken = true;
    if (LevelCompletedScreen* screen = LevelCompletedScreen::view()) screen->CancelRV();
    LevelCompletedScreen::RaiseLevel();
    Hide();
}

void OfflinePopupStandIn::Awake() {
    s_view = this;
    StandInView::Awake();
}

void OfflinePopupStandIn::OnDestroy() {
    if (s_view.Get() == this) s_view.Reset();
}

void OfflinePopupStandIn::ShowOffline(std::function<void()> done) {
    const float now = static_cast<float>(GetEngine().GetTime().TimeSinceStart());
    if (QvPlayerData::levelIndex() > 2 && HudServices::IapEnabled() && now - lastTime >= cooldownSeconds) {
        m_Done = std::move(done);
        lastTime = now;
        SetNotice("Offline promotion (stand-in): closing");
        StandInView::Show();
        return;
    }
    if (done) done();
}

void OfflinePopupStandIn::CloseItself() {
    Hide();
    if (auto done = std::exchange(m_Done, {})) done();
}

} // namespace Level::Hud
