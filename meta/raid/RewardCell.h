#pragma once
// The rows and balance counters of the level-finished screen: a row shows one reward (icon and
// amount) and, after a rewarded video, the multiplier it got; a bar shows one currency's balance
// and is where that currency's reward icons land.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <string_view>

namespace Data {
class CurrencyData;
}
namespace MBTweens {
class MBTweenAnimation;
}
namespace platform::ui {
class Image;
class RectTransform;
class Text;
} // namespace platform::ui

namespace Raid {

class RewardCell final : public platform::Component {
public:
    static constexpr std::string_view kMultiplierRoutine = "UpdateMultiplierRoutine";

    // Template values.
    platform::Handle<platform::ui::Image> _icon;
    platform::Handle<platform::ui::Text> _amount;
    platform::Handle<platform::ui::Text> _multiplier;
    platform::Handle<MBTweens::MBTweenAnimation> _multiplierAnimation;

    // The icon's rectangle, where this row's flights leave from.
    platform::ui::RectTransform* DooberTarget() const;
    void SetupReward(std::string_view iconSprite, int amount);
    // After `delay` seconds: "x" and the multiplier, its reveal, and the new amount.
    void SetMultiplier(float mult, int newAmount, float delay);

private:
    platform::Routine UpdateMultiplierRoutine(float mult, int newAmount, float delay);
};

class CurrencyBar final : public platform::Component {
public:
    // Template values.
    const Data::CurrencyData* _currencyData = nullptr;
    platform::Handle<platform::ui::RectTransform> _dooberTarget;
    platform::Handle<platform::ui::Text> _amountLabel;

    const Data::CurrencyData* CurrencyData() const { return _currencyData; }
    platform::ui::RectTransform* DooberTarget() const { return _dooberTarget.Get(); }
    void UpdateAmount(int amount);
};

} // namespace Raid
