/*
 * Swings an arrow over a row of multiplier labels and lets the player take the one beneath it or
 * decline. Show arms the wheel, works out the coin bonus and gives the labels their multipliers;
 * Update then advances the angle and Swing picks the current label. Both taps check and clear
 * clickable, so one Show accepts one answer. A taken bonus goes to the level-completed screen in
 * the preserved original game, and otherwise to the callback given to Show, after a short
 * animation.
 */
#include "original/offers/BonusRVScript.h"

#include "level/course/CoinManager.h"
#include "level/hud/LevelCompletedScreen.h"
#include "level/run/QvGameManager.h"
#include "original/offers/BonusRVLabelScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/player/ProgressionData.h"
#include "shell/player/QvPlayerData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Original {

namespace {

constexpr float kPopScale = 2;
constexpr float kPopUpSeconds = 0.1f;
constexpr float kPopDownSeconds = 0.3f;
constexpr float kPopPauseSeconds = 0.3f;

void SetActive(const platform::Handle<platform::Object>& part, bool on) {
    if (platform::Object* o = part.Get()) o->SetActive(on);
}

} // namespace

// Rounded up to whole coins, so 37.5 reads "+38".
std::string BonusRVScript::ButtonText(float total) {
    return "+" + std::to_string(static_cast<long long>(std::ceil(total)));
}

// Angle 0 is the middle, 90 the right end at kSwingReach, 180 the middle again and 270 the left
// end. The sine slows the arrow towards the ends.
float BonusRVScript::ArrowX(float angleDegrees) {
    return kSwingReach * std::sin(angleDegrees * std::numbers::pi_v<float> / 180);
}

void BonusRVScript::Awake() {
    if (!parent.Get()) parent = &GetObject();
    // The listeners capture a handle instead of this, so a tap after the wheel is gone does
    // nothing.
    if (platform::ui::Button* b = button.Get() ? button->GetComponent<platform::ui::Button>() : nullptr)
        b->OnClick().AddListener([self = platform::Handle<BonusRVScript>(this)] {
            if (BonusRVScript* wheel = self.Get()) wheel->BonusButtonTapped();
        });
    if (platform::ui::Button* c =
            closeButton.Get() ? closeButton->GetComponent<platform::ui::Button>() : nullptr)
        c->OnClick().AddListener([self = platform::Handle<BonusRVScript>(this)] {
            if (BonusRVScript* wheel = self.Get()) wheel->CancelButtonTapped();
        });
    // Hidden until a host shows it; the host object itself stays active.
    if (parent.Get() != &GetObject()) SetActive(parent, false);
}

// When the wheel's own object serves as the root, it is active even before any Show, so clickable
// has to tell whether the wheel is up.
bool BonusRVScript::IsShown() const {
    const platform::Object* root = parent.Get();
    return root && root->ActiveSelf() && (root != &GetObject() || clickable);
}

bool BonusRVScript::CloseShown() const {
    const platform::Object* close = closeButton.Get();
    return close && close->ActiveSelf();
}

void BonusRVScript::SetButtonInteractable(bool on) const {
    if (platform::ui::Button* b = button.Get() ? button->GetComponent<platform::ui::Button>() : nullptr)
        b->SetInteractable(on);
}

void BonusRVScript::Show(std::function<void(float)> onRvButtonTapped) {
    clickable = true;
    SetButtonInteractable(true);
    // A tap sets the speed to 0, so each Show has to start the swing again.
    speed = kSwingSpeed;
    angle = 0;
    SetActive(parent, true);
    _onRvButtonTapped = std::move(onRvButtonTapped);
    const CoinManager* coins = CoinManager::Instance();
    const float coinMultiplier = coins ? coins->multiplier : 1.0f;
    // The coin multiplier applies to both kinds of collected coins, rounded up: 7 and 2 coins at
    // 1.5 make 13.5, stored as 14.
    bonus =
        static_cast<int>(std::ceil(coinMultiplier * static_cast<float>(QvPlayerData::collectedCoins() +
                                                                       QvPlayerData::collectedLateCoins())));
    // A timer left from an earlier Show would bring the close button up too soon.
    CancelInvoke(kShowCloseCall);
    if (QvPlayerData::no_ads()) {
        ShowClose();
    } else {
        SetActive(closeButton, false);
        Invoke(kShowCloseCall, kCloseDelay, [this] { ShowClose(); });
    }
    if (const LevelEndMultipliers* table = _levelEndMultipliers) {
        const std::vector<float>& multipliers = QvGameManager::PreserveOriginalGame()
                                                    ? table->OriginalGameRewardMultipliers
                                                    : table->RewardMultipliers;
        // Stops at the shorter of the two lists; labels beyond the table keep the multiplier they
        // had.
        for (size_t i = 0; i < multipliers.size() && i < labels.size(); ++i)
            if (BonusRVLabelScript* label = labels[i].Get()) {
                label->multiplier = multipliers[i];
                label->RefreshLabel();
            }
    }
    // The label at the arrow's rest is current (and the button reads its reward) from the start.
    Swing();
}

