/*
 * Runs the selected power through a level and counts mission progress from the game's events.
 * Awake restores the stored selection and builds its instance; Start subscribes to the run, the
 * player model and the unit upgrades, then sets the level up again. Battle calls and frame ticks
 * go to that one instance and do nothing while there is none. Progress events first change the
 * missions, then CheckIfPowerUnlocked saves them and sends the signal. Data is looked up in the
 * catalogue that the current settings choose.
 */
#include "crowd/powers/PowerManager.h"

#include "crowd/powers/PowerProgressKeys.h"
#include "crowd/powers/PowerWorld.h"
#include "crowd/units/GuyController.h"
#include "level/build/LevelManager.h"
#include "level/build/ThemeManager.h"
#include "level/run/QvGameManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "shell/flow/FlowSignals.h"
#include "shell/player/PlayerModel.h"
#include "shell/player/QvPlayerData.h"

#include <array>

namespace Powers {

using Missions::MissionData;
using Missions::MissionType;
using platform::storage::PlayerPrefs;

PowerManager* PowerManager::Instance() {
    // The cast gives null both when no manager is registered and when the registered one is of
    // another class.
    return dynamic_cast<PowerManager*>(IPowerManager::Instance());
}

::PowerSettings PowerManager::Settings() const {
    if (const PowerWorld& world = PowerWorld::Current(); world.powerSettings) return world.powerSettings();
    std::shared_ptr<::PowerSettings> record = QvGameManager::PowerSettings();
    return record ? *record : ::PowerSettings{};
}

// The settings are read again on each call, so two calls may return different lists. The reference
// is to a member vector and is valid only as long as the manager.
const std::vector<PowerData*>& PowerManager::AvailablePowers() const {
    const ::PowerSettings settings = Settings();
    if (settings.heroEnabled) return settings.useNewHero ? newHeroPowers : heroPowers;
    return classicPowers;
}

PowerData* PowerManager::GetPowerData(PowerType type) const {
    // Null entries are skipped and the first match wins, so a second asset of the same type in one
    // catalogue is not found.
    for (PowerData* data : AvailablePowers())
        if (data && data->powerType == type) return data;
    return nullptr;
}

// Needs both the settings flag and a hero on the selected power's data. It goes by the stored
// selection, as SetupPowers does, and not by the survival power.
bool PowerManager::IsHeroEnabled() const {
    if (!Settings().heroEnabled) return false;
    const PowerData* data = GetPowerData(_power);
    return data && data->heroSettings.hasHero;
}

PowerType PowerManager::Power() const {
    const PowerWorld& world = PowerWorld::Current();
    if (QvGameManager::isSurvival && world.survivalPower) return world.survivalPower();
    return _power;
}

// Leaves m_CurrentPower and m_CurrentData as they are. The enumerator's number is stored, and
// Awake turns it back into a type.
void PowerManager::SetPower(PowerType type) {
    _power = type;
    PlayerPrefs::SetInt(PowerProgressKeys::PowerType, static_cast<int>(type));
}

void PowerManager::SetupPowers() {
    m_CurrentData = GetPowerData(_power);
    // The assignment destroys the previous instance, so a pointer taken earlier from
    // CurrentPower() must not be used after a set-up.
    m_CurrentPower = m_CurrentData ? m_CurrentData->GetPower(IsHeroEnabled()) : nullptr;
    for (PowerData* data : AvailablePowers())
        if (MissionData* mission = data ? data->MissionToUnlock() : nullptr) mission->Init();
}

void PowerManager::StartLevel() {
    SetupPowers();
    if (const PowerWorld& world = PowerWorld::Current(); world.powerOverride)
        if (std::optional<int> index = world.powerOverride()) SetPower(PowerTypeFromInt(*index));
}

void PowerManager::BattleInit(std::span<Crowd::GuyController* const> enemies, int enemyCount) {
    (void)enemyCount;
    // The power receives a vector of its own, so the caller's array need not outlive the call.
    if (m_CurrentPower)
        m_CurrentPower->OnPowerEnabled(std::vector<Crowd::GuyController*>(enemies.begin(), enemies.end()));
}

void PowerManager::EnemyContact(Crowd::GuyController& goodGuy, Crowd::GuyController& badGuy) {
    if (m_CurrentPower) m_CurrentPower->OnEnemyHit(goodGuy, badGuy);
}

void PowerManager::PowerDone(Crowd::GuyController& guy) {
    if (m_CurrentPower) m_CurrentPower->RemoveGuy(guy);
}

void PowerManager::OnLevelCompleted() {
    // One level can count for several types: a boss level in the Snowy theme adds 1 to the Level,
    // Bosses and Snowy missions. All the counting comes before the check, which saves it.
    IncrementMissionProgress(MissionType::Level, 1);
    if (const LevelManager* level = LevelManager::instance) {
        if (level->bossLevel) IncrementMissionProgress(MissionType::Bosses, 1);
        if (level->bonusLevel) IncrementMissionProgress(MissionType::Bonus, 1);
    }
    if (ThemeManager::theme == ThemeType::Snowy) IncrementMissionProgress(MissionType::Snowy, 1);
    CheckIfPowerUnlocked();
}

void PowerManager::IncrementMissionProgress(MissionType type, int amount) {
    for (PowerData* data : AvailablePowers())
        if (MissionData* mission = data ? data->MissionToUnlock() : nullptr;
            mission && mission->missionType == type)
            mission->IncrementMissionProgress(amount);
}

void PowerManager::IncrementMissionProgress(int missionType, int amount) {
    // A number outside the enumeration is ignored.
    if (std::optional<MissionType> type = Missions::MissionTypeFromInt(missionType))
        IncrementMissionProgress(*type, amount);
}

void PowerManager::SetMissionProgress(MissionType type, int value) {
    for (PowerData* data : AvailablePowers())
        if (MissionData* mission = data ? data->MissionToUnlock() : nullptr;
            mission && mission->missionType == type)
            mission->SetMissionProgress(value);
}

void PowerManager::CheckIfPowerUnlocked() {
    // Missions of one type share their key: each is judged against the progress stored before
    // this check wrote any of them.
    std::array<std::optional<int>, Missions::kMissionTypeNames.size()> storedBefore{};
    // Both loops must walk the same list, because the second dereferences entries that only the
    // first fills. A fresh AvailablePowers() call for the second could return another catalogue.
    const std::vector<PowerData*>& powers = AvailablePowers();
    for (PowerData* data : powers)
        if (const MissionData* mission = data ? data->MissionToUnlock() : nullptr) {
            // The type's number is the index. An empty optional means not read yet, which a stored
            // progress of 0 could not be told from in a plain int; later missions of the type
            // reuse the first reading.
            std::optional<int>& stored = storedBefore[static_cast<size_t>(mission->missionType)];
            if (!stored) stored = mission->CurrentValue();
        }
    int unlocked = 0;
    for (PowerData* data : powers)
        if (MissionData* mission = data ? data->MissionToUnlock() : nullptr)
            if (mission->SaveMissionProgression(*storedBefore[static_cast<size_t>(mission->missionType)]))
                ++unlocked;
    // Each check overwrites the flag, so one that unlocks nothing clears it. Several unlocks in
    // one check send a single signal.
    didUnlock = unlocked > 0;
    if (didUnlock && _signalHub) _signalHub->Get<Signals::PowerUnlockedSignal>().Dispatch();
}

void PowerManager::OnBuildingUpgraded() {
    IncrementMissionProgress(MissionType::CastleBuildingUpgrade, 1);
    CheckIfPowerUnlocked();
}

void PowerManager::OnUnitUpgraded() {
    // The stored upgrade levels: a survival run's levels and the creatives panel's overrides
    // are no progress of the player's.
    SetMissionProgress(MissionType::UnitAttackUpgrade, PlayerPrefs::GetInt(QvPlayerDataKeys::attack, 0));
    // Upgrade levels are totals, so they are set and not added: a repeated event does not count
    // twice. Both are in place before the one check.
    SetMissionProgress(MissionType::UnitDefenseUpgrade, PlayerPrefs::GetInt(QvPlayerDataKeys::defense, 0));
    CheckIfPowerUnlocked();
}

void PowerManager::UnlockAllPowers() {
    // Reaches only the catalogue in use; powers found solely in the other two are not touched.
    for (PowerData* data : AvailablePowers())
        if (data) data->UnlockPower();
}

void PowerManager::UnlockPower(PowerType type) {
    if (PowerData* data = GetPowerData(type)) data->UnlockPower();
}

std::string PowerManager::GetPower(PowerType type) const {
    const PowerData* data = GetPowerData(type);
    return data ? data->GetPowerDescription() : std::string();
}

std::optional<std::string> PowerManager::GetMission(PowerType type) const {
    const PowerData* data = GetPowerData(type);
    if (!data) return std::string("Standard Army");
    const MissionData* mission = data->MissionToUnlock();
    if (!mission) return std::nullopt;
    return mission->GetMissionDescription();
}

int PowerManager::GetMissionTarget(PowerType type) const {
    const PowerData* data = GetPowerData(type);
    const MissionData* mission = data ? data->MissionToUnlock() : nullptr;
    // Without a mission the target is 1 while GetMissionValue gives 10, so the progress reads as
    // past its target.
    return mission ? mission->valueToReach : 1;
}

int PowerManager::GetMissionValue(PowerType type) const {
    const PowerData* data = GetPowerData(type);
    const MissionData* mission = data ? data->MissionToUnlock() : nullptr;
    return mission ? mission->CurrentValue() : 10;
}

int PowerManager::Bosses() const {
    for (const PowerData* data : AvailablePowers())
        if (const MissionData* mission = data ? data->MissionToUnlock() : nullptr;
            mission && mission->missionType == MissionType::Bosses)
            return mission->CurrentValue();
    return 0;
}

bool PowerManager::SelectedPowerHasHero() const {
    // Power() makes this answer for the run's power in survival, unlike IsHeroEnabled.
    const PowerData* data = GetPowerData(Power());
    return data && data->heroSettings.hasHero;
}

float PowerManager::CurrentDamageMultiplier() const {
    // The instance has the first word, then the level's data, and 1 leaves damage unchanged when
    // there is neither.
    if (m_CurrentPower) return m_CurrentPower->CurrentDamageMultiplier();
    return m_CurrentData ? m_CurrentData->CurrentDamageMultiplier() : 1.0f;
}

std::optional<HeroMultipliers> PowerManager::CurrentHeroMultipliers() const {
    // The multipliers are computed from the stored level at each call, so a level-up shows without
    // a new set-up.
    const PowerData* data = m_CurrentPower ? &m_CurrentPower->Data() : m_CurrentData;
    if (!data) return std::nullopt;
    return HeroMultipliers{data->CurrentHealthMultiplier(), data->CurrentDamageMultiplier(),
                           data->heroSettings.heroScale};
}

std::optional<std::string> PowerManager::HeroTemplate() const {
    const PowerData* data = GetPowerData(_power);
    if (!data || data->heroSettings.heroTemplate.empty()) return std::nullopt;
    return data->heroSettings.heroTemplate;
}

void PowerManager::Awake() {
    IPowerManager::SetInstance(this);
    // Must come before SetupPowers, which looks up the data by _power. A missing or out-of-range
    // value gives none.
    _power = PowerTypeFromInt(PlayerPrefs::GetInt(PowerProgressKeys::PowerType, 0));
    SetupPowers();
}

void PowerManager::Start() {
    // The callbacks capture a handle instead of this and test it before each call, so an event
    // that outlives the manager does not reach a destroyed object.
    platform::Handle<PowerManager> self(this);
    if (QvGameManager* run = QvGameManager::Instance()) {
        m_SubscribedRun = run;
        m_LevelCompletedToken = run->onLevelCompleted.Add([self] {
            if (self) self->OnLevelCompleted();
        });
        // A lost level's drownings and digging count too: the next set-up reloads the stored
        // progress.
        m_GameOverToken = run->onGameOver.Add([self] {
            if (self) self->CheckIfPowerUnlocked();
        });
    }
    if (_playerModel) {
        m_SubscribedModel = _playerModel;
        m_BuildingUpgradedToken =
            _playerModel->OnBuildingUpgraded().Add([self](const ::PlayerModel::BuildingData&) {
                if (self) self->OnBuildingUpgraded();
            });
    }
    m_UnitUpgradedToken = QvPlayerData::ChangeUpgradeLevel.Add([self] {
        if (self) self->OnUnitUpgraded();
    });
    StartLevel();
}

void PowerManager::Update() {
    if (m_CurrentPower) m_CurrentPower->Tick();
}

void PowerManager::OnDestroy() {
    // Unsubscribes from the run that Start subscribed to, not from whichever is current now; the
    // cast gives null if the handle no longer holds one.
    if (auto* run = dynamic_cast<QvGameManager*>(m_SubscribedRun.Get())) {
        run->onLevelCompleted.Remove(m_LevelCompletedToken);
        run->onGameOver.Remove(m_GameOverToken);
    }
    if (m_SubscribedModel) m_SubscribedModel->OnBuildingUpgraded().Remove(m_BuildingUpgradedToken);
    QvPlayerData::ChangeUpgradeLevel.Remove(m_UnitUpgradedToken);
    // Cleared only while it still points here, so a manager registered later keeps its place.
    if (IPowerManager::Instance() == this) IPowerManager::SetInstance(nullptr);
}

} // namespace Powers
