/*
 * Pays out a finished raid level and animates the payment. Opening builds the reward list, then a
 * row and a coroutine per reward; the coroutine changes the balance at once and lets the currency
 * bar catch up as the flying icons land. A successful video answer raises the same list entries
 * and runs the same coroutine for the difference, so _rewards and _rewardCells must match index
 * for index. Leaving, by button or by the self-play timer, closes the screen and moves the flow on
 * once per opening.
 */
#include "meta/raid/LevelFinishedScreenZun.h"

#include "framework/di/ProjectContext.h"
#include "framework/signals/SignalHub.h"
#include "framework/tween/MBTweenAnimation.h"
#include "level/hud/ABonusWheel.h"
#include "level/hud/LevelCompletedScreen.h"
#include "meta/raid/RewardCell.h"
#include "original/rewards/HoplitRV.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/config/RemoteRecords.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/flow/DooberSignals.h"
#include "shell/flow/FlowStates.h"
#include "shell/flow/GameFSM.h"
#include "shell/flow/GameScope.h"
#include "shell/player/CurrencyData.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/QvPlayerDataHost.h"
#include "shell/player/TransactionInfo.h"

#include <memory>
#include <string>

namespace Raid {

namespace {

template <class T> T* FromContainer() {
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    return container.Has<T>() ? &container.Get<T>() : nullptr;
}

} // namespace

void LevelFinishedScreenZun::OnEnable() {
    if (platform::ui::Button* next = _nextButton.Get())
        next->OnClick().AddListener([self = platform::Handle<LevelFinishedScreenZun>(this)] {
            if (self) self->NextButtonClicked();
        });
}

void LevelFinishedScreenZun::OnDisable() {
    // Clears the button's whole listener list, so that disabling and enabling again does not make
    // one click count twice.
    if (platform::ui::Button* next = _nextButton.Get()) next->OnClick().RemoveAllListeners();
}

CurrencyBar* LevelFinishedScreenZun::BarOf(const Data::CurrencyData& currency) const {
    // Currencies are matched by address, so a bar must point at the very object the reward names.
    for (const auto& handle : _currencyBars)
        if (CurrencyBar* bar = handle.Get(); bar && bar->CurrencyData() == &currency) return bar;
    return nullptr;
}

void LevelFinishedScreenZun::OnOpening() {
    m_ShownFor = 0;
    m_Multiplied = false;
    m_Leaving = false;
    // A record found once is kept for later openings; while there is none, AnimateStars counts no
    // stars.
    if (!_gameInfo) _gameInfo = FromContainer<Game::GameInfo>();
    // The video goes through the wheel's own video button unless the screen names another entry.
    if (!_rv)
        if (Level::Hud::ABonusWheel* wheel = _bonusRV.Get())
            _rv = wheel->GetObject().GetComponentInChildren<HoplitRV>(true);
    auto& localization = platform::services::Localization::Get();
    if (platform::ui::Text* label = _stolenLabel.Get()) {
        std::string text = localization.Translate("raid-stolen");
        if (Brindle::GetItemOrDefault<NewMetaSettings>()->ForceMatchmakingScreen && _raidInfo &&
            _raidInfo->OpponentProfile) {
            text = localization.Translate("raid-stolen-from");
            const std::string marker = "{0}";
            // The first marker alone is replaced, and a translation without one is shown as it
            // stands.
            if (size_t at = text.find(marker); at != std::string::npos)
                text.replace(at, marker.size(), _raidInfo->OpponentProfile->Nickname);
        }
        label->SetText(text);
    }
    // Stars are counted by the navigation's own counter, not on this screen.
    for (const auto& handle : _currencyBars)
        if (CurrencyBar* bar = handle.Get();
            bar && bar->CurrencyData() && bar->CurrencyData()->Uid() == "star") {
            bar->GetObject().SetActive(false);
            break;
        }
    if (_showFeedback) _showFeedback->Play();
    // The bars have to show the old balances before CreateRewardCells pays, because the landing
    // icons count up from there.
    UpdateCurrencyBars();
    FillRewards();
    CreateRewardCells();
    AnimateStars();
    // The wheel comes last, since its answer works on the rewards and rows built above.
    if (Level::Hud::ABonusWheel* wheel = _bonusRV.Get())
        wheel->Show([self = platform::Handle<LevelFinishedScreenZun>(this)](float multiplier) {
            if (self) self->OnRvButtonTapped(multiplier);
        });
}

void LevelFinishedScreenZun::OnOpened() {
    if (platform::Object* confetti = _confetti.Get()) confetti->SetActive(true);
}

void LevelFinishedScreenZun::UpdateCurrencyBars() {
    if (!_playerModel) return;
    for (const auto& handle : _currencyBars)
        if (CurrencyBar* bar = handle.Get(); bar && bar->CurrencyData())
            bar->UpdateAmount(_playerModel->GetCurrencyValue(*bar->CurrencyData()));
}

void LevelFinishedScreenZun::FillRewards() {
    // The flow has raised the level already: the set shown is the level just played.
    LevelFinishRewards::RewardSet set;
    if (_levelFinishRewards) set = _levelFinishRewards->GetCurrentRewards(QvPlayerData::level(), -1);
    // The qualified name is needed because this method hides the free function. Without raid info
    // nothing is paid; without a configured stolen currency the milestones still are.
    _rewards = _raidInfo ? Raid::FillRewards(set, _raidInfo->StolenCurrency,
                                             _raidConfigData ? _raidConfigData->StolenCurrency : nullptr,
                                             _raidInfo->TotalBuildingsDestroyed)
                         : std::vector<LevelFinishRewards::Reward>{};
}

void LevelFinishedScreenZun::CreateRewardCells() {
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    platform::Object* parent = _rewardsRoot.Get();
    for (const LevelFinishRewards::Reward& reward : _rewards) {
        platform::Handle<RewardCell> cell;
        if (!_rewardCellTemplate.empty() && parent)
            if (platform::Object* row = resources.Instantiate(_rewardCellTemplate, parent)) {
                row->SetActive(true);
                cell = row->GetComponent<RewardCell>();
                // A template without a RewardCell leaves the handle empty and its object is
                // removed again.
                if (!cell) GetEngine().Destroy(row);
            }
        // An empty handle is stored too: RewardedVideoFinished looks up the row by the reward's
        // index, and skipping one would shift the rest.
        _rewardCells.push_back(cell);
        if (RewardCell* c = cell.Get(); c && reward.CurrencyData)
            c->SetupReward(reward.CurrencyData->Icon, reward.Amount);
        // The payment does not depend on the row, so a reward without one still reaches the
        // balance.
        StartRoutine(AddRewardsAnimated(
            cell, reward, reward.Amount,
            TransactionInfo(TransactionPlacement::level_end, TransactionSubPlacement::Null)));
    }
}

void LevelFinishedScreenZun::AnimateStars() {
    const int stars = _gameInfo ? _gameInfo->StarsEarned : 0;
    for (size_t i = 0; i < _starShowAnimations.size(); ++i) {
        MBTweens::MBTweenAnimation* star = _starShowAnimations[i].Get();
        if (!star) continue;
        star->SetBeginStateImmediately();
        // Three stars start at 0, 0.5 and 1 second; unearned ones stay in their begin state.
        if (static_cast<int>(i) < stars) star->SetEndState(static_cast<float>(i) * kStarDelayStep);
    }
}

// The handle, reward and info are taken by value because the coroutine goes on after the caller's
// loop has moved on, and OnClosing clears _rewards.
platform::Routine LevelFinishedScreenZun::AddRewardsAnimated(platform::Handle<RewardCell> cell,
                                                             LevelFinishRewards::Reward reward,
                                                             int amountAdded, TransactionInfo info) {
    const Data::CurrencyData* currency = reward.CurrencyData;
    if (!currency || !_playerModel) co_return;
    platform::Handle<CurrencyBar> bar(BarOf(*currency));
    // Read before the change, so the bar climbs from the old balance: 100 plus 13 in 5 parts shows
    // 103, 106, 109, 111, 113.
    int running = _playerModel->GetCurrencyValue(*currency);
    _playerModel->ChangeCurrency(*currency, amountAdded, info);
    // The player has been paid by now; a missing bar costs just the animation.
    if (!bar) co_return;
    const std::vector<int> parts = SplitIntoParts(amountAdded, _maxDoobersAtOnce);
    // SplitIntoParts returns at least one share, so this never divides by zero; the full set of
    // parts spreads over about a second.
    const float step = 1.0f / static_cast<float>(parts.size());
    platform::ui::Sprite sprite;
    if (auto found = GetEngine().Service<platform::ui::UiService>().Sprites().Find(currency->DooberSprite))
        sprite = *found;
    FeedbackData* feedback = currency->DooberFeedback.empty()
                                 ? nullptr
                                 : GetEngine().Service<platform::resources::Resources>().Load<FeedbackData>(
                                       currency->DooberFeedback);
    for (const int part : parts) {
        // A zero share skips its wait as well: 3 units in 5 parts send three icons at 0.2 second
        // steps.
        if (part == 0) continue;
        running += part;
        if (_signalHub && bar) {
            RewardCell* row = cell.Get();
            Qor::UI::DooberPayload payload(sprite, {kIconSize, kIconSize},
                                           row ? row->DooberTarget() : nullptr, bar->DooberTarget());
            payload.SetTemplate(_coinDooberTemplate.Get());
            // The total is copied at dispatch, so each icon shows its own figure on landing
            // although running has moved on.
            payload.DooberReachedTarget = [bar, feedback, shown = running](float) {
                if (CurrencyBar* b = bar.Get()) {
                    if (feedback) feedback->Play();
                    b->UpdateAmount(shown);
                }
            };
            _signalHub->Get<Castle::Signals::DooberSignal>().Dispatch(payload);
        }
        co_await platform::WaitForSeconds{step};
    }
    // Another payment in the same currency may have overlapped this one, so the counted totals
    // finally give way to the real balance.
    co_await platform::WaitForSeconds{kBalanceRefreshSeconds};
    if (CurrencyBar* b = bar.Get(); b && _playerModel)
        b->UpdateAmount(_playerModel->GetCurrencyValue(*currency));
}

void LevelFinishedScreenZun::OnRvButtonTapped(float multiplier) {
    auto done = [self = platform::Handle<LevelFinishedScreenZun>(this), multiplier](bool success) {
        if (self) self->RewardedVideoFinished(success, multiplier);
    };
    if (HoplitRV* rv = _rv.Get()) {
        rv->Request(done, Level::Hud::LevelCompletedScreen::kMultiplierPlacement);
        return;
    }
    platform::log::Warning("LevelFinishedScreenZun: no rewarded-video entry for the multiplier; it fails");
    // Failing through the same callback keeps one path for every outcome, and the next button
    // still gets shown.
    done(false);
}

void LevelFinishedScreenZun::RewardedVideoFinished(bool success, float multiplier) {
    // Comes before the check, so that a failed or repeated answer also leaves the player a way
    // out.
    ShowNextButton();
    // One video multiplies once: a late second answer must not pay again.
    if (!success || m_Multiplied) return;
    m_Multiplied = true;
    float delay = 0;
    for (size_t i = 0; i < _rewards.size(); ++i) {
        LevelFinishRewards::Reward& reward = _rewards[i];
        if (!reward.CurrencyData || !reward.CurrencyData->CanBeMultipliedAsReward) continue;
        // The opening has paid the old amount, so only the rise is paid here: 50 times 3 becomes
        // 150 and adds 100.
        const int old = reward.Amount;
        reward.Amount = MultipliedAmount(old, multiplier);
        platform::Handle<RewardCell> cell =
            i < _rewardCells.size() ? _rewardCells[i] : platform::Handle<RewardCell>{};
        if (RewardCell* row = cell.Get()) row->SetMultiplier(multiplier, reward.Amount, delay);
        StartRoutine(AddRewardsAnimated(
            cell, reward, reward.Amount - old,
            TransactionInfo(TransactionPlacement::level_end_rv, TransactionSubPlacement::Null)));
        // Grows for multiplied rewards only, so a skipped one leaves no gap in the sequence.
        delay += kMultiplierDelayStep;
    }
}

void LevelFinishedScreenZun::ShowNextButton() {
    if (platform::ui::Button* next = _nextButton.Get()) next->GetObject().SetActive(true);
}

void LevelFinishedScreenZun::Update() {
    // Time counts under self-play alone; a real player can stay on the screen as long as they
    // like.
    if (!QvPlayerDataHost::Get().SelfPlaying() || m_Leaving) return;
    m_ShownFor += GetEngine().GetTime().DeltaTime();
    if (m_ShownFor >= kSelfPlayNextSeconds) NextButtonClicked();
}

void LevelFinishedScreenZun::NextButtonClicked() {
    // The button and the timer both end here. The flag holds until the next opening, so the state
    // change cannot be asked for twice.
    if (m_Leaving) return;
    m_Leaving = true;
    UI_Close();
    if (auto* fsm = FromContainer<Game::Flow::GameFSM>()) fsm->ChangeState<Game::Flow::CheckChestOpenState>();
}

void LevelFinishedScreenZun::OnClosing() {
    if (Level::Hud::ABonusWheel* wheel = _bonusRV.Get()) wheel->Hide();
    // Off again, so that the next opening plays it anew.
    if (platform::Object* confetti = _confetti.Get()) confetti->SetActive(false);
    // Rows are instantiated anew at each opening, so they must go now. A coroutine still holding
    // one checks its handle before use.
    for (auto& cell : _rewardCells)
        if (RewardCell* row = cell.Get()) GetEngine().Destroy(&row->GetObject());
    _rewardCells.clear();
    _rewards.clear();
}

} // namespace Raid
