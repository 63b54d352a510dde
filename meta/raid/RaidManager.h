#pragma once
// The stand-alone raid: opened from the castle, it builds a random opponent castle, and while a
// finger is held on a building it sends one unit per frame to the building the targeting rule
// picks; each arrival takes 1 HP and steals a fixed amount. The raid ends when every building is
// down or the units run out (with one rewarded offer of more), shows the result with its
// multiplier, banks the loot and the spent units, and goes back to the main menu.
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/toolbox/DooberPositionProvider.h"
#include "framework/toolbox/TemplatePool.h"
#include "framework/ui/UIFrame.h"
#include "meta/raid/RaidBuildingManager.h"
#include "meta/raid/RaidUnitController.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/LeagueData.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/flow/GameFSM.h"
#include "shell/player/PlayerModel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class PlayerModel;
class FeedbackData;
namespace Corvane::SignalHub {
class SignalHub;
}
namespace Corvane::UIFramework {
class UIFrame;
}
namespace Game::Flow {
class GameFSM;
}
namespace platform::render {
class Camera;
}
namespace Data {
class CurrencyData;
}

namespace Raid {

class RaidBuildingManager;
class RaidBuildingView;

// The unit balance after banking: the units left, capped by the castle's capacity.
int BankedUnitChange(int balance, int spent, std::optional<int> capacity);
// Trophies for the share of the configuration's kinds that are down: the last threshold reached.
int TrophiesFor(int destroyed, int kinds, const std::vector<League::TrophyRewardData>& progression);

class RaidManager final : public platform::Component,
                          public Qor::UI::DooberPositionProvider<RaidBuildingView*>,
                          public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(RaidManager, d) {
        d.Field(&RaidManager::uiFrame);
        d.Field(&RaidManager::buildingManager);
        d.Field(&RaidManager::playerModel);
        d.Field(&RaidManager::raidInfo);
        d.Field(&RaidManager::raidConfigData);
        d.Field(&RaidManager::buildingConfigData);
        d.Field(&RaidManager::signalHub);
        d.Field(&RaidManager::leagueConfigData);
        d.Field(&RaidManager::playerProfileData);
    }

public:
    static constexpr std::string_view kHireRvPlacement = "RaidUnitForRv";

    // Template values.
    platform::Handle<platform::render::Camera> mainCamera;
    platform::Handle<platform::Object> worldContainer;
    platform::Handle<platform::Object> playerUnitSpawnPos;
    uint32_t layerMask = ~0u;
    std::string raidUnitTemplate;
    std::vector<std::string> layouts;
    float raidCompleteDelay = 1;
    ::FeedbackData* coinDooberFeedback = nullptr;

    // Services a test may replace: the rewarded video and its availability.
    std::function<bool()> isRvAvailable;
    std::function<void(std::function<void(bool)>, std::string_view)> showRv;

    void Setup();
    void Open();
    void Close();
    int GetTrophyCount() const;
    int UnitsLeft() const;
    bool IsOpen() const { return m_Open; }
    bool RaidComplete() const { return raidComplete; }
    const std::vector<RaidUnitController*>& ActiveUnits() const { return activeUnits; }
    // Sends units toward what the pointer holds, as each frame does.
    void SendUnitsAt(const RaidBuildingView& tapped);

    using Qor::UI::DooberPositionProvider<RaidBuildingView*>::GetScreenPosition;
    std::optional<platform::Vec2> GetScreenPosition(RaidBuildingView* const& building,
                                                    const platform::render::Camera* camera) override;

    void Update() override;
    void OnDestroy() override;

private:
    void SendUnit(RaidBuildingView& target);
    void UnitArrived(RaidUnitController& unit);
    void ReleaseUnit(RaidUnitController& unit);
    void BuildingHpChanged();
    void BuildingDestroyed();
    void CompleteRaid();
    void Hire();
    void StartResult();
    platform::Routine ResultRoutine();
    void Bank();
    void FlyLoot(RaidBuildingView& building);
    RaidBuildingView* BuildingUnderPointer() const;
    std::optional<int> UnitCapacity() const;
    bool RvAvailable() const;

    Corvane::UIFramework::UIFrame* uiFrame = nullptr;
    RaidBuildingManager* buildingManager = nullptr;
    ::PlayerModel* playerModel = nullptr;
    RaidInfo* raidInfo = nullptr;
    RaidConfigData* raidConfigData = nullptr;
    Castle::BuildingConfigData* buildingConfigData = nullptr;
    Corvane::SignalHub::SignalHub* signalHub = nullptr;
    League::LeagueConfigData* leagueConfigData = nullptr;
    // The game scope's flow machine, looked up when needed: the raid scene may compose first.
    Game::Flow::GameFSM* GameFsm() const;
    Data::PlayerProfileData* playerProfileData = nullptr;

    TemplatePool<RaidUnitController> unitPool;
    std::vector<RaidUnitController*> activeUnits;
    bool raidComplete = false;
    bool checkForMore = true;
    bool m_Open = false;
    bool m_Listening = false;
    platform::Handle<platform::Object> townHallBridge;
    platform::Handle<platform::Object> _layout;
    int m_DestroyedToken = 0;
    int m_CheatId = 0;
    std::vector<std::pair<class RaidBuildingInfo*, int>> m_HpTokens;
};

} // namespace Raid
