#pragma once
// Which building stands in which slot of the castle: puts the object of the saved tier into its
// slot, replaces it when the level rises, knocks buildings down and repairs them, and answers
// the castle screens' questions about them. Lives with the castle scope.
#include "framework/di/InjectDescriptor.h"
#include "framework/di/Interfaces.h"
#include "framework/util/Event.h"
#include "meta/raid/IHealth.h"
#include "platform/core/Handle.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/player/PlayerModel.h"

#include <memory>
#include <utility>
#include <vector>

namespace Castle {

class BuildingSlot;
class BuildingController;
class BaseBuildingTooltip;

// The health of a castle building, read live from the save.
class CastleBuildingInfo final : public Raid::IHealth {
public:
    CastleBuildingInfo(const PlayerModel& model, const BuildingData& data) : m_Model(&model), m_Data(&data) {}
    Qor::Event<>& OnHpChanged() override { return m_OnHpChanged; }
    float MaxHp() const override;
    float Hp() const override;
    const BuildingData& Data() const { return *m_Data; }

    platform::Handle<BuildingController> Controller;
    platform::Handle<BaseBuildingTooltip> Tooltip;

private:
    const PlayerModel* m_Model;
    const BuildingData* m_Data;
    Qor::Event<> m_OnHpChanged; // never raised: the player model announces castle HP changes
};

class CastleBuildingManager final : public Corvane::InjectionFramework::IInjectable,
                                    public Corvane::InjectionFramework::IInjected,
                                    public Corvane::InjectionFramework::IDisposable {
    CORVANE_INJECTABLE(CastleBuildingManager, d) {
        d.Field(&CastleBuildingManager::playerModel);
        d.Field(&CastleBuildingManager::buildingConfigData);
    }

public:
    Qor::Event<BuildingSlot&> OnBuildingAdded;
    Qor::Event<const BuildingData&> OnRepairStarted;

    PlayerModel* playerModel = nullptr;
    BuildingConfigData* buildingConfigData = nullptr;

    void OnInjected() override;
    void Dispose() override;

    // Registers the slot once; refreshes its building when built.
    void AddSlot(BuildingSlot& slot);
    void RefreshBuilding(const BuildingData& data);
    void OnBuildingUpgraded(const BuildingData& data);
    // The slot of the building's kind and its info (made on first use). Throws
    // std::logic_error when no slot of that kind is registered.
    std::pair<BuildingSlot*, CastleBuildingInfo*> GetOrCreateInfo(const BuildingData& data);
    // Null until the building first stood in its slot.
    Raid::IHealth* GetBuildingHealth(const BuildingData& data) const;
    BuildingController* GetBuildingController(const BuildingData& data) const;
    // Throws std::logic_error for a kind without a slot.
    BuildingSlot& GetBuildingSlot(const BuildingData& data) const { return GetBuildingSlot(data.Type); }
    BuildingSlot& GetBuildingSlot(BuildingType type) const;
    BaseBuildingTooltip* GetTooltip(const BuildingSlot& slot) const;
    std::vector<BuildingSlot*> GetAllSlots() const;
    void SetBuildingDown(const BuildingData& data);
    // Free; the save turns whole when the effect has played.
    void Repair(const BuildingData& data);
    bool HasUpgradeRequirement(const BuildingData& data) const;

private:
    struct Entry {
        platform::Handle<BuildingSlot> slot;
        std::unique_ptr<CastleBuildingInfo> info;
    };
    Entry* Find(BuildingType type);
    const Entry* Find(BuildingType type) const;
    int LevelOf(const BuildingData& data) const { return playerModel->GetBuildingLevel(data); }

    std::vector<Entry> m_Slots;
    Qor::Event<const Qor::Toolbox::UniqueDataAsset&>::Token m_UpgradeToken = 0;
};

} // namespace Castle
