/*
 * Runs the tooltips of castle buildings: one collects what a mine has produced, the other trades
 * one currency for units. SetBuilding has to come before Start, because Start ends in OnStart,
 * where each tooltip reads its modifier from the building and subscribes to the player model. From
 * then on model events lead to Refresh, which works out labels and visibility afresh. A click goes
 * the other way: it notifies the building's controller, then OnToolTipClicked changes the player's
 * currency and bursts the reward icons. OnDestroy takes the subscriptions back.
 */
#include "meta/castle/BuildingTooltips.h"

#include "meta/castle/BuildingObjects.h"
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/CastleRules.h"
#include "meta/castle/CurrencyGen.h"
#include "original/rewards/HoplitRV.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/feedback/FeedbackData.h"

namespace Castle {

namespace {
// The landing sound of the building's reward icons.
std::function<void()> LandingSound(const BuildingData& b) {
    // Only the feedback pointer is copied into the callback, so it does not hold on to `b`;
    // without feedback the callback is empty.
    FeedbackData* feedback = b.DooberFeedback;
    if (!feedback) return {};
    return [feedback] { feedback->Play(); };
}
} // namespace

// ---- base

void BaseBuildingTooltip::SetBuilding(platform::Object* target, const BuildingData& data) {
    // Keeps the address, so the data must outlive the tooltip; the event filters later compare
    // this same address.
    Building = &data;
    if (WorldPin* pin = worldTargetPin.Get()) pin->SetTarget(target, mainCamera);
}

void BaseBuildingTooltip::Start() {
    if (platform::ui::Button* button = tooltipButton.Get())
        button->OnClick().AddListener([this] { NotifyTooltipClick(); });
    if (uiFrame)
        if (auto* screen = static_cast<BuildingTooltipScreen*>(
                uiFrame->GetScreen(Corvane::UIFramework::ScreenTypeOf<BuildingTooltipScreen>())))
            if (platform::Object* canvas = screen->Canvas.Get()) GetObject().SetParent(canvas, false);
    if (WorldPin* pin = worldTargetPin.Get()) pin->camera = mainCamera;
    // Comes last, so the derived tooltip starts with its button, parent and pin in place.
    OnStart();
}

void BaseBuildingTooltip::NotifyTooltipClick() {
    if (!Building) return;
    // A missing controller skips only this event; the sound and the tooltip's own action still
    // follow.
    if (BuildingController* c = buildingManager ? buildingManager->GetBuildingController(*Building) : nullptr)
        c->NotifyCollect();
    if (onClickFeedbackData) onClickFeedbackData->Play();
    OnToolTipClicked();
}

void BaseBuildingTooltip::SetShown(bool on) {
    m_Shown = on;
    platform::Object& self = GetObject();
    // Switches the children and leaves the tooltip's own object active; the button is switched
    // separately, which also covers one sitting on that object itself.
    for (size_t i = 0; i < self.ChildCount(); ++i)
        self.Child(i)->SetActive(on);
    if (platform::ui::Button* button = tooltipButton.Get()) button->SetEnabled(on);
}

// ---- mines

void CurrencyGenTooltip::OnStart() {
    m_Modifier = Building ? Building->Modifier<CurrencyGenModifierData>() : nullptr;
    if (!m_Modifier || !m_Modifier->CurrencyData) return;
    playerModel->GetPendingCurrency(*Building, *m_Modifier->CurrencyData);
    m_PendingToken = playerModel->OnPendingCurrencyChanged().Add(
        [this](const Qor::Toolbox::UniqueDataAsset& b, const Data::CurrencyData& c) {
            // The event reports other buildings and currencies too, so both addresses are
            // compared.
            if (&b == Building && &c == m_Modifier->CurrencyData) Refresh();
        });
    m_HpToken = playerModel->OnBuildingHpChanged().Add([this](const Qor::Toolbox::UniqueDataAsset& b) {
        if (&b == Building) Refresh();
    });
    Refresh();
}

void CurrencyGenTooltip::OnDestroy() {
    if (!playerModel) return;
    if (m_PendingToken) playerModel->OnPendingCurrencyChanged().Remove(m_PendingToken);
    if (m_HpToken) playerModel->OnBuildingHpChanged().Remove(m_HpToken);
}

void CurrencyGenTooltip::Refresh() {
    if (!m_Modifier || !Building) return;
    const bool original = PreserveOriginalGame(_remoteConfigManager);
    const CurrencyGenInfo info = m_Modifier->GetCurrencyGenInfo(
        GeneratorCurveLevel(playerModel->GetBuildingLevel(*Building), original));
    // Pending must be strictly above the chosen limit: with 10, a pending 10 stays hidden and 11
    // shows, provided the building is whole.
    const int threshold = original ? info.MinCurrency : info.MinShowCurrency;
    const int pending = playerModel->GetPendingCurrency(*Building, *m_Modifier->CurrencyData).Value();
    SetShown(pending > threshold && IsWhole(*playerModel, *Building));
    SetLabel(currencyText, std::to_string(pending));
}

void CurrencyGenTooltip::OnToolTipClicked() {
    if (!m_Modifier || !Building) return;
    const Data::CurrencyData& currency = *m_Modifier->CurrencyData;
    const TransactionPlacement placement = Building->Type == BuildingType::CoinMine
                                               ? TransactionPlacement::coin_mine
                                               : TransactionPlacement::gem_mine;
    // Read once, so the same amount is deducted, credited and shown: 37 pending gives -37 here and
    // +37 for the player.
    const int amount = playerModel->GetPendingCurrency(*Building, currency).Value();
    playerModel->ChangePendingCurrency(*Building, currency, -amount);
    playerModel->ChangeCurrency(currency, amount, TransactionInfo(placement));
    auto* origin = dooberOrigin.Get() ? dooberOrigin.Get() : GetComponent<platform::ui::RectTransform>();
    BurstCurrency(signalHub, currency, 80, origin, amount, maxDooberCount, dooberBurstDuration,
                  LandingSound(*Building));
}

// ---- barrack

void TrainUnitTooltip::Awake() {
    // Saves the texts as templates before Refresh overwrites them with filled ones; an empty text
    // leaves the label's default.
    if (platform::ui::Text* t = unitText.Get(); t && !t->GetText().empty()) m_UnitLabel = t->GetText();
    if (platform::ui::Text* t = priceText.Get(); t && !t->GetText().empty()) m_PriceLabel = t->GetText();
}

void TrainUnitTooltip::OnStart() {
    m_Converter = Building ? Building->Modifier<CurrencyConverterModifierData>() : nullptr;
    if (!m_Converter || !m_Converter->Origin || !m_Converter->Destination) return;
    m_UpgradeToken = playerModel->OnBuildingUpgraded().Add([this](const Qor::Toolbox::UniqueDataAsset& b) {
        if (&b == Building) Refresh();
    });
    // Not filtered by currency: both the price currency and the unit count decide the button's
    // state.
    m_CurrencyToken = playerModel->OnCurrencyChanged().Add([this](const Data::CurrencyData&) { Refresh(); });
    m_HpToken = playerModel->OnBuildingHpChanged().Add([this](const Qor::Toolbox::UniqueDataAsset& b) {
        if (&b == Building) Refresh();
    });
    Refresh();
}

void TrainUnitTooltip::OnDestroy() {
    if (!playerModel) return;
    if (m_UpgradeToken) playerModel->OnBuildingUpgraded().Remove(m_UpgradeToken);
    if (m_CurrencyToken) playerModel->OnCurrencyChanged().Remove(m_CurrencyToken);
    if (m_HpToken) playerModel->OnBuildingHpChanged().Remove(m_HpToken);
}

void TrainUnitTooltip::Refresh() {
    if (!m_Converter || !Building) return;
    if (platform::Object* group = rvGroup.Get()) group->SetActive(false);
    SetShown(IsWhole(*playerModel, *Building));
    platform::ui::Button* button = tooltipButton.Get();
    if (button) button->SetInteractable(true);
    const CurrencyConverterInfo info = m_Converter->GetCurrencyInfo(playerModel->GetBuildingLevel(*Building));
    SetLabel(unitText, FillText(m_UnitLabel, {std::to_string(info.Destination)}));
    SetLabel(priceText,
             FillText(m_PriceLabel, {m_Converter->Origin->FontSprite(), std::to_string(info.Origin)}));
    const int capacity = UnitCapacity(*_buildingConfigData, *playerModel);
    // Full capacity is tested first and blocks the button whatever the price. Being short of the
    // price leaves it clickable, since that click asks for a video instead.
    if (playerModel->GetCurrencyValue(*m_Converter->Destination) >= capacity) {
        if (button) button->SetInteractable(false);
    } else if (playerModel->GetCurrencyValue(*m_Converter->Origin) < info.Origin) {
        if (platform::Object* group = rvGroup.Get()) group->SetActive(true);
    }
}

void TrainUnitTooltip::OnToolTipClicked() {
    if (!m_Converter || !Building) return;
    const int capacity = UnitCapacity(*_buildingConfigData, *playerModel);
    if (playerModel->GetCurrencyValue(*m_Converter->Destination) >= capacity) return; // nothing fits
    const CurrencyConverterInfo info = m_Converter->GetCurrencyInfo(playerModel->GetBuildingLevel(*Building));
    // The video path spends none of the origin currency. It asks for the whole capacity and relies
    // on CompleteTransaction to trim that to what fits.
    if (playerModel->GetCurrencyValue(*m_Converter->Origin) < info.Origin) {
        if (HoplitRV* video = rv.Get())
            video->Request(
                [this, capacity](bool ok) {
                    if (ok) CompleteTransaction(capacity);
                },
                "CityMoreUnits");
        return;
    }
    // The unit count is captured at the click, so an upgrade before the purchase answers does not
    // change it.
    currencyManager->TryBuy(
        *m_Converter->Origin, info.Origin,
        [this, units = info.Destination](bool ok) {
            if (ok) CompleteTransaction(units);
        },
        TransactionInfo(TransactionPlacement::get_units));
}

void TrainUnitTooltip::CompleteTransaction(int units) {
    const Data::CurrencyData& unit = *m_Converter->Destination;
    // Count and capacity are read again, because either may have changed while the video or
    // purchase was pending. The trimmed number is both credited and shown.
    units = UnitsThatFit(units, playerModel->GetCurrencyValue(unit),
                         UnitCapacity(*_buildingConfigData, *playerModel));
    playerModel->ChangeCurrency(unit, units, TransactionInfo::Unit());
    auto* origin = dooberOrigin.Get() ? dooberOrigin.Get() : GetComponent<platform::ui::RectTransform>();
    BurstCurrency(signalHub, unit, 80, origin, units, maxDooberCount, dooberBurstDuration,
                  LandingSound(*Building));
}

} // namespace Castle
