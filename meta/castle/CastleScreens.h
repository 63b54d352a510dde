/*
 * Declares three popup screens, the family of upgrade bodies, and the properties that tell a
 * screen which building or currency it is about. A caller passes that object by reference, the
 * properties keep a pointer to it, and the screen works from it on opening and on a click. Widget
 * handles are filled from authored data and may be unset; services such as the player model come
 * through the injection descriptors and must be in place before a screen opens. The level is read
 * from the player model each time and not stored here.
 */
#pragma once
// The castle's purchase popups: building a kind for the first time, upgrading a built one (with
// a body per kind comparing this level with the next), and the popup that names the missing
// currency and the building that produces it.
#include "framework/di/InjectDescriptor.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/CurrencyGen.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/PlayerModel.h"

#include <string>

namespace platform::ui {
class Button;
class Text;
class Image;
} // namespace platform::ui
class FeedbackData;

namespace Castle {

// Serves both the build and the upgrade popup. It keeps a pointer and no copy, so the building
// data must outlive the popup.
struct BuildingScreenProperties final : Corvane::UIFramework::IScreenProperties {
    explicit BuildingScreenProperties(const BuildingData& data) : BuildingData(&data) {}
    // The qualifier tells the type from the member of the same name.
    const Castle::BuildingData* BuildingData;
};

// Whether a kind may be built now: the town hall always, any other kind only below the town
// hall's level. The free button follows the same rule as the priced one.
bool CanBuild(const BuildingData& building, const BuildingConfigData& config, const PlayerModel& model);

class BuyBuildingScreen final : public Corvane::UIFramework::UIScreen<BuildingScreenProperties>,
                                public Corvane::InjectionFramework::IInjectable {
    // Lists the fields that injection fills; another injected service needs a line here besides
    // its member.
    CORVANE_INJECTABLE(BuyBuildingScreen, d) {
        d.Field(&BuyBuildingScreen::playerModel);
        d.Field(&BuyBuildingScreen::buildingConfigData);
        d.Field(&BuyBuildingScreen::currencyManager);
    }

public:
    using ScreenProperties = BuildingScreenProperties;
    // OnOpened shows either buyButton or freeBuyButton, by whether the cost is above 0; the other
    // two both close the popup.
    platform::Handle<platform::ui::Button> buyButton, freeBuyButton, closeButton, overlayButton;
    platform::Handle<platform::ui::Text> titleText, descriptionText, priceText, requirementText;
    platform::Handle<platform::ui::Image> icon;
    FeedbackData* showHideAudio = nullptr;
    PlayerModel* playerModel = nullptr;
    BuildingConfigData* buildingConfigData = nullptr;
    CurrencyManager* currencyManager = nullptr;

    // Asks CanBuild afresh on every call, so it follows level changes while the popup is open;
    // false without Properties.
    bool HasRequirement() const;
    void OnBuyClicked();

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnClosing() override;

private:
    // Price template, with {0} for the sprite and {1} for the cost; the default shows the cost
    // alone. OnCreated replaces it with the label's authored text if there is one.
    std::string m_PriceLabel = "{1}";
};

// The kind-specific body of the upgrade popup.
class UpgradeBuildingContent : public platform::Component, public Corvane::InjectionFramework::IInjectable {
    // The derived bodies add no injected fields, so this list serves them too.
    CORVANE_INJECTABLE(UpgradeBuildingContent, d) {
        d.Field(&UpgradeBuildingContent::playerModel);
        d.Field(&UpgradeBuildingContent::_remoteConfigManager);
    }

public:
    PlayerModel* playerModel = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    platform::Handle<platform::ui::Text> currentLevelText, nextLevelText;
    // Not owned, and null until SetBuildingData; the derived bodies then leave their own labels as
    // authored.
    const Castle::BuildingData* BuildingData = nullptr;

