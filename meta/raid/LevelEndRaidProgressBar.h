#pragma once
// The level-end raid's progress bar: a fill that eases toward the share of buildings down, four
// reward milestones that light as the fill passes them, and a counter of the stolen coins with a
// coin flying to it from every building hit. While open it is the preferred landing place of
// every flight aimed at a currency.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/toolbox/DooberElement.h"
#include "framework/toolbox/DooberPositionProvider.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "meta/raid/RaidBuildingManager.h"
#include "platform/core/Handle.h"
#include "shell/boot/CastleRaidData.h"

#include <array>
#include <utility>
#include <vector>

namespace Data {
class CurrencyData;
}
namespace MBTweens {
class MBTweenAnimation;
}
namespace platform::render {
class Camera;
}
namespace platform::ui {
class Image;
class RectTransform;
class Text;
} // namespace platform::ui

namespace Raid {

class LevelFinishRewards;
class RaidBuildingView;

class RaidProgressBarMilestone final : public platform::Component {
public:
    // Template values.
    std::vector<platform::Handle<platform::ui::Text>> _amountLabels;
    std::vector<platform::Handle<platform::ui::Image>> _rewardIcons;
    // Begin state: not passed yet; end state: passed.
    platform::Handle<MBTweens::MBTweenAnimation> _activateAnimation;

    // Shows the reward and puts the mark back to not passed.
    void SetupMilestone(const Data::CurrencyData& currency, int amount);
    void Activate();
    bool Passed() const { return m_Passed; }

private:
    bool m_Passed = false;
};

class LevelEndRaidProgressBar final : public Corvane::UIFramework::UIScreen<>,
                                      public Qor::UI::DooberPositionProvider<const Data::CurrencyData*>,
                                      public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(LevelEndRaidProgressBar, d) {
        d.Field(&LevelEndRaidProgressBar::_raidInfo);
        d.Field(&LevelEndRaidProgressBar::_raidConfigData);
        d.Field(&LevelEndRaidProgressBar::_uiFrame);
        d.Field(&LevelEndRaidProgressBar::_signalHub);
        d.Field(&LevelEndRaidProgressBar::_raidBuildingManager);
    }

public:
    static constexpr int kDooberProviderPriority = 100;
    // The fill at which milestone i lights (just under each quarter).
    static constexpr std::array<float, 4> kThresholds = {0.24f, 0.49f, 0.74f, 0.99f};
    static constexpr float kFillSpeed = 30;
    static constexpr float kCoinSize = 120;

    // The fill one frame of `deltaTime` later, easing from `previous` toward `progress`.
    static float NextFill(float previous, float progress, float deltaTime);

    // Template values.
    const LevelFinishRewards* _levelFinishRewards = nullptr;
    platform::Handle<platform::ui::RectTransform> _coinsDooberTarget;
    platform::Handle<platform::ui::Text> _coinsLabel;
    platform::Handle<Qor::UI::DooberElement> _coinDooberTemplate;
    std::vector<platform::Handle<RaidProgressBarMilestone>> _milestones;
    platform::Handle<platform::ui::Image> _fillBar;

    // Injected (public for tests).
    RaidInfo* _raidInfo = nullptr;
    RaidConfigData* _raidConfigData = nullptr;
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
    Corvane::SignalHub::SignalHub* _signalHub = nullptr;
    RaidBuildingManager* _raidBuildingManager = nullptr;
    // The camera that projects hit buildings to the screen; the main camera when unset.
    const platform::render::Camera* _camera = nullptr;

    int DooberProviderPriority() const override { return kDooberProviderPriority; }
    using Qor::UI::DooberPositionProvider<const Data::CurrencyData*>::GetScreenPosition;
    // The coin counter, for every currency.
    std::optional<platform::Vec2> GetScreenPosition(const Data::CurrencyData* const& currency,
                                                    const platform::render::Camera* camera) override;

    float Fill() const;
    // One frame: the fill eases on and lights the milestones it passes.
    void Step(float deltaTime);
    void BuildingControllerOnOnDamaged(RaidBuildingView& controller);
    void SetupRewards();

    void Update() override;

protected:
    void OnOpening() override;
    void OnClosing() override;

private:
    void Subscribe(bool on);
    void SetFill(float fill);

    float m_Fill = 0;
    std::vector<std::pair<platform::Handle<RaidBuildingView>, int>> m_DamagedTokens;
};

} // namespace Raid
