#pragma once
// The opponent's buildings of the raid in progress (one opponent castle at a time): their
// health, the damage rule, and the stand-alone raid's targeting, which sends units to the wall
// first, then to the mines and the barrack, and to the town hall last.
#include "framework/di/InjectDescriptor.h"
#include "framework/util/Event.h"
#include "meta/raid/IHealth.h"
#include "meta/raid/RaidBuildingView.h"
#include "platform/core/Handle.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/boot/MetaServices.h"

#include <memory>
#include <vector>

namespace platform {
class Object;
}

namespace Raid {

class RaidLayoutSlot;

class RaidBuildingInfo final : public IHealth {
public:
    RaidBuildingInfo(int maxHp, RaidBuildingView* view, const Castle::BuildingData& data);

    Qor::Event<>& OnHpChanged() override { return m_OnHpChanged; }
    float Hp() const override { return m_Hp; }
    float MaxHp() const override { return m_MaxHp; }
    // Raises nothing.
    void SetHp(float hp) { m_Hp = hp; }
    // Hp = max(0, Hp + delta), then OnHpChanged.
    void ChangeHp(float delta);
    // Health not yet claimed by units on their way.
    int PendingHp = 0;

    RaidBuildingView* BuildingController() const { return m_View.Get(); }
    const Castle::BuildingData& BuildingData() const { return *m_Data; }

private:
    platform::Handle<RaidBuildingView> m_View;
    const Castle::BuildingData* m_Data;
    Qor::Event<> m_OnHpChanged;
    float m_Hp;
    float m_MaxHp;
};

class RaidBuildingManager final : public IRaidBuildingManager,
                                  public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(RaidBuildingManager, d) {
        d.Implements<IRaidBuildingManager>();
        d.Field(&RaidBuildingManager::raidConfigData);
        d.Field(&RaidBuildingManager::buildingConfigData);
        d.Field(&RaidBuildingManager::raidInfo);
    }

public:
    // The kind's tier at the opponent's level, placed where the slot was (the slot goes); null
    // when the kind has no tier or its template makes no raid building view.
    RaidBuildingInfo* CreateBuilding(RaidLayoutSlot& slot, const Castle::BuildingData& data,
                                     platform::Object& parent);

    // Lookups answer null (and log) for a building that is not in this raid.
    RaidBuildingInfo* GetBuildingInfo(const Castle::BuildingData& data) const;
    RaidBuildingInfo* GetBuildingInfo(const RaidBuildingView& view) const;
    RaidBuildingView* GetBuildingController(const Castle::BuildingData& data) const;
    // Creation order.
    std::vector<RaidBuildingInfo*> GetAllBuildings() const;

    // Stand-alone raid: claims one HP of the corrected target for a unit about to leave.
    // `target` is the corrected building's view even when the claim fails.
    bool TryRequestAttack(const RaidBuildingView& tapped, RaidBuildingView*& target);
    RaidBuildingInfo* GetCorrectedTarget(RaidBuildingInfo& tapped) const;
    void Attack(const RaidBuildingView& building, float damage);
    void ClearBuildings() override;

    Qor::Event<const Castle::BuildingData&>& OnBuildingDestroyed() { return m_OnBuildingDestroyed; }
    Qor::Event<RaidBuildingInfo&>& OnBuildingCreated() { return m_OnBuildingCreated; }
    // Raised before the buildings go, so that whatever reads their health lets go first.
    Qor::Event<>& OnBuildingsCleared() { return m_OnBuildingsCleared; }

    RaidConfigData* raidConfigData = nullptr;
    Castle::BuildingConfigData* buildingConfigData = nullptr;
    RaidInfo* raidInfo = nullptr;

    // Expires when the manager goes, for screens that may outlive it at shutdown.
    std::weak_ptr<const bool> Alive() const { return m_Alive; }

    // Hands this manager to the configuration installer, which binds it for the run.
    static void Install();

private:
    RaidBuildingInfo* FirstOfType(Castle::BuildingType type) const;

    Qor::Event<const Castle::BuildingData&> m_OnBuildingDestroyed;
    Qor::Event<RaidBuildingInfo&> m_OnBuildingCreated;
    Qor::Event<> m_OnBuildingsCleared;
    std::vector<std::unique_ptr<RaidBuildingInfo>> m_Buildings;
    std::shared_ptr<const bool> m_Alive = std::make_shared<const bool>(true);
};

} // namespace Raid
