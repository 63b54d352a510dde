#pragma once
// The newer meta's level-finished screen: names what the raid stole, pays the stolen currency and
// the level's milestone rewards into the balances, one row each, and its next button leads the
// flow on to the chest check. The next button shows from the start, so the screen never holds
// the player without a way on.
#include "framework/di/InjectDescriptor.h"
#include "framework/ui/UIScreen.h"
#include "meta/raid/LevelFinishRewards.h"
#include "platform/core/Handle.h"

#include <string>
#include <vector>

class PlayerModel;
namespace platform::ui {
class Button;
class Text;
} // namespace platform::ui

namespace Raid {

class RaidConfigData;
class RaidInfo;

class LevelFinishedScreenZun final : public Corvane::UIFramework::UIScreen<>,
                                     public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(LevelFinishedScreenZun, d) {
        d.Field(&LevelFinishedScreenZun::_playerModel);
        d.Field(&LevelFinishedScreenZun::_raidConfigData);
        d.Field(&LevelFinishedScreenZun::_raidInfo);
    }

public:
    static constexpr float kSelfPlayNextSeconds = 1.5f;

    // Template values.
    LevelFinishRewards* _levelFinishRewards = nullptr;
    platform::Handle<platform::ui::Button> _nextButton;
    // The row template, one row per reward under the rows' root; its Text shows the amount.
    std::string _rewardCellTemplate;
    platform::Handle<platform::Object> _rewardsRoot;
    platform::Handle<platform::ui::Text> _stolenLabel;

    const std::vector<LevelFinishRewards::Reward>& Rewards() const { return _rewards; }
    void NextButtonClicked();

    void Update() override;

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnClosing() override;

private:
    ::PlayerModel* _playerModel = nullptr;
    RaidConfigData* _raidConfigData = nullptr;
    RaidInfo* _raidInfo = nullptr;
    std::vector<LevelFinishRewards::Reward> _rewards;
    std::vector<platform::Handle<platform::Object>> _rewardCells;
    float m_ShownFor = 0;
};

} // namespace Raid
