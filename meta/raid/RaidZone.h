#pragma once
// The newer meta's level end: the last battle zone guards an opponent castle. Once the battle is
// won the surviving soldiers run in, each throws itself at the nearest standing building, deals
// and steals its raid attack power and dies. The raid ends when the castle is down, the soldiers
// are gone or time runs out, with one rewarded offer of more soldiers, and hands the level on
// to the level-finished state.
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string_view>
#include <vector>

class Trigger2DListener;
namespace Corvane::UIFramework {
class UIFrame;
}
namespace Crowd {
class IBattleZone;
class GuyController;
} // namespace Crowd
namespace Castle {
class BuildingConfigData;
}
namespace platform::physics {
class Collider2D;
}

namespace Raid {

class RaidBuildingInfo;
class RaidBuildingManager;
class RaidBuildingView;
class RaidGuy;
class RaidConfigData;
class RaidInfo;

class RaidZone final : public platform::Component {
public:
    static constexpr std::string_view kMoreUnitsRvPlacement = "MoreUnitsLevelFinishRaid";
    static constexpr float kLargeKnightSpeed = 1.6f;
    static constexpr float kEndGrace = 2;

    // Template values.
    platform::Handle<Trigger2DListener> enterZoneTrigger;
    float maxWaitRaidTime = 6;
    float maxRaidTime = 25;
    platform::Handle<platform::Object> soldiersBlocker;

    // Services; Init looks up in the game's container whatever is still unset.
    Corvane::UIFramework::UIFrame* uiFrame = nullptr;
    RaidInfo* raidInfo = nullptr;
    RaidConfigData* raidConfigData = nullptr;
    RaidBuildingManager* buildingManager = nullptr;
    const Castle::BuildingConfigData* buildingConfigData = nullptr;
    // Seams a test may replace: the final battle, game time, the raid attack power, the rewarded
    // video, the hand-over to the level-finished state and the soldier factory.
    Crowd::IBattleZone* battleZone = nullptr;
    std::function<float()> now;
    std::function<float()> raidAttackPower;
    std::function<void(std::function<void(bool)>, std::string_view)> showRv;
    std::function<void()> completeLevel;
    std::function<Crowd::GuyController*(const platform::Vec3&)> addGoodGuy;

    // Builds the opponent castle from the layout under this zone and starts listening.
    void Init();

    void Update() override;
    void OnDestroy() override;

    // A unit passed the castle's entrance.
    void UnitEntered(Crowd::GuyController& guy);
    void GiveTarget(Crowd::GuyController& guy);
    // The nearest standing building to a point (the earlier one on a tie), or null.
    RaidBuildingInfo* NearestStanding(const platform::Vec3& position) const;
    void BuildingReached(RaidBuildingView& view, RaidGuy& raidGuy);
    void TryCompleteLevel();

    bool Started() const { return m_StartRaidTime >= 0; }
    bool Completed() const { return m_Completed; }
    bool OnRvScreen() const { return m_IsOnRvScreen; }
    const std::vector<RaidBuildingInfo*>& Buildings() const { return m_Buildings; }
    size_t EnteredCount() const { return m_Entered.size(); }

private:
    void ResolveServices();
    void StartRaid();
    void BuildingHpChanged();
    void BuildingDestroyed(bool townhall);
    void ShowMoreUnitsOffer();
    void Hired(bool rewarded);
    void StopListening();
    void CloseRaidScreens();
    float Now() const;
    platform::Routine CompleteNextFrame();

    std::vector<platform::Handle<Crowd::GuyController>> m_Entered;
    std::vector<RaidBuildingInfo*> m_Buildings;
    std::vector<std::pair<RaidBuildingInfo*, int>> m_HpTokens;
    int m_TriggerToken = 0;
    int m_DestroyedToken = 0;
    int m_ClearedToken = 0;
    float m_StartRaidTime = -1;
    float m_AllUnitsDeadTime = -1;
    bool m_AllDestroyed = false;
    bool m_Completed = false;
    bool m_CanAddUnits = false;
    bool m_IsOnRvScreen = false;
};

} // namespace Raid
