#pragma once
// The game scene's owner of the player's power. At each level set-up it builds the selected
// power's instance and hands it the battles (BattleInit), the melee contacts (EnemyContact) and
// a tick every frame. It also counts the unlock missions of every power from the events of the
// whole game, writes them at each unlock check and announces a newly unlocked power
// (Signals::PowerUnlockedSignal). Which catalogue is offered (classic, hero, new hero) follows
// the remote PowerSettings.
#include "crowd/powers/Power.h"
#include "crowd/powers/PowerData.h"
#include "framework/di/InjectDescriptor.h"
#include "framework/signals/SignalHub.h"
#include "framework/util/Event.h"
#include "platform/core/Component.h"
#include "shell/config/RemoteRecords.h"
#include "shell/flow/CrowdContracts.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class PlayerModel;

namespace Crowd {
class GuyController;
}

namespace Powers {

class PowerManager final : public platform::Component,
                           public IPowerManager,
                           public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(PowerManager, d) {
        d.Implements<IPowerManager>();
        d.Field(&PowerManager::_signalHub);
        d.Field(&PowerManager::_playerModel);
    }

public:
    // The scene's manager, or none outside the game scene.
    static PowerManager* Instance();

    // The three catalogues (template values).
    std::vector<PowerData*> classicPowers;
    std::vector<PowerData*> heroPowers;
    std::vector<PowerData*> newHeroPowers;
    // The last unlock check newly reached a mission.
    bool didUnlock = false;

    ::PowerSettings Settings() const;
    const std::vector<PowerData*>& AvailablePowers() const;
    PowerData* GetPowerData(PowerType type) const;
    bool IsHeroEnabled() const override;
    // The survival run's power in survival, else the stored selection.
    PowerType Power() const;
    // Stored under "PowerType"; the instance changes at the next level set-up.
    void SetPower(PowerType type);
    Powers::Power* CurrentPower() const { return m_CurrentPower.get(); }

    void SetupPowers();
    void StartLevel() override;
    // A zone's first engagement with its enemies; `enemyCount` (asked for) is not used.
    void BattleInit(std::span<Crowd::GuyController* const> enemies, int enemyCount);
    void EnemyContact(Crowd::GuyController& goodGuy, Crowd::GuyController& badGuy);
    // An effect of the current power carried by `guy` has ended.
    void PowerDone(Crowd::GuyController& guy);

    void OnLevelCompleted() override;
    void IncrementMissionProgress(Missions::MissionType type, int amount);
    void IncrementMissionProgress(int missionType, int amount) override;
    void SetMissionProgress(Missions::MissionType type, int value);
    void CheckIfPowerUnlocked();
    void OnBuildingUpgraded();
    void OnUnitUpgraded();
    void UnlockAllPowers() override;
    void UnlockPower(PowerType type);

    // The power's description, or empty.
    std::string GetPower(PowerType type) const;
    // "Standard Army" without data, none without a mission, else the mission's description.
    std::optional<std::string> GetMission(PowerType type) const;
    int GetMissionTarget(PowerType type) const;
    int GetMissionValue(PowerType type) const;
    // The stored progress of the first available Bosses mission, else 0.
    int Bosses() const;

    bool SelectedPowerHasHero() const override;
    float CurrentDamageMultiplier() const override;
    int SelectedPowerType() const override { return static_cast<int>(Power()); }
    std::optional<HeroMultipliers> CurrentHeroMultipliers() const override;
    // The template of the selected power's hero, or none.
    std::optional<std::string> HeroTemplate() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    using Token = Qor::Event<>::Token;

    Corvane::SignalHub::SignalHub* _signalHub = nullptr;
    ::PlayerModel* _playerModel = nullptr;
    PowerType _power = PowerType::none;
    std::unique_ptr<Powers::Power> m_CurrentPower;
    // The data of the level's power, also while no instance could be made of it.
    PowerData* m_CurrentData = nullptr;
    // The subscriptions of Start, each with the object it was made on.
    Token m_LevelCompletedToken = 0;
    Token m_GameOverToken = 0;
    Token m_UnitUpgradedToken = 0;
    Token m_BuildingUpgradedToken = 0;
    ::PlayerModel* m_SubscribedModel = nullptr;
    platform::Handle<platform::Component> m_SubscribedRun;
};

} // namespace Powers
