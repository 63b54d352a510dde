#pragma once
// Spawns the starting crowd of every level around its position, a few units per frame.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class AreaSpawner : public platform::Component {
public:
    static constexpr std::string_view kSpawnRoutine = "SpawnCrowd";
    static constexpr std::string_view kIncrementalCohort = "ThirdIncremental";
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kUnitInterval = 0.015f;

    // The scene's spawner, or none.
    static AreaSpawner* Instance();
    // The creatives panel's army entry, when it is switched on.
    static inline std::function<std::optional<int>()> armyOverride;
    // The hero template of the current power when heroes are enabled and it has one.
    static inline std::function<std::optional<std::string>()> heroTemplate;

    float radius = 1;
    bool twoGroups = false;

    int Count() const { return _count; }
    void SetCount(int count) { _count = count; }

    // Players of the incremental cohort: (20 − L/2 up to level index 10, else 15) + added units.
    void SetupIncremental();
    // The crowd size that rule gives (exposed for tests).
    static int IncrementalCount(int levelIndex, int addedGuys);
    // Restarts the spawn routine (a crowd still appearing is cut short).
    void Spawn();

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Routine SpawnRoutine();

    int _count = 20;
};

// Spawns its object's crowd on its first frame, once.
class AwakeAreaSpawner : public platform::Component {
public:
    void Start() override;
};
