/*
 * Hangs a hidden label over buildings that pay a bonus on destruction, then fills it, adds the
 * bonus to the raid's loot and sends a burst of icons when such a building falls. OnOpened
 * subscribes and builds the labels, BuildingDestroyed finds them by the address of the building's
 * data, and OnClosed undoes both. A label's own text is its format, so Awake must have read it
 * before SetValue runs.
 */
#include "meta/raid/RaidBonusScreen.h"

#include "meta/raid/RaidBuildingView.h"
#include "meta/raid/RaidScreens.h"
#include "meta/raid/RaidText.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiService.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/flow/DooberSignals.h"
#include "shell/player/CurrencyData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Raid {

int DestroyBonus(int unitToCoin, float share, float maxHp) {
    // The share is truncated before it is multiplied: 0.25 of 1250 is 312, and at 3 coins a unit
    // that pays 936, not 937.
    const float part = share * maxHp;
    if (!std::isfinite(part) || part <= 0) return 0;
    const long long whole = part >= static_cast<float>(std::numeric_limits<int>::max())
                                ? std::numeric_limits<int>::max()
                                : static_cast<long long>(part);
    // Multiplying as long long lets a huge bonus stop at the largest int; a negative rate gives 0.
    return static_cast<int>(std::clamp<long long>(whole * unitToCoin, 0, std::numeric_limits<int>::max()));
}

void RaidBonusItemController::Awake() {
    if (platform::ui::Text* text = currencyText.Get()) {
        // Taken before SetValue overwrites the text; the label then stays hidden until there is a
        // value.
        m_Format = text->GetText();
        text->GetObject().SetActive(false);
    }
}

void RaidBonusItemController::SetValue(int value, const Data::CurrencyData& currency) {
    platform::ui::Text* text = currencyText.Get();
    if (!text) return;
    text->SetText(FillFormat(m_Format, {std::to_string(value), currency.FontSpriteName}));
    text->GetObject().SetActive(true);
}

void RaidBonusItemController::NotifyComplete() {
    // A repeated call restarts the delay instead of leaving two timers running.
    StopRoutine("Complete");
    StartRoutine("Complete", HideLater());
}

platform::Routine RaidBonusItemController::HideLater() {
    co_await platform::WaitForSeconds{delayBeforeComplete};
    GetObject().SetActive(false);
}

void RaidBonusScreen::OnOpened() {
    // Labels of an earlier opening go first, so none is left behind when the map is filled again.
    DropItems();
    if (!raidBuildingManager) return;
    platform::Handle<RaidBonusScreen> self(this);
    // Zero means not subscribed. A second subscription would add each bonus to the loot twice.
    if (!m_DestroyedToken)
        m_DestroyedToken =
            raidBuildingManager->OnBuildingDestroyed().Add([self](const Castle::BuildingData& data) {
                if (self) self->BuildingDestroyed(data);
            });
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    platform::Object* parent = itemsRoot.Get() ? itemsRoot.Get() : &GetObject();
    for (RaidBuildingInfo* building : raidBuildingManager->GetAllBuildings()) {
        RaidBuildingView* view = building->BuildingController();
        if (!view || building->BuildingData().RaidBonusOnDestroy <= 0) continue;
        platform::Object* object = resources.Instantiate(bonusItemTemplate, parent);
        auto* item = object ? object->GetComponent<RaidBonusItemController>() : nullptr;
        if (!item) {
            platform::log::Errorf("Raid.RaidBonusScreen: '{}' gives no Raid.RaidBonusItemController",
                                  bonusItemTemplate);
            if (object) GetEngine().Destroy(object);
            // Every label uses the same template, so the first failure ends the loop and is logged
            // once.
            return;
        }
        RaidWorldPin* pin = object->GetComponent<RaidWorldPin>();
        if (!pin) pin = object->AddComponent<RaidWorldPin>();
        pin->currentTarget = view->HpAnchor();
        pin->camera = mainCamera;
        // Runs after the target and camera are set, as it places the label from them.
        pin->Follow();
        // The key is an address, so the destroyed signal has to pass this same object; a copy
        // would find no label.
        items[&building->BuildingData()] = item;
    }
}

void RaidBonusScreen::BuildingDestroyed(const Castle::BuildingData& data) {
    if (data.RaidBonusOnDestroy <= 0 || !raidConfigData || !raidInfo || !raidBuildingManager) return;
    const RaidBuildingInfo* building = raidBuildingManager->GetBuildingInfo(data);
    if (!building) return;
    const int bonus = DestroyBonus(raidConfigData->UnitToCoin, data.RaidBonusOnDestroy, building->MaxHp());
    const Data::CurrencyData* stolen = raidConfigData->StolenCurrency;
    auto found = items.find(&data);
    if (found != items.end() && stolen)
        if (RaidBonusItemController* item = found->second.Get()) item->SetValue(bonus, *stolen);
    // The loot is credited before the checks below, so a missing hub, view or currency costs just
    // the icons.
    raidInfo->ChangeStolenCurrency(static_cast<float>(bonus));
    RaidBuildingView* view = building->BuildingController();
    if (!signalHub || !stolen || !view || bonus <= 0) return;
    platform::ui::Sprite sprite;
    if (auto sprite_ = GetEngine().Service<platform::ui::UiService>().Sprites().Find(stolen->DooberSprite))
        sprite = *sprite_;
    Qor::UI::DooberPayload payload(sprite, {80, 80}, view, stolen);
    payload.SetOriginCamera(mainCamera);
    if (::FeedbackData* feedback = coinDooberFeedback)
        payload.DooberReachedTarget = [feedback](float) { feedback->Play(); };
    // With the default limit of 10, a bonus of 4 sends 4 icons and one of 250 sends 10.
    signalHub->Get<Castle::Signals::DooberBurstSignal>().Dispatch(payload, std::min(bonus, maxDooberCount),
                                                                  dooberBurstDuration);
}

void RaidBonusScreen::DropItems() {
    for (auto& [data, item] : items)
        if (RaidBonusItemController* i = item.Get()) GetEngine().Destroy(&i->GetObject());
    items.clear();
}

void RaidBonusScreen::OnClosed() {
    if (raidBuildingManager && m_DestroyedToken)
        raidBuildingManager->OnBuildingDestroyed().Remove(m_DestroyedToken);
    // Back to zero, so that the next opening subscribes again.
    m_DestroyedToken = 0;
    DropItems();
}

} // namespace Raid
