/*
 * Shows one statistic's offer and keeps the numbers behind it. The owning set calls
 * UpdateUpgradeButton with the next level, the forced video flag and the cap flag, and the button
 * picks one of three looks: capped, video or price. The resulting price and isAffordable are read
 * back by the set when a tap arrives, so a refresh has to come before the first tap. Parts that
 * are absent are skipped, while the texts are still stored for the getters.
 */
#include "original/upgrades/UpgradeUnitsButton.h"

#include "level/hud/HudServices.h"
#include "level/run/QvGameManager.h"
#include "original/widgets/ButtonParts.h"
#include "platform/core/Object.h"
#include "platform/log/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/player/ProgressionData.h"
#include "shell/player/QvPlayerData.h"

namespace Original {

namespace {
constexpr float kFeedbackDelay = 0.05f;

} // namespace

void UpgradeUnitsButton::OnDestroy() {
    RemoveListener();
}

void UpgradeUnitsButton::SetShown(const platform::Handle<platform::Object>& part, bool shown) {
    if (platform::Object* o = part.Get()) o->SetActive(shown);
}

void UpgradeUnitsButton::SetInteractable(bool on) {
    if (platform::ui::Button* b = ButtonOf(button)) b->SetInteractable(on);
}

bool UpgradeUnitsButton::Interactable() const {
    const platform::ui::Button* b = ButtonOf(button);
    return b && b->Interactable();
}

bool UpgradeUnitsButton::VideoShown() const {
    const platform::Object* o = videoView.Get();
    return o && o->ActiveSelf();
}

bool UpgradeUnitsButton::PriceShown() const {
    const platform::Object* o = priceView.Get();
    return o && o->ActiveSelf();
}

// The level passed in is the one to be bought: with a stored level of 4 the cost is asked for 5.
// Missing data gives 0.
int UpgradeUnitsButton::PriceFor(int nextLevel, bool zun) const {
    const UpgradeProgressionData* data = zun ? progressionDataZun : progressionData;
    return data ? data->GetCost(nextLevel) : 0;
}

void UpgradeUnitsButton::UpdateUpgradeButton(int nextLevel, bool forceRV, bool atCap) {
    m_AtCap = atCap;
    const bool videoAvailable = Level::Hud::HudServices::RewardedVideoAvailable();
    ShowLevelText(nextLevel);
    price = PriceFor(nextLevel, !QvGameManager::PreserveOriginalGame());
    // A balance equal to the price is enough: price 50 with 50 coins is affordable.
    isAffordable = price <= QvPlayerData::coins();
    // The cap is settled before the video rule, so a forced offer can't reopen a finished
    // statistic. Clearing isAffordable also makes ApplyColoring choose the second colour.
    if (atCap) {
        // Nothing left to buy: neither a price nor a video is offered.
        isAffordable = false;
        SetShown(videoView, false);
        SetShown(priceView, true);
        m_PriceText = Level::Hud::HudServices::Text("upgrade-max");
        if (platform::ui::Text* t = priceLabel.Get()) t->SetText(m_PriceText);
        ApplyColoring();
        SetInteractable(false);
        return;
    }
    bool separateLock = false;
    if (auto remote = QvGameManager::gameGlobalsRemoteTune()) separateLock = remote->separateUpgradeRVLock;
    // An affordable raise goes to video only when forced. One that is too dear goes to video
    // whenever one is ready, unless the separate lock is on and the offer isn't forced. With price
    // 60, 40 coins and the lock off the video look appears; with the lock on and no force it is
    // the price look. IsRVUpgrade has to reach the same answer for the tap.
    const bool video = videoAvailable && (isAffordable ? forceRV : (forceRV || !separateLock));
    if (video) {
        SetInteractable(true);
        SetShown(videoView, true);
        SetShown(priceView, false);
        return;
    }
    SetShown(videoView, false);
    SetShown(priceView, true);
    if (platform::Object* o = button.Get()) o->SetActive(true);
    UpdatePriceDisplay();
    ApplyColoring();
    // The button stays tappable even when the price is too high, so that the tap can play the
    // not-enough feedback.
    SetInteractable(true);
}

void UpgradeUnitsButton::ShowLevelText(int nextLevel) {
    m_LevelText = platform::Format("<voffset=0.3em>{}<size=150%> <voffset=0em>{}",
                                   Level::Hud::HudServices::Text("lvl-short"), nextLevel);
    if (platform::ui::Text* t = levelLabel.Get()) t->SetText(m_LevelText);
}

void UpgradeUnitsButton::UpdatePriceDisplay() {
    m_PriceText = platform::Format("<sprite=1> {}", price);
    if (platform::ui::Text* t = priceLabel.Get()) t->SetText(m_PriceText);
}

void UpgradeUnitsButton::ApplyColoring() {
    for (TextColoring& coloring : colorings)
        if (platform::ui::Text* t = coloring.text.Get())
            t->SetColor(isAffordable ? coloring.affordableColor : coloring.notAffordableColor);
}

void UpgradeUnitsButton::PlayUpgradeFeedback() {
    if (MBTweens::MBTweenAnimation* tween = _feedbackAnimation.Get()) tween->SetEndState(kFeedbackDelay);
}

void UpgradeUnitsButton::PlayNotEnoughFeedback() {
    if (MBTweens::MBTweenAnimation* tween = _feedbackNotEnoughAnimation.Get())
        tween->SetEndState(kFeedbackDelay);
}

void UpgradeUnitsButton::AddListener(std::function<void()> handler) {
    // Dropping the earlier handler first keeps one tap from running two handlers, which could buy
    // twice.
    RemoveListener();
    if (platform::ui::Button* b = ButtonOf(button))
        m_ClickToken = b->OnClick().AddListener(std::move(handler));
}

void UpgradeUnitsButton::RemoveListener() {
    // Token 0 means nothing is attached, so a repeated call does nothing.
    if (platform::ui::Button* b = m_ClickToken ? ButtonOf(button) : nullptr)
        b->OnClick().RemoveListener(m_ClickToken);
    m_ClickToken = 0;
}

} // namespace Original
