#pragma once
// The swinging-arrow multiplier offered on a raid's result: the arrow sweeps over a row of
// multiplier items, the one under it is highlighted with the bonus it would give, and a rewarded
// video grants the multiplier in focus when the video completes.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

#include <functional>
#include <span>
#include <vector>

class HoplitRV;
namespace platform::ui {
class Button;
class RectTransform;
class Text;
} // namespace platform::ui

namespace Core {

class MultiplierItemController final : public platform::Component {
public:
    platform::Handle<platform::ui::Text> multiplierText;
    platform::Color normalColor{1, 1, 1, 1};
    platform::Color highlightColor{1, 0.85f, 0.2f, 1};
    float Multiplier = 1;

    void Initialize(float multiplier);
    void SetHighlightEnabled(bool value);
    // Inclusive bounds of the item's rectangle, centred on its anchored position.
    bool Contains(platform::Vec2 point) const;
};

class RvMultiplierController final : public platform::Component {
public:
    static constexpr float kSwing = 75;
    static constexpr std::string_view kPlacement = "RaidDoubleReward";

    std::vector<platform::Handle<MultiplierItemController>> multiplierItems;
    platform::Handle<platform::ui::Button> cancelButton;
    platform::Handle<platform::ui::Button> rvButton;
    platform::Handle<HoplitRV> rv;
    platform::Handle<platform::ui::RectTransform> arrow;
    float arrowSpeed = 180;
    platform::Handle<platform::ui::Text> totalBonusText;
    float delayBeforeCancel = 2;

    Qor::Event<float>& OnMultiplied() { return m_OnMultiplied; }
    Qor::Event<>& OnCancel() { return m_OnCancel; }

    void Show(std::function<int()> getCurrentValueFunc, std::span<const float> multipliers);
    void Close();
    void OnRvClicked();
    // What the video's end does (success: the multiplier in focus; failure: cancel).
    void RewardedVideoFinished(bool success);
    MultiplierItemController* CurrentFocus() const { return m_CurrentFocus.Get(); }
    bool Initialized() const { return m_Initialized; }

    void Awake() override;
    void Update() override;

private:
    platform::Routine ShowCancelLater();

    bool m_Initialized = false;
    float m_Angle = 0;
    float m_CurrentArrowSpeed = 0;
    platform::Handle<MultiplierItemController> m_CurrentFocus;
    std::function<int()> m_GetCurrentValue;
    Qor::Event<float> m_OnMultiplied;
    Qor::Event<> m_OnCancel;
};

} // namespace Core
