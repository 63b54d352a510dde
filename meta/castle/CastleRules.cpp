/*
 * Small helpers shared by the castle's screens: which game variant to run, how many units the
 * castle holds, and null-tolerant wrappers for labels, buttons and visibility. BurstCurrency turns
 * an amount into a signal that flies icons, and reports the end through onComplete. Nothing here
 * keeps state; the results come from the model, configuration and services at each call.
 */
#include "meta/castle/CastleRules.h"

#include "crowd/powers/HeroText.h"
#include "framework/signals/SignalHub.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "shell/flow/DooberSignals.h"
#include "shell/flow/FlowStates.h"
#include "shell/player/hud/CurrencyInfo.h"

#include <algorithm>

namespace Castle {

// Without a manager the answer comes from the facade, so callers may pass null.
bool PreserveOriginalGame(Project::RemoteConfigManager* manager) {
    return manager ? Game::Flow::FlowConfig::PreserveOriginalGame(manager)
                   : Game::Flow::FlowConfig::FacadePreserveOriginalGame();
}

// The capacity follows the town hall's current level and is cut to a whole number, so 12.7 gives
// 12. Missing town hall data or modifier gives 0, meaning no room at all.
int UnitCapacity(const BuildingConfigData& config, const PlayerModel& model) {
    const BuildingData* townhall = config.GetBuildingByType(BuildingType::Townhall);
    if (!townhall) return 0;
    const auto* value = townhall->Modifier<SingleValueModifierData>();
    return value ? TruncToInt(value->GetValue(model.GetBuildingLevel(*townhall))) : 0;
}

// A building without a save counts as not whole.
bool IsWhole(const PlayerModel& model, const BuildingData& building) {
    const IBuildingSave* save = model.GetBuilding(building);
    return save && save->NormalizedHp() >= 1;
}

void SetLabel(const platform::Handle<platform::ui::Text>& label, std::string_view text) {
    if (platform::ui::Text* t = label.Get()) t->SetText(text);
}

void ShowObject(platform::Component* component, bool on) {
    if (component) component->GetObject().SetActive(on);
}

// Listeners add up, so call this once per button, as the popups do in OnCreated; a second call
// would run the action twice per click.
void OnClick(const platform::Handle<platform::ui::Button>& button, std::function<void()> action) {
    if (platform::ui::Button* b = button.Get()) b->OnClick().AddListener(std::move(action));
}

std::string FillText(std::string_view text, std::initializer_list<std::string_view> values) {
    return Powers::HeroText::Fill(text, values);
}

const std::string& Translate(std::string_view key) {
    return platform::services::Localization::Get().Translate(key);
}

void BurstCurrency(Corvane::SignalHub::SignalHub* hub, const Data::CurrencyData& currency, float iconSize,
                   platform::ui::RectTransform* origin, int amount, int maxIcons, float duration,
                   std::function<void()> onLanded, std::function<void()> onComplete,
                   platform::ui::RectTransform* target) {
    const int count = std::min(amount, maxIcons);
    // With nothing to fly, onComplete runs before this function returns, so a caller waiting to
    // close is not left hanging.
    if (!hub || count <= 0 || !origin) {
        if (onComplete) onComplete();
        return;
    }
    // Stays a default sprite if the atlas lacks the name; the burst is sent anyway.
    platform::ui::Sprite sprite;
    if (auto found =
            platform::Engine::Get().Service<platform::ui::UiService>().Sprites().Find(currency.DooberSprite))
        sprite = *found;
    // An explicit target wins; otherwise the currency's key names the destination.
    Qor::UI::DooberPayload payload =
        target ? Qor::UI::DooberPayload(sprite, {iconSize, iconSize}, origin, target)
               : Qor::UI::DooberPayload(sprite, {iconSize, iconSize}, origin,
                                        Project::Screens::CurrencyKey(&currency));
    // Wrapped only when set, as calling an empty std::function throws.
    if (onLanded) payload.DooberReachedTarget = [onLanded](float) { onLanded(); };
    payload.DooberCompleted = onComplete;
    // A burst that cannot land still ends its owner's wait.
    payload.DooberCancelled = onComplete;
    hub->Get<Signals::DooberBurstSignal>().Dispatch(payload, count, duration);
}

} // namespace Castle
