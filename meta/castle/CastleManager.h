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
#include "meta/castle/CastleBuildingManager.h"
#include "meta/castle/RaidedInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/MetaServices.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/PlayerModel.h"

#include <functional>
#include <optional>

namespace Castle {

class BuildingSlot;

// A plain scene component: the castle scene holds other scopes whose scene walks would inject
// it before the castle's services are bound, so its installer fills it once composed.
class CastleManager final : public platform::Component, public ICastleManager {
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

    // Takes the castle's collaborators from the container.
    void Resolve(Corvane::InjectionFramework::DiContainer& container);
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

// Files the scene's castle manager as the castle service of the flow.
class CastleService final : public ICastleManager, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(CastleService, d) { d.Implements<ICastleManager>(); }

public:
    platform::Handle<CastleManager> manager;
    void Open() override {
        if (CastleManager* m = manager.Get()) m->Open();
    }
    void Close() override {
        if (CastleManager* m = manager.Get()) m->Close();
    }
};

class CastleInstaller final : public Corvane::InjectionFramework::Installer {
public:
    platform::Handle<platform::render::Camera> uiCamera;
    platform::Handle<CastleManager> castleManager;
    RaidedConfigData* raidedConfigData = nullptr;

protected:
    void Setup() override;
    void PostSetup() override;
};

} // namespace Castle
