#pragma once
// The newer meta's level-finished screen: names what the raid stole, pays the stolen currency and
// the level's milestone rewards into the balances, one row each with its icons flying to the
// balance counters, reveals the stars, and offers the bonus wheel whose rewarded video multiplies
// the rewards that may be multiplied. Its next button leads the flow on to the chest check; it
// shows from the start, so declining the wheel never holds the player.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/toolbox/DooberElement.h"
#include "framework/ui/UIScreen.h"
#include "meta/raid/LevelFinishRewards.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/player/PlayerModel.h"

#include <string>
#include <vector>

class FeedbackData;
class HoplitRV;
class TransactionInfo;
namespace Game {
struct GameInfo;
}
namespace Level::Hud {
class ABonusWheel;
}
namespace MBTweens {
class MBTweenAnimation;
}
namespace platform::ui {
class Button;
class Text;
} // namespace platform::ui

namespace Raid {

class CurrencyBar;
class RewardCell;

class LevelFinishedScreenZun final : public Corvane::UIFramework::UIScreen<>,
                                     public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(LevelFinishedScreenZun, d) {
        d.Field(&LevelFinishedScreenZun::_playerModel);
        d.Field(&LevelFinishedScreenZun::_raidConfigData);
        d.Field(&LevelFinishedScreenZun::_raidInfo);
        d.Field(&LevelFinishedScreenZun::_signalHub);
    }

public:
    static constexpr float kSelfPlayNextSeconds = 1.5f;
    static constexpr float kStarDelayStep = 0.5f;
    static constexpr float kMultiplierDelayStep = 0.5f;
    static constexpr float kBalanceRefreshSeconds = 1.5f;
    static constexpr float kIconSize = 60;

    // Template values.
    const LevelFinishRewards* _levelFinishRewards = nullptr;
    platform::Handle<Level::Hud::ABonusWheel> _bonusRV;
    platform::Handle<platform::ui::Button> _nextButton;
    // The row template (a Raid.RewardCell), one row per reward under the rows' root.
    std::string _rewardCellTemplate;
    platform::Handle<platform::Object> _rewardsRoot;
    std::vector<platform::Handle<MBTweens::MBTweenAnimation>> _starShowAnimations;
    std::vector<platform::Handle<CurrencyBar>> _currencyBars;
    platform::Handle<Qor::UI::DooberElement> _coinDooberTemplate;
    int _maxDoobersAtOnce = 5;
    platform::Handle<HoplitRV> _rv;
    FeedbackData* _showFeedback = nullptr;
    platform::Handle<platform::Object> _confetti;
    platform::Handle<platform::ui::Text> _stolenLabel;

    // Injected (public for tests); the game record and the flow machine are looked up.
    ::PlayerModel* _playerModel = nullptr;
    RaidConfigData* _raidConfigData = nullptr;
    RaidInfo* _raidInfo = nullptr;
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;
    Game::GameInfo* _gameInfo = nullptr;

    const std::vector<LevelFinishRewards::Reward>& Rewards() const { return _rewards; }
    const std::vector<platform::Handle<RewardCell>>& RewardCells() const { return _rewardCells; }
    bool Multiplied() const { return m_Multiplied; }

    void UpdateCurrencyBars();
    void FillRewards();
    void CreateRewardCells();
    void AnimateStars();
    // Pays `amountAdded` now, then flies it to the currency's bar in at most _maxDoobersAtOnce
    // parts and finally shows the actual balance.
    platform::Routine AddRewardsAnimated(platform::Handle<RewardCell> cell, LevelFinishRewards::Reward reward,
                                         int amountAdded, TransactionInfo info);
    void OnRvButtonTapped(float multiplier);
    void RewardedVideoFinished(bool success, float multiplier);
    void NextButtonClicked();

    void Update() override;

protected:
    void OnOpening() override;
    void OnOpened() override;
    void OnClosing() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CurrencyBar* BarOf(const Data::CurrencyData& currency) const;
    void ShowNextButton();

    std::vector<LevelFinishRewards::Reward> _rewards;
    std::vector<platform::Handle<RewardCell>> _rewardCells;
    float m_ShownFor = 0;
    bool m_Multiplied = false;
    bool m_Leaving = false;
};

} // namespace Raid
