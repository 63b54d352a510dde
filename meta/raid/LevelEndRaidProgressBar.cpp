/*
 * Moves a bar toward the raid's progress frame by frame, activates milestones as the fill passes
 * their thresholds, and sends a coin flying when a building is damaged. OnOpening resets the bar,
 * registers it as the coins' target, subscribes to the buildings and fills in the milestones;
 * OnClosing undoes the registration and the subscriptions. Update polls the shared raid info
 * through Step, so the fill needs no notice. The coin label, by contrast, changes only when a coin
 * lands.
 */
#include "meta/raid/LevelEndRaidProgressBar.h"

#include "framework/signals/SignalHub.h"
#include "framework/toolbox/UiExtensions.h"
#include "framework/tween/MBTweenAnimation.h"
#include "framework/ui/UIFrame.h"
#include "meta/league/SpriteNames.h"
#include "meta/raid/LevelFinishRewards.h"
#include "meta/raid/RaidBuildingManager.h"
#include "meta/raid/RaidBuildingView.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/flow/DooberSignals.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/hud/DooberScreen.h"

#include <algorithm>
#include <string>

namespace Raid {

void RaidProgressBarMilestone::SetupMilestone(const Data::CurrencyData& currency, int amount) {
    for (auto& label : _amountLabels)
        if (platform::ui::Text* text = label.Get()) text->SetText(std::to_string(amount));
    for (auto& icon : _rewardIcons)
        League::ShowSprite(icon.Get(), currency.Icon);
    // Returns the milestone to its unpassed state and look, so one activated earlier can be set up
    // again.
    m_Passed = false;
    if (MBTweens::MBTweenAnimation* animation = _activateAnimation.Get())
        animation->SetBeginStateImmediately();
}

void RaidProgressBarMilestone::Activate() {
    m_Passed = true;
    if (MBTweens::MBTweenAnimation* animation = _activateAnimation.Get()) animation->SetEndState(0);
}

// Covers a part of the remaining gap, so the bar slows as it gets near. With a factor of 0.5, a
// fill of 0.2 heading for 0.6 goes to 0.4, then 0.5. The clamp keeps a long frame from
// overshooting: at a factor of 1 the fill lands on the progress.
float LevelEndRaidProgressBar::NextFill(float previous, float progress, float deltaTime) {
    return previous + (progress - previous) * std::clamp(kFillSpeed * deltaTime, 0.0f, 1.0f);
}

float LevelEndRaidProgressBar::Fill() const {
    return m_Fill;
}

void LevelEndRaidProgressBar::SetFill(float fill) {
    m_Fill = fill;
    if (platform::ui::Image* bar = _fillBar.Get()) bar->SetFillAmount(fill);
}

// The currency is ignored: whichever one is asked for, the answer is the same target. Without a
// target there is no position.
std::optional<platform::Vec2> LevelEndRaidProgressBar::GetScreenPosition(const Data::CurrencyData* const&,
                                                                         const platform::render::Camera*) {
    const platform::ui::RectTransform* target = _coinsDooberTarget.Get();
    if (!target) return std::nullopt;
    return Qor::Toolbox::RectTransformExtensions::GetScreenPosition(*target, nullptr);
}

void LevelEndRaidProgressBar::OnOpening() {
    // Starting from 0 lets Step see the thresholds passed again on this opening.
    SetFill(0);
    if (platform::ui::Text* label = _coinsLabel.Get()) label->SetText("0");
    if (_uiFrame)
        if (auto* doobers = _uiFrame->GetScreen<Castle::DooberScreen>())
            doobers->RegisterDooberPositionProvider<const Data::CurrencyData*>(this);
    Subscribe(true);
    SetupRewards();
}

void LevelEndRaidProgressBar::OnClosing() {
    if (_uiFrame)
        if (auto* doobers = _uiFrame->GetScreen<Castle::DooberScreen>())
            doobers->UnregisterDooberPositionProvider<const Data::CurrencyData*>(this);
    Subscribe(false);
}

// Old subscriptions are dropped whether turning on or off, so turning on twice doesn't make one
// hit send two coins.
void LevelEndRaidProgressBar::Subscribe(bool on) {
    // Buildings of an earlier raid may be gone already: their handles are empty then.
    for (auto& [view, token] : m_DamagedTokens)
        if (RaidBuildingView* building = view.Get()) building->OnDamaged().Remove(token);
    m_DamagedTokens.clear();
    if (!on || !_raidBuildingManager) return;
    platform::Handle<LevelEndRaidProgressBar> self(this);
    for (RaidBuildingInfo* building : _raidBuildingManager->GetAllBuildings()) {
        RaidBuildingView* view = building->BuildingController();
        if (!view) continue;
        const int token = view->OnDamaged().Add([self](RaidBuildingView& controller) {
            if (self) self->BuildingControllerOnOnDamaged(controller);
        });
        // The token is kept with its view because removal has to go back to the same building's
        // event.
        m_DamagedTokens.emplace_back(view, token);
    }
}

// Reward i goes to milestone i. A reward without a currency, or an empty milestone handle, is
// skipped and the later ones keep their places.
void LevelEndRaidProgressBar::SetupRewards() {
    if (!_levelFinishRewards) return;
    const LevelFinishRewards::RewardSet set =
        _levelFinishRewards->GetCurrentRewards(QvPlayerData::level(), 0);
    // A set longer than the bar shows only the milestones there are.
    for (size_t i = 0; i < set.Rewards.size() && i < _milestones.size(); ++i)
        if (RaidProgressBarMilestone* milestone = _milestones[i].Get();
            milestone && set.Rewards[i].CurrencyData)
            milestone->SetupMilestone(*set.Rewards[i].CurrencyData, set.Rewards[i].Amount);
}

void LevelEndRaidProgressBar::Update() {
    Step(GetEngine().GetTime().DeltaTime());
}

void LevelEndRaidProgressBar::Step(float deltaTime) {
    if (!_raidInfo) return;
    // Must be read before SetFill overwrites m_Fill, since the loop below needs both ends of this
    // frame's move.
    const float previous = m_Fill;
    SetFill(NextFill(previous, _raidInfo->RaidProgress, deltaTime));
    // A milestone activates in the frame that carries the fill over its threshold: for a threshold
    // of 0.5, moving from 0.48 to 0.53 does it, and the next frame already starts above. One long
    // frame can pass several thresholds, and each is handled.
    for (size_t i = 0; i < kThresholds.size() && i < _milestones.size(); ++i)
        if (previous < kThresholds[i] && m_Fill > kThresholds[i])
            if (RaidProgressBarMilestone* milestone = _milestones[i].Get()) milestone->Activate();
}

void LevelEndRaidProgressBar::BuildingControllerOnOnDamaged(RaidBuildingView& controller) {
    if (!_raidInfo || !_raidConfigData || !_raidConfigData->StolenCurrency || !_signalHub) return;
    // The total is read at the moment of the hit and travels with the coin, so the label shows
    // that amount on landing even if more was stolen meanwhile.
    const int coins = static_cast<int>(_raidInfo->StolenCurrency);
    const Data::CurrencyData* stolen = _raidConfigData->StolenCurrency;
    // The assigned camera comes before the main one. With neither, the coin starts at the screen
    // origin.
    const platform::render::Camera* camera = _camera ? _camera : platform::render::Camera::Main();
    const platform::Vec3 world = controller.GetObject().GetTransform().Position();
    platform::Vec2 origin{0, 0};
    if (camera) {
        const platform::Vec3 screen = camera->WorldToScreenPoint(world);
        origin = {screen.x, screen.y};
    }
    // If the atlas lacks the named sprite, the payload carries a default one and the coin is still
    // sent.
    platform::ui::Sprite sprite;
    if (auto found = GetEngine().Service<platform::ui::UiService>().Sprites().Find(stolen->DooberSprite))
        sprite = *found;
    Qor::UI::DooberPayload payload(sprite, {kCoinSize, kCoinSize}, origin, stolen);
    payload.SetTemplate(_coinDooberTemplate.Get());
    // An empty name means no feedback, so nothing is loaded and the landing callback skips playing
    // it.
    FeedbackData* feedback = stolen->DooberFeedback.empty()
                                 ? nullptr
                                 : GetEngine().Service<platform::resources::Resources>().Load<FeedbackData>(
                                       stolen->DooberFeedback);
    // The callback runs later, when the coin arrives. It captures copies and a handle instead of
    // this, so it uses no member of the bar and skips a label that is gone.
    platform::Handle<platform::ui::Text> label = _coinsLabel;
    payload.DooberReachedTarget = [feedback, label, coins](float) {
        if (feedback) feedback->Play();
        if (platform::ui::Text* text = label.Get()) text->SetText(std::to_string(coins));
    };
    _signalHub->Get<Castle::Signals::DooberSignal>().Dispatch(payload);
}

} // namespace Raid