    void SetBuildingData(const Castle::BuildingData& data) { BuildingData = &data; }
    // Writes the two level labels and then calls OnRefresh, so a derived body fills only what its
    // kind adds.
    void Start() override;

protected:
    // Doing nothing is enough for a body that shows just the two levels.
    virtual void OnRefresh() {}
    int Level() const;
};

// Shows a generator's rate and maximum at two neighbouring curve levels; the mode switch decides
// the wording, the figures and the curve level.
class CurrencyGenUpgradeContent final : public UpgradeBuildingContent {
public:
    platform::Handle<platform::ui::Text> currentRateText, currentMaxText, nextRateText, nextMaxText;

protected:
    void OnRefresh() override;
};

class SingleValueUpgradeContent final : public UpgradeBuildingContent {
public:
    platform::Handle<platform::ui::Text> currentText, nextText;
    // {0} receives the value cut to a whole number, so 12.9 appears as 12.
    std::string label = "{0}";

protected:
    void OnRefresh() override;
};

class TrainUnitUpgradeContent final : public UpgradeBuildingContent {
public:
    platform::Handle<platform::ui::Text> currentProductionText, nextProductionText;
    std::string productionLabel = "{0}";

protected:
    void OnRefresh() override;
};

class UpgradeBuildingScreen final : public Corvane::UIFramework::UIScreen<BuildingScreenProperties>,
                                    public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(UpgradeBuildingScreen, d) {
        d.Field(&UpgradeBuildingScreen::playerModel);
        d.Field(&UpgradeBuildingScreen::buildingConfigData);
        d.Field(&UpgradeBuildingScreen::buildingManager);
        d.Field(&UpgradeBuildingScreen::currencyManager);
        d.Field(&UpgradeBuildingScreen::_remoteConfigManager);
    }

public:
    using ScreenProperties = BuildingScreenProperties;
    platform::Handle<platform::ui::Button> buyButton, closeButton, overlayButton;
    platform::Handle<platform::ui::Text> titleText, levelText, priceText, requirementText;
    // Parent of the body. Each opening destroys its children, so nothing lasting may be placed
    // under it.
    platform::Handle<platform::Object> content;
    // Translation key for kinds other than the town hall, filled with the hall's title and the
    // level it must reach. The key after it is for the hall itself and receives its current level.
    std::string masterBuildingRequirementLabel = "building-requirement";
    std::string otherBuildingRequirementLabel = "building-requirement-others";
    FeedbackData* openFeedbackData = nullptr;
    // Template of the town hall's body in the newer meta; when empty, no body is made.
    std::string _townhallFallbackUpgradeContent;
    PlayerModel* playerModel = nullptr;
    BuildingConfigData* buildingConfigData = nullptr;
    // Answers whether the upgrade requirement is met, on opening and again on a click; the build
    // popup uses CanBuild for this.
    CastleBuildingManager* buildingManager = nullptr;
    CurrencyManager* currencyManager = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;

    int GetCost() const;
    void OnBuyClicked();

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnClosing() override;

private:
    std::string m_PriceLabel = "{1}";
};

// The pointer must lead to the configuration's own currency object, since SourceOf compares
// addresses.
struct NotEnoughCurrencyProperties final : Corvane::UIFramework::IScreenProperties {
    explicit NotEnoughCurrencyProperties(const Data::CurrencyData& currency) : CurrencyData(&currency) {}
    const Data::CurrencyData* CurrencyData;
};

class NotEnoughCurrencyScreen final : public Corvane::UIFramework::UIScreen<NotEnoughCurrencyProperties>,
                                      public Corvane::InjectionFramework::IInjectable {
    // Only the building list is injected, as this popup buys nothing and reads no balance.
    CORVANE_INJECTABLE(NotEnoughCurrencyScreen, d) { d.Field(&NotEnoughCurrencyScreen::buildingConfigData); }

public:
    BuildingConfigData* buildingConfigData = nullptr;
    // The building of the configuration list that produces or trains the currency, or null.
    static const BuildingData* SourceOf(const Data::CurrencyData& currency, const BuildingConfigData& config);
    using ScreenProperties = NotEnoughCurrencyProperties;
    platform::Handle<platform::ui::Button> okButton, closeButton, overlayButton;
    platform::Handle<platform::ui::Text> titleText, descriptionText;
    platform::Handle<platform::ui::Image> icon;
    FeedbackData* showHideAudio = nullptr;

    // The word the title names the currency with; empty for a uid without one.
    static std::string_view CurrencyWord(std::string_view uid);

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnClosing() override;
};

} // namespace Castle
