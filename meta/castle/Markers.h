#pragma once
// Markers over the castle's buildings while the castle shows: an upgrade badge over each
// building that can be upgraded now, a repair icon over each damaged one. Made lazily from
// templates, one per building, and only shown or hidden afterwards.
#include "framework/di/InjectDescriptor.h"
#include "framework/di/Interfaces.h"
#include "framework/ui/UIScreen.h"
#include "meta/castle/CastleBuildingManager.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/PlayerModel.h"

#include <map>
#include <string>

namespace Castle {

class WorldPin;

class UpgradeNotificationScreen final : public Corvane::UIFramework::UIScreen<>,
                                        public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(UpgradeNotificationScreen, d) {
        d.Field(&UpgradeNotificationScreen::playerModel);
        d.Field(&UpgradeNotificationScreen::buildingManager);
        d.Field(&UpgradeNotificationScreen::buildingConfigData);
        d.Field(&UpgradeNotificationScreen::mainCamera, "CastleCamera");
        d.Field(&UpgradeNotificationScreen::_remoteConfigManager);
    }

public:
    PlayerModel* playerModel = nullptr;
    CastleBuildingManager* buildingManager = nullptr;
    BuildingConfigData* buildingConfigData = nullptr;
    platform::render::Camera* mainCamera = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    std::string badgeTemplate, _badgeTemplateZun; // template paths
    platform::Handle<platform::Object> badgeParent;

    ~UpgradeNotificationScreen() override;
    void Refresh();
    void RefreshLevel(const BuildingData& building);
    // Whether the badge of `building` shows now.
    bool BadgeShown(const BuildingData& building) const;
    const std::map<const BuildingData*, platform::Handle<WorldPin>>& Badges() const { return badges; }

protected:
    void OnOpened() override;
    // The player model is freed before the screens at shutdown: the listeners go when the
    // screen is disabled, and the next opening adds them again.
    void OnDisable() override;

private:
    void Unsubscribe();
    std::map<const BuildingData*, platform::Handle<WorldPin>> badges;
    int m_CurrencyToken = 0, m_UpgradeToken = 0;
};

class RepairNotificationScreen final : public Corvane::UIFramework::UIScreen<>,
                                       public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(RepairNotificationScreen, d) {
        d.Field(&RepairNotificationScreen::playerModel);
        d.Field(&RepairNotificationScreen::buildingManager);
        d.Field(&RepairNotificationScreen::buildingConfigData);
        d.Field(&RepairNotificationScreen::mainCamera, "CastleCamera");
    }

public:
    PlayerModel* playerModel = nullptr;
    CastleBuildingManager* buildingManager = nullptr;
    BuildingConfigData* buildingConfigData = nullptr;
    platform::render::Camera* mainCamera = nullptr;
    std::string iconTemplate; // template path
    platform::Handle<platform::Object> iconParent;

    ~RepairNotificationScreen() override;
    void SetNotificationEnabled(const BuildingData& building, bool on);
    bool IconShown(const BuildingData& building) const;

protected:
    void OnOpened() override;

    // As the upgrade badges: the listeners go when the screen is disabled.
    void OnDisable() override;

private:
    void Unsubscribe();
    std::map<const BuildingData*, platform::Handle<WorldPin>> icons;
    int m_HpToken = 0, m_RepairToken = 0;
};

} // namespace Castle
