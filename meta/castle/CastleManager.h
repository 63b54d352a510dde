#pragma once
// The castle scope and its scene component: the installer composes the castle's services and
// hides the castle; the manager shows and hides it for the menu, turns taps on buildings into
// build, upgrade, repair or collect, starts raids, and at each opening decides whether the
// castle was raided while the player was away.
#include "framework/di/DiContainer.h"
#include "framework/di/InjectDescriptor.h"
#include "framework/di/Installer.h"
#include "framework/signals/SignalHub.h"
#include "framework/ui/UIFrame.h"
#include "platform/core/Component.h"
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/RaidedInfo.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/MetaServices.h"
#include "shell/player/PlayerModel.h"

#include <functional>
#include <optional>


namespace Castle {

class BuildingSlot;

class CastleManager final : public platform::Component,
                            public ICastleManager,
                            public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(CastleManager, d) {
        d.Implements<ICastleManager>();
        d.Field(&CastleManager::_uiFrame);
        d.Field(&CastleManager::mainCamera, "CastleCamera");
        d.Field(&CastleManager::buildingManager);
        d.Field(&CastleManager::playerModel);
        d.Field(&CastleManager::buildingConfigData);
        d.Field(&CastleManager::raidedConfigData);
        d.Field(&CastleManager::raidedInfo);
        d.Field(&CastleManager::raidInfo);
        d.Field(&CastleManager::signalHub);
        d.Field(&CastleManager::_remoteConfigManager);
        d.Field(&CastleManager::_diContainer);
        d.Field(&CastleManager::playerProfileData);
        d.Field(&CastleManager::raidConfigData);
    }

public:
    Corvane::UIFramework::UIFrame* _uiFrame = nullptr;
    platform::render::Camera* mainCamera = nullptr;
    CastleBuildingManager* buildingManager = nullptr;
    PlayerModel* playerModel = nullptr;
    BuildingConfigData* buildingConfigData = nullptr;
    RaidedConfigData* raidedConfigData = nullptr;
    RaidedInfo* raidedInfo = nullptr;
    Raid::RaidInfo* raidInfo = nullptr;
    Corvane::SignalHub::SignalHub* signalHub = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    Corvane::InjectionFramework::DiContainer* _diContainer = nullptr;
    Data::PlayerProfileData* playerProfileData = nullptr;
    Raid::RaidConfigData* raidConfigData = nullptr;
    uint32_t layerMask = 0xFFFFFFFFu;
    // Uniform in [0, 1); tests fix it.
    std::function<float()> random01;

    void Open() override;
    void Close() override;
    bool IsOpen() const { return m_Open; }
    void Update() override;
    // What a tap on the building of `slot` does.
    void TapSlot(const BuildingSlot& slot);
    void OnRaid();
    void EnterRaid();
    void OnRaidBack();
    bool TryGetRaided();

private:
    float Random01() const;
    void OnBuildingUpgrade(const BuildingData& data);

    bool m_Open = false;
    int m_UpgradeToken = 0, m_HudRaidToken = 0, m_RaidBackToken = 0;
};

class CastleInstaller final : public Corvane::InjectionFramework::Installer {
public:
    platform::Handle<platform::render::Camera> uiCamera;
    platform::Handle<CastleManager> castleManager;
    RaidedConfigData* raidedConfigData = nullptr;

protected:
    void Setup() override;
};

} // namespace Castle
