#pragma once
// The stand-alone raid's destroy bonus: a building whose kind pays a share of its health on
// destruction shows the bonus over itself, adds it to the loot and bursts loot icons to the HUD.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/ui/UIScreen.h"
#include "meta/raid/RaidBuildingManager.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/render/Camera.h"
#include "shell/boot/CastleRaidData.h"

#include <map>
#include <string>

class FeedbackData;
namespace Data {
class CurrencyData;
}
namespace platform::ui {
class Text;
}

namespace Raid {

// UnitToCoin × (share × max HP, truncated).
int DestroyBonus(int unitToCoin, float share, float maxHp);

class RaidBonusItemController final : public platform::Component {
public:
    platform::Handle<platform::ui::Text> currencyText;
    float delayBeforeComplete = 1;

    // The editor text is the format: {0} the amount, {1} the currency's sprite name.
    void SetValue(int value, const Data::CurrencyData& currency);
    void NotifyComplete();
    void Awake() override;

private:
    platform::Routine HideLater();
    std::string m_Format;
};

class RaidBonusScreen final : public Corvane::UIFramework::UIScreen<>,
                              public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(RaidBonusScreen, d) {
        d.Field(&RaidBonusScreen::raidBuildingManager);
        d.Field(&RaidBonusScreen::raidConfigData);
        d.Field(&RaidBonusScreen::raidInfo);
        d.Field(&RaidBonusScreen::signalHub);
        d.Field(&RaidBonusScreen::mainCamera, "RaidCamera");
    }

public:
    std::string bonusItemTemplate;
    platform::Handle<platform::Object> itemsRoot;
    float dooberBurstDuration = 0.6f;
    int maxDooberCount = 10;
    ::FeedbackData* coinDooberFeedback = nullptr;

    void BuildingDestroyed(const Castle::BuildingData& data);

protected:
    void OnOpened() override;
    void OnClosed() override;

private:
    void DropItems();

    RaidBuildingManager* raidBuildingManager = nullptr;
    RaidConfigData* raidConfigData = nullptr;
    RaidInfo* raidInfo = nullptr;
    Corvane::SignalHub::SignalHub* signalHub = nullptr;
    platform::render::Camera* mainCamera = nullptr;
    std::map<const Castle::BuildingData*, platform::Handle<RaidBonusItemController>> items;
    int m_DestroyedToken = 0;
};

} // namespace Raid
