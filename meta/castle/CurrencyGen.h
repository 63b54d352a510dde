#pragma once
// The castle's economy: generator buildings fill their pending output over real time (also
// while the game is closed, counted at the first frame after start), and every castle price is
// paid through one TryBuy.
#include "framework/di/InjectDescriptor.h"
#include "framework/di/Interfaces.h"
#include "framework/ui/UIFrame.h"
#include "framework/util/RoutineRunner.h"
#include "framework/util/TimeUtils.h"
#include "shell/boot/CastleRaidData.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/player/PlayerModel.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Castle {

class CurrencyGenManager final : public Corvane::InjectionFramework::IInjectable,
                                 public Corvane::InjectionFramework::IInjected,
                                 public Corvane::InjectionFramework::IDisposable {
    CORVANE_INJECTABLE(CurrencyGenManager, d) {
        d.Field(&CurrencyGenManager::playerModel);
        d.Field(&CurrencyGenManager::routineRunner);
        d.Field(&CurrencyGenManager::buildingConfigData);
        d.Field(&CurrencyGenManager::_remoteConfigManager);
    }

public:
    struct GenerationInfo {
        CurrencyGenInfo Numbers;
        const Data::CurrencyData* CurrencyData = nullptr;
        const CurrencyGenModifierData* Modifier = nullptr;
        // The exact time production is counted from. The saved stamp keeps whole seconds and is
        // rewritten to "now" at every add, so counting from it would make fast generators add on
        // many frames of each second; the stamp is read again only when someone else rewrote it.
        std::optional<Qor::DateTime> Anchor;
        std::string SeenStamp;
    };

    PlayerModel* playerModel = nullptr;
    Qor::RoutineRunner* routineRunner = nullptr;
    BuildingConfigData* buildingConfigData = nullptr;
    Project::RemoteConfigManager* _remoteConfigManager = nullptr;

    void OnInjected() override;
    void Dispose() override;
    void RefreshGen(const BuildingData& building);
    void OnBuildingUpgraded(const BuildingData& building);
    void OnUpdate();
    const GenerationInfo* Find(const BuildingData& building) const;

private:
    bool Original() const;
    void Step(const BuildingData& building, GenerationInfo& info);

    std::map<const BuildingData*, GenerationInfo> currencies;
    int m_UpgradeToken = 0, m_UpdateToken = 0;
};

class CurrencyManager final : public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(CurrencyManager, d) {
        d.Field(&CurrencyManager::playerModel);
        d.Field(&CurrencyManager::uiFrame);
    }

public:
    PlayerModel* playerModel = nullptr;
    Corvane::UIFramework::UIFrame* uiFrame = nullptr;

    // Pays `price` when the balance holds it; otherwise opens the not-enough-currency popup and
    // changes nothing. Calls back with the result either way.
    bool TryBuy(const Data::CurrencyData& currency, int price, const std::function<void(bool)>& onComplete,
                const TransactionInfo& info);
};

} // namespace Castle
