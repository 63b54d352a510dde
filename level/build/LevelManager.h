#pragma once
// The level builder: turns a level number into the level world (start section, one main
// section stacked from y = 0, the final zone on top) and takes it down again. It owns the two
// unit lists of the level, through which every unit is created and removed.
#include "framework/di/InjectDescriptor.h"
#include "level/build/LevelData.h"
#include "level/build/LevelTypes.h"
#include "level/build/RandomLevelList.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shell/config/RemoteConfigManager.h"
#include "shell/config/RemoteRecords.h"
#include "shell/flow/CrowdContracts.h"
#include "shell/flow/FlowContracts.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Section;
class LevelDataSet;

// What the builder needs from the systems it does not own (the sand, the gem icons, haptics,
// the danger vignette, the theme's raid zones). Each hook is optional; unset, its step is skipped.
struct LevelBuildHooks {
    // Before the sections are built (the diggable sand is rebuilt here).
    Qor::Event<> onBuildStarting;
    // At the end of ClearLevel (sand, gem icons and haptics clean up here).
    Qor::Event<> onLevelCleared;
    // After AddGoodGuy in survival (the danger vignette follows the crowd size).
    Qor::Event<> onGoodGuysChangedInSurvival;
    // Newer meta: the theme's raid-zone template for a level index, or none (the theme has no
    // raid zones: the original final zone is built instead, with a warning).
    std::function<std::optional<std::string>(int levelIndex)> raidZonePath;
    // Newer meta: a raid zone was built as the final zone (RaidZone.Init runs here).
    Qor::Event<platform::Object&> onRaidZoneBuilt;
    // The creatives panel's self-play entry: the enemy minimum is 1 for the builds it is on.
    // Unset, the player data host's self-play answer (the game's own switch) is read.
    std::function<bool()> selfPlay;
};

class LevelManager final : public platform::Component,
                           public Game::ILevelManager,
                           public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(LevelManager, d) {
        d.Implements<Game::ILevelManager>();
        d.Field(&LevelManager::_remoteConfigManager);
    }

public:
    using DatabaseName = LevelDatabaseSettings::LevelDatabaseName;
    static constexpr int kSurvivalSectionCount = 50;
    static constexpr int kBloodSplatPoolSize = 200;
    static constexpr int kFreezeFxPoolSize = 20;
    static constexpr std::string_view kBloodSplatPool = "BloodSplat";
    static constexpr std::string_view kFreezeFxPool = "FreezeFXParent";
    static constexpr std::string_view kDataSetPath = "Level/LevelDataSet";

    // The scene's builder, or none.
    static inline LevelManager* instance = nullptr;
    static LevelBuildHooks& Hooks();

    LevelManager();
    ~LevelManager() override;

    // Editor-set fields (read from the template).
    std::string levelDataSetPath{kDataSetPath};
    platform::Vec3 beginLevelPos{};
    // The start section placed in the scene, replaced by each build's start section.
    platform::Handle<platform::Object> initialSectionObject;
    platform::Handle<platform::Object> levelBackground;

    // The level being built or played.
    StartType startType = StartType::InitialSection20;
    EndtType endType = EndtType::FinalBattleZoneClimbStairs;
    std::vector<std::string> sectionNames;
    std::vector<Crowd::IGuyController*> goodGuys;
    std::vector<Crowd::IGuyController*> badGuys;
    Crowd::IGuyController* CurrentHero = nullptr;
    bool bossLevel = false;
    bool bonusLevel = false;
    int zoneEnemies = 0;
    int initialGoodGuysCount = 0;
    DatabaseName databaseName = DatabaseName::Default;
    // Survival: the fifty sections in order, and those still to play, head first.
    std::vector<std::string> survivalLevels;
    std::vector<std::string> randomLevels;

    // The final zone, the last entry (read-only view).
    std::span<Crowd::IBattleZone* const> BattleZones() const { return _battleZones; }
    Crowd::IBattleZone* FinalZone() const { return _finalZone; }
    std::span<Section* const> Sections() const { return _sections; }
    const LevelData& CurrentLevelData() const { return _levelData; }
    int EnemyCount() const { return zoneEnemies; }

    // Chooses the catalogue from the remote record (Default unless it is enabled).
    void Init();
    // Seeds the level generator with the level index and builds it (what the run loop does).
    void SetupLevel(int levelIndex);
    void BuildLevel(int playerLevel);
    void ClearLevel();

    // Units of the level. Each gives none, with an error logged, when no pool is bound or the
    // template has no pool.
    Crowd::IGuyController* AddGoodGuy(const platform::Vec3& position, Crowd::GoodGuyType type,
                                      std::optional<std::string_view> unitTemplate = std::nullopt);
    Crowd::IGuyController* AddBadGuy(float x, float y, float z);
    Crowd::IGuyController* AddBadArcherGuy(float x, float y, float z);
    void RemoveGuy(Crowd::IGuyController& guy);
    // The splat goes back to the "BloodSplat" pool when the level is cleared.
    void RegisterBloodSplat(platform::Object& splat);
    void UpdateAppearance();

    void FreezeOpponents();
    void DidFreezeOpponents();
    void UnFreezeOpponents();

    void SetupLevelsOfSurvival(bool shuffle);
    void GoToSection(std::string_view sectionName);
    platform::Vec3 GetPos(float yOffset) const { return {beginLevelPos.x, yOffset, beginLevelPos.z}; }

    // Game::ILevelManager
    int GetOpponentLevel(int levelIndex) const override;
    void LevelUp() override;
    int GoodGuyCount() const override { return static_cast<int>(goodGuys.size()); }

    // Decides the kinds, start and end types and section paths of level L without building
    // anything (draws from QvRandom as a build does); BuildLevel starts with it.
    void ChooseLevel(int playerLevel);
    // The path of the main section the generator gives level L (draws from QvRandom when the
    // rule needs it); exposed for the content check.
    std::string GeneratedSection(int playerLevel, bool isBonusLevel);
    // X = boost × E clamped to [minimum, maximum], truncated toward zero; at least minimum.
    static int ClampEnemyCount(float boost, float enemies, int minimum, int maximum);

    void Awake() override;
    void OnDestroy() override;

private:
    bool IsSurvival() const;
    bool PreserveOriginalGame() const;
    void ChooseSectionNames(int playerLevel);
    void BuildFinalZone();
    void InstantiateSections();
    void StackSections();
    int ComputeEnemyCount() const;
    platform::Object* NewInstance(std::string_view path, platform::Object* parent);
    Crowd::IGuyController* TakeGuy(std::string_view poolName);
    Crowd::IGuyController* AddBadGuyFrom(const std::string& poolName, const platform::Vec3& position);
    void ClearUnits();

    Project::RemoteConfigManager* _remoteConfigManager = nullptr;
    LevelData _levelData;
    RandomLevelList _randomLevelList;
    Crowd::IBattleZone* _finalZone = nullptr;
    platform::Handle<platform::Object> _finalZoneObject;
    std::vector<Crowd::IBattleZone*> _battleZones;
    std::vector<Section*> _sections;
    std::vector<platform::Handle<platform::Object>> _sectionObjects;
    Section* _startSection = nullptr;
    std::vector<platform::Handle<platform::Object>> _bloodSplats;
    int _previousLevel = -1;
};
