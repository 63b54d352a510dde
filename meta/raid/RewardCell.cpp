/*
 * Puts sprites and numbers into the widgets of a reward row or a currency bar. Each widget is
 * reached through its handle and passed over when the handle is empty.
 */
#include "meta/raid/RewardCell.h"

#include "framework/tween/MBTweenAnimation.h"
#include "meta/league/SpriteNames.h"
#include "meta/raid/RaidText.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace Raid {

platform::ui::RectTransform* RewardCell::DooberTarget() const {
    // Null when the row has no icon or the icon has no rectangle, so callers must check.
    platform::ui::Image* icon = _icon.Get();
    return icon ? icon->GetObject().GetComponent<platform::ui::RectTransform>() : nullptr;
}

void RewardCell::SetupReward(std::string_view iconSprite, int amount) {
    League::ShowSprite(_icon.Get(), iconSprite);
    if (platform::ui::Text* label = _amount.Get()) label->SetText(std::to_string(amount));
}

void RewardCell::SetMultiplier(float mult, int newAmount, float delay) {
    // Returns at once; the row keeps its old amount until the delay is over. newAmount is shown as
    // given, not worked out from mult.
    StartRoutine(kMultiplierRoutine, UpdateMultiplierRoutine(mult, newAmount, delay));
}

platform::Routine RewardCell::UpdateMultiplierRoutine(float mult, int newAmount, float delay) {
    co_await platform::WaitForSeconds{delay};
    // Handles are read after the wait, because a widget may have gone in the meantime.
    if (platform::ui::Text* label = _multiplier.Get()) label->SetText("x" + FloatText(mult));
    if (MBTweens::MBTweenAnimation* reveal = _multiplierAnimation.Get()) reveal->SetEndState(0);
    if (platform::ui::Text* label = _amount.Get()) label->SetText(std::to_string(newAmount));
}

void CurrencyBar::UpdateAmount(int amount) {
    if (platform::ui::Text* label = _amountLabel.Get()) label->SetText(std::to_string(amount));
}

} // namespace Raid
