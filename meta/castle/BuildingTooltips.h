/*
 * Models the tooltips as one base that knows its building, its pin in the world and its button,
 * with click handling left to two derived kinds. CastleBuildingManager creates a tooltip, injects
 * it and then calls SetBuilding, and calls it again whenever the building's object is replaced. A
 * tap on the slot asks CanCollect to decide between clicking the tooltip and opening the upgrade
 * screen.
 */
#pragma once
// The small tooltips pinned over buildings: the mines show and collect what they produced, the
// barrack trains units up to the castle's capacity. They draw on the building-tooltip screen.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/CurrencyGen.h"
#include "meta/castle/WorldPin.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/player/PlayerModel.h"

namespace platform::ui {
class Button;
class Text;
class RectTransform;
} // namespace platform::ui
class FeedbackData;
class HoplitRV;

namespace Castle {

// The canvas the building tooltips draw on; opened and closed with the castle.
class BuildingTooltipScreen final : public Corvane::UIFramework::UIScreen<> {
public:
    platform::Handle<platform::Object> Canvas;
};

// Outlives the look it is pinned to: a level rise destroys and rebuilds the building's object,
// while the same tooltip is handed the new anchor. The raw pointers are borrowed, so what they
// point to has to outlive the component.
class BaseBuildingTooltip : public platform::Component, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(BaseBuildingTooltip, d) {
        d.Field(&BaseBuildingTooltip::uiFrame);
        // The name must match the one CastleInstaller binds its camera under.
        d.Field(&BaseBuildingTooltip::mainCamera, "CastleCamera");
        d.Field(&BaseBuildingTooltip::buildingManager);
    }

public:
    Corvane::UIFramework::UIFrame* uiFrame = nullptr;
    platform::render::Camera* mainCamera = nullptr;
    CastleBuildingManager* buildingManager = nullptr;
    platform::Handle<WorldPin> worldTargetPin;
    platform::Handle<platform::ui::Button> tooltipButton;
    FeedbackData* onClickFeedbackData = nullptr;
    const BuildingData* Building = nullptr;

    // Must cope with repeated calls. On each refresh the earlier target has already been
    // destroyed, so the pin has to move to the new one.
    void SetBuilding(platform::Object* target, const BuildingData& data);
    void NotifyTooltipClick();
    void Tap() { NotifyTooltipClick(); }
    // True sends a tap on a built, undamaged slot to NotifyTooltipClick. False lets the same tap
    // open the upgrade screen.
    virtual bool CanCollect() const = 0;
    void Start() override;

protected:
    virtual void OnStart() {}
    virtual void OnToolTipClicked() {}
    // Shows or hides the tooltip's look (its children), keeping the component running.
    void SetShown(bool on);
    // Starts false, so a mine cannot be collected before its tooltip has been shown.
    bool m_Shown = false;
};

class CurrencyGenTooltip final : public BaseBuildingTooltip {
    CORVANE_INJECTABLE(CurrencyGenTooltip, d) {
        // Brings in the base's own fields, so that the frame, the camera and the manager are
        // injected as well.
        d.Base<BaseBuildingTooltip>();
        d.Field(&CurrencyGenTooltip::playerModel);
        d.Field(&CurrencyGenTooltip::signalHub);
        d.Field(&CurrencyGenTooltip::_remoteConfigManager);
    }

public:
    PlayerModel* playerModel = nullptr;
    Corvane::SignalHub::SignalHub* signalHub = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    platform::Handle<platform::ui::Text> currencyText;
    platform::Handle<platform::ui::RectTransform> dooberOrigin;
    int maxDooberCount = 10;
    float dooberBurstDuration = 0.6f;

    // Visibility doubles as the collect condition: hiding a mine's tooltip also turns taps on the
    // mine back into upgrade requests.
    bool CanCollect() const override { return m_Shown; }
    void Refresh();
    void OnDestroy() override;

protected:
    void OnStart() override;
    void OnToolTipClicked() override;

private:
    const CurrencyGenModifierData* m_Modifier = nullptr;
    int m_PendingToken = 0, m_HpToken = 0;
};

class TrainUnitTooltip final : public BaseBuildingTooltip {
    CORVANE_INJECTABLE(TrainUnitTooltip, d) {
        d.Base<BaseBuildingTooltip>();
        d.Field(&TrainUnitTooltip::playerModel);
        d.Field(&TrainUnitTooltip::signalHub);
        d.Field(&TrainUnitTooltip::currencyManager);
        d.Field(&TrainUnitTooltip::_buildingConfigData);
    }

public:
    PlayerModel* playerModel = nullptr;
    Corvane::SignalHub::SignalHub* signalHub = nullptr;
    CurrencyManager* currencyManager = nullptr;
    BuildingConfigData* _buildingConfigData = nullptr;
    platform::Handle<platform::ui::Text> unitText, priceText;
    platform::Handle<platform::Object> rvGroup;
    platform::Handle<HoplitRV> rv;
    platform::Handle<platform::ui::RectTransform> dooberOrigin;
    int maxDooberCount = 10;
    float dooberBurstDuration = 0.6f;

    // Constant, so tapping a whole barrack leads to its upgrade screen and never counts as a click
    // on this tooltip.
    bool CanCollect() const override { return false; }
    void Awake() override;
    void Refresh();
    // Credits up to the capacity (never below the balance) and flies the icons.
    void CompleteTransaction(int units);
    void OnDestroy() override;

protected:
    void OnStart() override;
    void OnToolTipClicked() override;

private:
    const CurrencyConverterModifierData* m_Converter = nullptr;
    // Numbered placeholders: the price template uses the second value and not the first, so the
    // order of the values filled in matters.
    std::string m_UnitLabel = "+{0}", m_PriceLabel = "{1}";
    int m_UpgradeToken = 0, m_CurrencyToken = 0, m_HpToken = 0;
};

} // namespace Castle
