/*
 * Fills the castle's build, upgrade and missing-currency popups and carries out their purchases.
 * On opening, a screen takes its building or currency from Properties, looks up what it needs and
 * writes its labels. A click tests the requirement again and pays through the currency manager;
 * only a positive answer raises the level and reports it. The upgrade popup also instantiates a
 * body whose Start compares the saved level with the next one. Price templates are taken at
 * creation, before the first filled text replaces them.
 */
#include "meta/castle/CastleScreens.h"

#include "framework/di/InjectionExtensions.h"
#include "framework/toolbox/TemplateInstantiation.h"
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/CastleRules.h"
#include "meta/castle/CurrencyGen.h"
#include "original/analytics/QvAnalyticsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/feedback/FeedbackData.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/TrackingConverters.h"

#include <string>

namespace Castle {

namespace {
// A text authored in the label doubles as its template. It is copied, so later writes to the label
// leave the template intact; an unset handle or an empty label gives the fallback.
std::string AuthoredText(const platform::Handle<platform::ui::Text>& label, std::string fallback) {
    platform::ui::Text* t = label.Get();
    return t && !t->GetText().empty() ? std::string(t->GetText()) : fallback;
}
void Play(FeedbackData* feedback) {
    if (feedback) feedback->Play();
}
// A kind the configuration lacks counts as level 0. For the town hall this means CanBuild refuses
// the other kinds, as a level of 0 or more is not below 0.
int LevelOf(const PlayerModel& model, const BuildingConfigData& config, BuildingType type) {
    const BuildingData* b = config.GetBuildingByType(type);
    return b ? model.GetBuildingLevel(*b) : 0;
}
std::string TownhallTitle(const BuildingConfigData& config) {
    const BuildingData* hall = config.GetBuildingByType(BuildingType::Townhall);
    return hall ? Translate(hall->Title) : std::string();
}
// Callers read the level and the balance after the upgrade; without an analytics instance nothing
// is sent.
void ReportUpgrade(const BuildingData& b, int level, int price, const Data::CurrencyData& currency,
                   int balance) {
    if (Original::QvAnalyticsManager* analytics = Original::QvAnalyticsManager::instance())
        analytics->Upgrade(Original::UpgradeItem::city, TrackingConverters::GetId(b.Title), level, price,
                           TrackingConverters::GetCurrency(currency), balance);
}
} // namespace

// The hall is let through first because its level can't be below itself. For the others the
// comparison is strict: with the hall at 2, a kind saved at 1 passes and one at 2 waits until the
// hall reaches 3.
bool CanBuild(const BuildingData& building, const BuildingConfigData& config, const PlayerModel& model) {
    if (building.Type == BuildingType::Townhall) return true;
    return model.GetBuildingLevel(building) < LevelOf(model, config, BuildingType::Townhall);
}

// ---- build popup

void BuyBuildingScreen::OnCreated() {
    // Both buy buttons share one handler, which looks at the currency to decide whether there is
    // anything to pay.
    OnClick(buyButton, [this] { OnBuyClicked(); });
    OnClick(freeBuyButton, [this] { OnBuyClicked(); });
    OnClick(closeButton, [this] { UI_Close(); });
    OnClick(overlayButton, [this] { UI_Close(); });
    // Has to happen before OnOpened writes a filled price: from then on the label holds a number
    // such as 500 and its placeholders are gone.
    m_PriceLabel = AuthoredText(priceText, m_PriceLabel);
}

void BuyBuildingScreen::OnOpening() {
    Play(showHideAudio);
}

void BuyBuildingScreen::OnClosing() {
    Play(showHideAudio);
}

bool BuyBuildingScreen::HasRequirement() const {
    return Properties && CanBuild(*Properties->BuildingData, *buildingConfigData, *playerModel);
}

void BuyBuildingScreen::OnOpened() {
    if (!Properties) return;
    const BuildingData& b = *Properties->BuildingData;
    SetLabel(titleText, Translate(b.Title));
    SetLabel(descriptionText, Translate(b.Description));
    const bool met = HasRequirement();
    // Free means a cost of 0 or less, whatever the currency, and exactly one of the two buy
    // buttons is shown for it.
    const bool free = b.BuildCost <= 0;
    ShowObject(buyButton.Get(), !free);
    ShowObject(freeBuyButton.Get(), free);
    if (platform::ui::Button* button = buyButton.Get()) button->SetInteractable(met);
    if (platform::ui::Button* button = freeBuyButton.Get()) button->SetInteractable(met);
    // {0} is the currency's sprite and {1} the cost: at a cost of 500 the template "{0} {1}" gives
    // the sprite and 500, the default "{1}" only 500.
    if (!free && b.BuildCostCurrency)
        SetLabel(priceText,
                 FillText(m_PriceLabel, {b.BuildCostCurrency->FontSprite(), std::to_string(b.BuildCost)}));
    ShowObject(requirementText.Get(), !met);
    // The hall passes CanBuild at any level, so its requirement line stays hidden and needs no
    // text. For other kinds it names the level the hall has to reach: a hall at 2 gives 3.
    if (b.Type != BuildingType::Townhall)
        SetLabel(requirementText,
                 FillText(Translate("building-requirement"),
                          {TownhallTitle(*buildingConfigData),
                           std::to_string(LevelOf(*playerModel, *buildingConfigData, BuildingType::Townhall) +
                                          1)}));
}

void BuyBuildingScreen::OnBuyClicked() {
    // The button's state dates from OnOpened; asking again covers a level that has changed since.
    if (!Properties || !HasRequirement()) return;
    const BuildingData* b = Properties->BuildingData;
    const Data::CurrencyData* currency = b->BuildCostCurrency;
    // Building and currency are captured as pointers of their own, so the answer needs no
    // Properties after UI_Close. The popup closes on a refusal too, and the level is touched only
    // on true.
    auto done = [this, b, currency](bool ok) {
        UI_Close();
        if (!ok) return;
        playerModel->UpgradeBuilding(*b);
        if (currency)
            ReportUpgrade(*b, playerModel->GetBuildingLevel(*b), b->BuildCost, *currency,
                          playerModel->GetCurrencyValue(*currency));
    };
    TransactionInfo info(TrackingConverters::GetPlacement(b->Title));
    if (currency)
        currencyManager->TryBuy(*currency, b->BuildCost, done, info);
    else
        done(true); // a building without a price currency is free
}

// ---- upgrade bodies

int UpgradeBuildingContent::Level() const {
    // Gives 0 until the building is set and the player model injected, so labels written earlier
    // would show level 0.
    return BuildingData && playerModel ? playerModel->GetBuildingLevel(*BuildingData) : 0;
}

void UpgradeBuildingContent::Start() {
    SetLabel(currentLevelText, std::to_string(Level()));
    SetLabel(nextLevelText, std::to_string(Level() + 1));
    OnRefresh();
}

void CurrencyGenUpgradeContent::OnRefresh() {
    // On a building without a generator the rate and maximum labels keep their authored texts.
    const auto* gen = BuildingData ? BuildingData->Modifier<CurrencyGenModifierData>() : nullptr;
    if (!gen) return;
    const bool original = PreserveOriginalGame(_remoteConfigManager);
    const std::string rate = Translate(original ? "building-prod" : "building-prod-zun");
    const std::string max = Translate("building-prod-max");
    const std::string sprite = gen->CurrencyData ? gen->CurrencyData->FontSprite() : std::string();
    // For a saved level of 3 the original game compares curve levels 3 and 4, the newer meta 2 and
    // 3.
    const int c = GeneratorCurveLevel(Level(), original);
    auto fill = [&](int level, const platform::Handle<platform::ui::Text>& rateText,
                    const platform::Handle<platform::ui::Text>& maxText) {
        const CurrencyGenInfo info = gen->GetCurrencyGenInfo(level);
        // The original game shows the stored value. The newer meta shows the hourly rate, rounded
        // by adding a half before truncating: 12.4 becomes 12 and 12.5 becomes 13.
        const std::string amount = original ? std::to_string(info.Value)
                                            : std::to_string(TruncToInt(info.ProductionRatePerHour + 0.5f));
        SetLabel(rateText, FillText(rate, {amount, sprite}));
        SetLabel(maxText, FillText(max, {std::to_string(original ? info.MaxCurrency : info.Capacity)}));
    };
    fill(c, currentRateText, currentMaxText);
    fill(c + 1, nextRateText, nextMaxText);
}

void SingleValueUpgradeContent::OnRefresh() {
    const auto* value = BuildingData ? BuildingData->Modifier<SingleValueModifierData>() : nullptr;
    if (!value) return;
    // The current label's text is the template for both labels and must be read before the next
    // line overwrites it. With "+{0}" and the values 10 and 15 they show +10 and +15.
    label = AuthoredText(currentText, label);
    SetLabel(currentText, FillText(label, {std::to_string(TruncToInt(value->GetValue(Level())))}));
    SetLabel(nextText, FillText(label, {std::to_string(TruncToInt(value->GetValue(Level() + 1)))}));
}

void TrainUnitUpgradeContent::OnRefresh() {
    const auto* converter = BuildingData ? BuildingData->Modifier<CurrencyConverterModifierData>() : nullptr;
    if (!converter) return;
    // One template again serves both labels. The converter is asked at the saved level itself, say
    // 3 and then 4, with no shift for the mode switch.
    productionLabel = AuthoredText(currentProductionText, productionLabel);
    SetLabel(currentProductionText,
             FillText(productionLabel, {std::to_string(converter->GetCurrencyInfo(Level()).Destination)}));
    SetLabel(
        nextProductionText,
        FillText(productionLabel, {std::to_string(converter->GetCurrencyInfo(Level() + 1).Destination)}));
}

// ---- upgrade popup

void UpgradeBuildingScreen::OnCreated() {
    OnClick(buyButton, [this] { OnBuyClicked(); });
    OnClick(closeButton, [this] { UI_Close(); });
    OnClick(overlayButton, [this] { UI_Close(); });
    m_PriceLabel = AuthoredText(priceText, m_PriceLabel);
}

void UpgradeBuildingScreen::OnOpening() {
    Play(openFeedbackData);
}

void UpgradeBuildingScreen::OnClosing() {
    Play(openFeedbackData);
}

int UpgradeBuildingScreen::GetCost() const {
    // Looked up with the level being left, so the result moves on as soon as the building is
    // upgraded.
    return Properties ? Properties->BuildingData->GetUpgradeCost(
                            playerModel->GetBuildingLevel(*Properties->BuildingData))
                      : 0;
}

void UpgradeBuildingScreen::OnOpened() {
    if (!Properties) return;
    const BuildingData& b = *Properties->BuildingData;
    SetLabel(titleText, Translate(b.Title));
    if (platform::Object* parent = content.Get()) {
        // Earlier bodies go at once, last child first, so the indices still to visit don't shift:
        // three children go as 2, 1, 0. The test comes before the decrement, so an empty parent
        // skips the loop and the unsigned index is never used after wrapping.
        for (size_t i = parent->ChildCount(); i-- > 0;)
            parent->GetEngine().DestroyImmediate(parent->Child(i));
        // Only the town hall in the newer meta takes the fallback body. It is recognised by its
        // title key and not by its type, so a new key in the configuration would also change the
        // body.
        const bool own = PreserveOriginalGame(_remoteConfigManager) || b.Title != "building-townhall";
        const std::string& body = own ? b.UpgradeContentUI : _townhallFallbackUpgradeContent;
        if (!body.empty())
            if (platform::Object* made = Qor::Toolbox::TemplateInstantiation::Instantiate(body, parent)) {
                made->SetParent(parent, false);
                // Start needs the building as well as the injected player model, so both are
                // supplied right after instantiation.
                if (auto* c = made->GetComponent<UpgradeBuildingContent>()) c->SetBuildingData(b);
                Corvane::InjectionFramework::InjectionExtensions::Inject(*made);
            }
    }
    const int cost = GetCost();
    const bool met = buildingManager->HasUpgradeRequirement(b);
    if (platform::ui::Button* button = buyButton.Get()) button->SetInteractable(met);
    if (b.CostCurrency)
        SetLabel(priceText, FillText(m_PriceLabel, {b.CostCurrency->FontSprite(), std::to_string(cost)}));
    const int level = playerModel->GetBuildingLevel(b);
    SetLabel(levelText, FillText(Translate("level-x"), {std::to_string(level)}));
    ShowObject(requirementText.Get(), !met);
    // With the hall at 4, other kinds are told 5, the level the hall must reach, while the hall's
    // own line receives its current 4.
    if (b.Type != BuildingType::Townhall)
        SetLabel(requirementText,
                 FillText(Translate(masterBuildingRequirementLabel),
                          {TownhallTitle(*buildingConfigData),
                           std::to_string(LevelOf(*playerModel, *buildingConfigData, BuildingType::Townhall) +
                                          1)}));
    else
        SetLabel(requirementText,
                 FillText(Translate(otherBuildingRequirementLabel), {std::to_string(level)}));
}

void UpgradeBuildingScreen::OnBuyClicked() {
    if (!Properties) return;
    const BuildingData* b = Properties->BuildingData;
    // An upgrade without a cost currency can't be bought, unlike a first build, where that means
    // free.
    if (!b->CostCurrency || !buildingManager->HasUpgradeRequirement(*b)) return;
    // Taken before the purchase: once UpgradeBuilding has run, GetCost would answer for the
    // following level and the report would carry that price.
    const int cost = GetCost();
    const Data::CurrencyData* currency = b->CostCurrency;
    TransactionInfo info(TrackingConverters::GetPlacement(b->Title));
    currencyManager->TryBuy(
        *currency, cost,
        [this, b, cost, currency](bool ok) {
            UI_Close();
            if (!ok) return;
            playerModel->UpgradeBuilding(*b);
            ReportUpgrade(*b, playerModel->GetBuildingLevel(*b), cost, *currency,
                          playerModel->GetCurrencyValue(*currency));
        },
        info);
}

// ---- not enough currency

std::string_view NotEnoughCurrencyScreen::CurrencyWord(std::string_view uid) {
    // Two uids share one word. The views point at literals, so they stay valid after the call.
    if (uid == "coin" || uid == "hoplit") return "金币";
    if (uid == "gem") return "钻石";
    if (uid == "star") return "星星";
    if (uid == "unit") return "单位";
    return {};
}

// Currencies are compared by address, so the argument must be the very object the configuration
// points to, not a copy with the same uid. With several sources the first in the list wins; within
// one building the generator is tried before the converter.
const BuildingData* NotEnoughCurrencyScreen::SourceOf(const Data::CurrencyData& currency,
                                                      const BuildingConfigData& config) {
    for (const BuildingData* b : config.Buildings()) {
        if (!b) continue;
        if (const auto* gen = b->Modifier<CurrencyGenModifierData>(); gen && gen->CurrencyData == &currency)
            return b;
        if (const auto* conv = b->Modifier<CurrencyConverterModifierData>();
            conv && conv->Destination == &currency)
            return b;
    }
    return nullptr;
}

void NotEnoughCurrencyScreen::OnCreated() {
    for (auto* button : {&okButton, &closeButton, &overlayButton})
        OnClick(*button, [this] { UI_Close(); });
}

void NotEnoughCurrencyScreen::OnOpening() {
    Play(showHideAudio);
}

void NotEnoughCurrencyScreen::OnClosing() {
    Play(showHideAudio);
}

void NotEnoughCurrencyScreen::OnOpened() {
    if (!Properties) return;
    const Data::CurrencyData& c = *Properties->CurrencyData;
    const std::string_view word = CurrencyWord(c.Uid());
    // Every opening writes its own texts, so a popup for a currency without a source never
    // shows the previous currency's message.
    SetLabel(titleText,
             word.empty() ? Translate(c.Title) : FillText(Translate("not-enough-currency"), {word}));
    const BuildingData* source = buildingConfigData ? SourceOf(c, *buildingConfigData) : nullptr;
    ShowObject(descriptionText.Get(), source != nullptr);
    ShowObject(icon.Get(), source != nullptr);
    // The description needs the source's title, and the interstitial is requested only for a popup
    // that has a source.
    if (!source) return;
    SetLabel(descriptionText, FillText(Translate(c.CurrencyLocationDescription),
                                       {Translate(c.Title), Translate(source->Title)}));
    Brindle::ShowInterstitial({});
}

} // namespace Castle
