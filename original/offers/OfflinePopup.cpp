/*
 * Decides whether the promotion may take the place of an ad, shows it, and passes control back to
 * the caller. ShowOffline either keeps the caller's callback in InterstitialDone and opens the
 * popup, or runs the callback at once. Show picks the promotion and starts the lock, FixedUpdate
 * runs the lock down, and CloseButtonTapped hides the popup and runs the kept callback. m_Counting
 * is the lock itself: while it is set, closing is refused.
 */
#include "original/offers/OfflinePopup.h"

#include "level/hud/HudServices.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"

#include <algorithm>
#include <cmath>

namespace Original {

// Rounds up, so a started second still counts: 0 gives 5, 1.2 leaves 3.8 and gives 4, and 5 or
// more gives 0 because elapsed is capped.
int OfflinePopup::LockLabel(float elapsed) {
    return static_cast<int>(std::ceil(kLockSeconds - std::min(kLockSeconds, elapsed)));
}

void OfflinePopup::Awake() {
    s_view = this;
    AOfflinePopup::Awake();
    ConnectClick(button, [self = platform::Handle<OfflinePopup>(this)] {
        if (OfflinePopup* popup = self.Get()) popup->CloseButtonTapped();
    });
    ConnectClick(okButton, [self = platform::Handle<OfflinePopup>(this)] {
        if (OfflinePopup* popup = self.Get()) popup->OKButtonTapped();
    });
}

void OfflinePopup::OnDestroy() {
    if (s_view.Get() == this) s_view.Reset();
}

float OfflinePopup::Now() const {
    return static_cast<float>(GetEngine().GetTime().TimeSinceStart());
}

void OfflinePopup::ResetTimer() {
    lastTime = Now();
}

void OfflinePopup::ShowOffline(std::function<void()> done) {
    const float now = Now();
    if (!promotions.empty() && QvPlayerData::levelIndex() >= kFirstLevelIndexShown &&
        Level::Hud::HudServices::IapEnabled() && now - lastTime > kCooldownSeconds) {
        InterstitialDone = std::move(done);
        // The cooldown restarts only when the popup really opens; a refused call leaves lastTime
        // alone.
        lastTime = now;
        Show();
        return;
    }
    if (done) done();
}

void OfflinePopup::Show() {
    AOfflinePopup::Show();
    // The index moves before it is used: starting from 0 with three promotions, the showings take
    // entries 1, 2, 0, and so on.
    ++adIndex;
    if (!promotions.empty()) {
        const OfflinePromotion& entry = promotions[static_cast<size_t>(adIndex) % promotions.size()];
        path = entry.path;
        url = entry.url;
        if (platform::ui::Image* picture = image.Get()) picture->SetColor(entry.color);
        if (platform::ui::Text* title = nameLabel.Get()) title->SetText(entry.name);
    }
    tapped = false;
    m_Elapsed = 0;
    m_Counting = true;
    SetCloseInteractable(false);
    // The previous countdown switched the ring off when it ended, so it must be switched on again.
    if (platform::ui::Image* ring = progressImage.Get()) ring->GetObject().SetActive(true);
    ShowLock();
}

void OfflinePopup::Hide() {
    // Stops the countdown too, so FixedUpdate cannot unlock a hidden popup.
    m_Counting = false;
    AOfflinePopup::Hide();
}

void OfflinePopup::SetCloseInteractable(bool on) const {
    const platform::Object* close = button.Get();
    if (platform::ui::Button* b = close ? close->GetComponent<platform::ui::Button>() : nullptr)
        b->SetInteractable(on);
}

void OfflinePopup::ShowLock() {
    m_CountDownText = std::to_string(LockLabel(m_Elapsed));
    if (platform::ui::Text* label = countDownLabel.Get()) label->SetText(m_CountDownText);
    if (platform::ui::Image* ring = progressImage.Get())
        ring->SetFillAmount((kLockSeconds - std::min(kLockSeconds, m_Elapsed)) / kLockSeconds);
}

void OfflinePopup::FixedUpdate() {
    if (!m_Counting) return;
    // Capping at kLockSeconds keeps the sum from overshooting, so the test below ends the lock on
    // the step that reaches it.
    m_Elapsed = std::min(kLockSeconds, m_Elapsed + GetEngine().GetTime().DeltaTime());
    if (m_Elapsed < kLockSeconds) {
        ShowLock();
        return;
    }
    m_Counting = false;
    if (platform::ui::Image* ring = progressImage.Get()) ring->GetObject().SetActive(false);
    SetCloseInteractable(true);
}

void OfflinePopup::Update() {
    // Self-play closes the popup as soon as it can.
    if (active() && !m_Counting && QvPlayerDataHost::Get().SelfPlaying()) CloseButtonTapped();
}

// Works during the lock and leaves the popup open. Repeated taps record the same page again.
void OfflinePopup::OKButtonTapped() {
    // No browser is opened from the game: the page is logged for the player's platform to open.
    platform::log::Infof("OfflinePopup: store page {}", url);
    m_Opened.push_back(url);
    tapped = true;
}

void OfflinePopup::CloseButtonTapped() {
    if (!active() || m_Counting) return;
    Hide();
    // The member is emptied before the call, so the callback runs once and may itself call
    // ShowOffline without its new callback being wiped.
    if (auto done = std::exchange(InterstitialDone, {})) done();
}

} // namespace Original
