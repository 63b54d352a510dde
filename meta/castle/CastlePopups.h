#pragma once
// The castle's homecoming popups: the castle unlock, the onboarding pointer over the town
// hall's slot, units brought home after a level (credited on arrival) and shown again in the
// castle, and the report of a raid on the castle while the player was away.
#include "framework/di/DiContainer.h"
#include "framework/di/InjectDescriptor.h"
#include "framework/di/Interfaces.h"
#include "framework/signals/SignalHub.h"
#include "framework/ui/UIFrame.h"
#include "framework/ui/UIScreen.h"
#include "framework/util/Event.h"
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/RaidedInfo.h"
#include "meta/castle/WorldPin.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/render/Camera.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/flow/GameScope.h"
#include "shell/player/PlayerModel.h"

#include <functional>
#include <string>

namespace platform::ui {
class Button;
class Text;
class Image;
class RectTransform;
} // namespace platform::ui

namespace Castle {

class CastleUnlockScreen final : public Corvane::UIFramework::UIScreen<>,
                                 public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(CastleUnlockScreen, d) {
        d.Field(&CastleUnlockScreen::_uiFrame);
        d.Field(&CastleUnlockScreen::playerModel);
        d.Field(&CastleUnlockScreen::_remoteConfigManager);
        d.Field(&CastleUnlockScreen::_diContainer);
    }

public:
    static constexpr std::string_view CastleUnlockedPrefKey = "new_castle_unlocked";
    static bool WasDisplayed();
    static void SetWasDisplayed(bool on);

    platform::Handle<platform::ui::Button> continueButton;
    const Data::CurrencyData* unitCurrency = nullptr;
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
    PlayerModel* playerModel = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    Corvane::InjectionFramework::DiContainer* _diContainer = nullptr;

    void OnContinueClicked();
    // Self-play dismisses the popup a moment after it shows, so it never waits over the next level.
    static constexpr float kSelfPlayCloseSeconds = 0.5f;
    void Update() override;

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnOpened() override;

private:
    float m_ShownFor = 0;
};

class CastleOnboardingScreen final : public Corvane::UIFramework::UIScreen<>,
                                     public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(CastleOnboardingScreen, d) {
        d.Field(&CastleOnboardingScreen::playerModel);
        d.Field(&CastleOnboardingScreen::buildingManager);
        d.Field(&CastleOnboardingScreen::mainCamera, "CastleCamera");
        d.Field(&CastleOnboardingScreen::_buildingConfigData);
    }

public:
    PlayerModel* playerModel = nullptr;
    CastleBuildingManager* buildingManager = nullptr;
    platform::render::Camera* mainCamera = nullptr;
    BuildingConfigData* _buildingConfigData = nullptr;
    platform::Handle<WorldPin> group;

    ~CastleOnboardingScreen() override;
    // The town hall's listener lives while the pointer is shown: dropped on disable, before the
    // scopes that own the model are torn down.
    void OnDisable() override;
    void Refresh();

protected:
    void OnOpened() override;

private:
    void Unsubscribe();
    int m_Token = 0;
};

// Flies the units that came home since the last visit; they were credited on arrival.
class IncomingUnitScreen final : public Corvane::UIFramework::UIScreen<>,
                                 public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(IncomingUnitScreen, d) {
        d.Field(&IncomingUnitScreen::signalHub);
        d.Field(&IncomingUnitScreen::playerModel);
    }

public:
    Corvane::SignalHub::SignalHub* signalHub = nullptr;
    PlayerModel* playerModel = nullptr;
    platform::Handle<platform::ui::Text> unitCountText;
    const Data::CurrencyData* unitCurrency = nullptr;
    platform::Handle<platform::ui::RectTransform> dooberOrigin;
    int maxDooberCount = 10;
    float dooberBurstDuration = 0.8f;

protected:
    void OnOpened() override;

private:
    platform::Routine BurstLater(int count);
};

class RaidedCastleScreen final : public Corvane::UIFramework::UIScreen<>,
                                 public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(RaidedCastleScreen, d) {
        d.Field(&RaidedCastleScreen::raidedInfo);
        d.Field(&RaidedCastleScreen::playerModel);
        d.Field(&RaidedCastleScreen::buildingConfigData);
        d.Field(&RaidedCastleScreen::raidConfigData);
    }

public:
    Qor::Event<> OnRaidBack;
    RaidedInfo* raidedInfo = nullptr;
    PlayerModel* playerModel = nullptr;
    BuildingConfigData* buildingConfigData = nullptr;
    Raid::RaidConfigData* raidConfigData = nullptr;
    const Data::CurrencyData* unitCurrency = nullptr;
    const Data::CurrencyData* stolenCurrency = nullptr;
    platform::Handle<platform::ui::Image> opponentImage;
    platform::Handle<platform::ui::Text> opponentNameText, stolenCurrencyText, rVRaidBackText, raidBackText;
    platform::Handle<platform::ui::Button> closeButton, overlayButton, raidBackButton, rvRaidButton,
        continueButton;

    enum class Offer { Video, RaidBack, Continue };
    // The one button shown: the video when one can be watched, else raiding back when the
    // units suffice for a raid, else going on.
    static Offer OfferFor(bool rvAvailable, int units, int minUnitsForRaid);

    void OnRvRaid();
    int GetMaxUnits() const;

protected:
    void OnCreated() override;
    void OnOpened() override;

private:
    std::string m_StolenLabel;
};

// After a won level: the surviving units come home. They are credited (up to the castle's
// capacity) as the popup opens, then fly to the counter; the popup closes when they land.
class UnitOverflowScreen final : public Corvane::UIFramework::UIScreen<>,
                                 public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(UnitOverflowScreen, d) {
        d.Field(&UnitOverflowScreen::gameInfo);
        d.Field(&UnitOverflowScreen::signalHub);
        d.Field(&UnitOverflowScreen::playerModel);
        d.Field(&UnitOverflowScreen::_buildingConfigData);
    }

public:
    Game::GameInfo* gameInfo = nullptr;
    Corvane::SignalHub::SignalHub* signalHub = nullptr;
    PlayerModel* playerModel = nullptr;
    BuildingConfigData* _buildingConfigData = nullptr;
    platform::Handle<platform::ui::Text> unitCountText;
    const Data::CurrencyData* unitCurrency = nullptr;
    platform::Handle<platform::ui::RectTransform> dooberOrigin;
    int maxDooberCount = 10;
    float dooberBurstDuration = 0.8f;

    int GetMaxUnits() const;

protected:
    void OnOpened() override;

private:
    platform::Routine BurstLater(int count);
};

} // namespace Castle
