#pragma once
// Rules the castle's screens share: the mode switch, the unit capacity, a generator's curve
// level, the room left for units, and the icon bursts that show a payment.
#include "platform/core/Handle.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/player/PlayerModel.h"

#include <functional>
#include <string>
#include <string_view>

namespace Corvane::SignalHub {
class SignalHub;
}
namespace Project {
class RemoteConfigManager;
}
namespace platform::ui {
class Button;
class RectTransform;
class Text;
} // namespace platform::ui
namespace platform {
class Component;
}

namespace Castle {

// The mode switch as the castle reads it: through the manager (which honours the local
// override) when there is one, else the publisher's record.
bool PreserveOriginalGame(Project::RemoteConfigManager* manager);

// The town hall's single value at its saved level, truncated (level 0 reads the curve at -1);
// 0 without a town hall.
int UnitCapacity(const BuildingConfigData& config, const PlayerModel& model);

// The saved level in the original game, one less in the newer meta.
inline int GeneratorCurveLevel(int savedLevel, bool preserveOriginalGame) {
    return preserveOriginalGame ? savedLevel : savedLevel - 1;
}

// How many of `units` fit beside `held` under `capacity`; never negative, so a balance already
// above the capacity gains nothing.
inline int UnitsThatFit(int units, int held, int capacity) {
    if (units + held >= capacity) units = capacity - held;
    return units < 0 ? 0 : units;
}

// Whether the building stands at full health (a building without an entry does not).
bool IsWhole(const PlayerModel& model, const BuildingData& building);

// Small shortcuts over the screens' optional references: each does nothing when it is unset.
void SetLabel(const platform::Handle<platform::ui::Text>& label, std::string_view text);
void ShowObject(platform::Component* component, bool on);
void OnClick(const platform::Handle<platform::ui::Button>& button, std::function<void()> action);

// `text` with {0}, {1}... replaced.
std::string FillText(std::string_view text, std::initializer_list<std::string_view> values);
const std::string& Translate(std::string_view key);

// Flies min(amount, maxIcons) icons of the currency from `origin` to its counter, or to `target`
// when one is given; `onLanded` runs for each icon, `onComplete` once all have landed (or at once
// when nothing flies).
void BurstCurrency(Corvane::SignalHub::SignalHub* hub, const Data::CurrencyData& currency, float iconSize,
                   platform::ui::RectTransform* origin, int amount, int maxIcons, float duration,
                   std::function<void()> onLanded = {}, std::function<void()> onComplete = {},
                   platform::ui::RectTransform* target = nullptr);

} // namespace Castle