void BonusRVScript::Hide() {
    // Keeps the delayed call from turning the close button on after the wheel is hidden.
    CancelInvoke(kShowCloseCall);
    SetActive(parent, false);
}

void BonusRVScript::ShowClose() {
    SetActive(closeButton, true);
}

void BonusRVScript::Update() {
    if (!IsShown() || speed == 0) return;
    angle += speed * GetEngine().GetTime().DeltaTime();
    Swing();
}

// Places the arrow and makes the first label that holds it the current one. In a gap between
// labels nothing changes, so the last label stays highlighted and its reward stays on the button.
void BonusRVScript::Swing() {
    const platform::Vec2 at{ArrowX(angle), 0};
    if (platform::ui::RectTransform* a = arrow.Get()) a->SetAnchoredPosition(at);
    for (const auto& handle : labels) {
        BonusRVLabelScript* label = handle.Get();
        if (!label || !label->Holds(at)) continue;
        if (BonusRVLabelScript* previous = currentBonus.Get(); previous && previous != label)
            previous->Hilight(false);
        currentBonus = label;
        label->Hilight(true);
        // A bonus of 14 under a label of 3 gives 42, and the button reads "+42".
        totalBonus = label->multiplier * static_cast<float>(bonus);
        if (platform::ui::Text* text = buttonLabel.Get()) text->SetText(ButtonText(totalBonus));
        return;
    }
}

void BonusRVScript::BonusButtonTapped() {
    // Nothing under the arrow yet: there is no multiplier to take, and the wheel stays armed.
    BonusRVLabelScript* current = currentBonus.Get();
    if (!clickable || !current) return;
    // Stopping the swing keeps the arrow on the chosen label, which the animation then scales
    // through currentBonus.
    speed = 0;
    SetButtonInteractable(false);
    clickable = false;
    SetActive(closeButton, false);
    const float multiplier = current->multiplier;
    if (QvGameManager::PreserveOriginalGame()) {
        if (Level::Hud::LevelCompletedScreen* screen = Level::Hud::LevelCompletedScreen::view())
            screen->ShowRV(multiplier);
        return;
    }
    StartRoutine(PopAndHandOver(multiplier));
}

// Runs across frames and takes the multiplier by value. The pauses and the two legs add up to
// about one second (0.3 + 0.1 + 0.3 + 0.3) before the callback runs.
platform::Routine BonusRVScript::PopAndHandOver(float multiplier) {
    co_await platform::WaitForSeconds{kPopPauseSeconds};
    // The label grows to twice its size and back; each leg ends on its exact scale.
    const float legs[2][3] = {{1, kPopScale, kPopUpSeconds}, {kPopScale, 1, kPopDownSeconds}};
    for (const auto& leg : legs) {
        for (float elapsed = 0; elapsed < leg[2];) {
            co_await platform::WaitForNextFrame{};
            elapsed += GetEngine().GetTime().DeltaTime();
            // Linear from the leg's start to its end: 0.05 s into the first leg gives a scale of
            // 1.5. The cap at 1 stops a long frame from overshooting.
            const float s = leg[0] + (leg[1] - leg[0]) * std::min(1.0f, elapsed / leg[2]);
            if (BonusRVLabelScript* label = currentBonus.Get())
                label->GetObject().GetTransform().SetLocalScale({s, s, s});
        }
    }
    co_await platform::WaitForSeconds{kPopPauseSeconds};
    // The callback receives the multiplier, not the coin total, and may be empty.
    if (_onRvButtonTapped) _onRvButtonTapped(multiplier);
}

void BonusRVScript::CancelButtonTapped() {
    if (!clickable) return;
    // Declined once: a second press (or self-play after the player) must not bank again.
    clickable = false;
    speed = 0;
    // The original game's level-completed screen banks and raises the level here; a newer-meta
    // host has raised the level already and banks on its own road.
    if (QvGameManager::PreserveOriginalGame()) {
        if (Level::Hud::LevelCompletedScreen* screen = Level::Hud::LevelCompletedScreen::view())
            screen->CancelRV();
        Level::Hud::LevelCompletedScreen::RaiseLevel();
    }
    // Hiding also cancels a close-button timer that is still waiting.
    Hide();
}

} // namespace Original
