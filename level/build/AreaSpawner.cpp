/*
 * Brings in the starting crowd over time. Spawn settles the size and restarts the routine, which
 * after a short delay asks LevelManager for one unit per interval at a random point around this
 * object, and at the end for a hero if one is enabled. The routine reads `_count` on each pass, so
 * changing it while a crowd is appearing moves the end of that crowd.
 */
#include "level/build/AreaSpawner.h"

#include "level/build/LevelManager.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvPlayerData.h"

namespace {
platform::Handle<AreaSpawner> g_Instance;

// Draws points in the square from -1 to 1 until one lies inside the circle, which spreads them
// evenly over the disc: (0.9, 0.9) gives 1.62 and is drawn again.
platform::Vec2 InsideUnitCircle() {
    for (;;) {
        const float x = platform::Random::Range(-1.0f, 1.0f);
        const float y = platform::Random::Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}
} // namespace

AreaSpawner* AreaSpawner::Instance() {
    return g_Instance.Get();
}
void AreaSpawner::Awake() {
    g_Instance = this;
}
void AreaSpawner::OnDestroy() {
    // A spawner that woke later may hold the place by now, so only the current holder clears it.
    if (g_Instance.Get() == this) g_Instance.Reset();
}

int AreaSpawner::IncrementalCount(int levelIndex, int addedGuys) {
    // Integer division: index 0 gives 20, index 7 gives 17 and index 10 gives 15, which meets the
    // flat 15 of later levels.
    return (levelIndex <= 10 ? 20 - levelIndex / 2 : 15) + addedGuys;
}

void AreaSpawner::SetupIncremental() {
    std::optional<std::string> cohort = Brindle::GetPlayerCohort();
    if (!cohort || *cohort != kIncrementalCohort) return;
    _count = IncrementalCount(QvPlayerData::level(), QvPlayerData::addedGuys());
}

void AreaSpawner::Spawn() {
    // The override is written into `_count`, so it remains the crowd size until something else
    // sets it.
    if (armyOverride)
        if (std::optional<int> army = armyOverride()) _count = *army;
    StopRoutine(kSpawnRoutine);
    StartRoutine(kSpawnRoutine, SpawnRoutine());
}

platform::Routine AreaSpawner::SpawnRoutine() {
    co_await platform::WaitForSeconds{kStartDelay};
    for (int i = 0; i < _count; ++i) {
        // Looked up again on each pass, because the manager can go away during the wait and a
        // pointer kept across it would dangle.
        LevelManager* level = LevelManager::instance;
        if (!level) {
            platform::log::Error("AreaSpawner: no LevelManager in the scene, the crowd is not spawned");
            co_return;
        }
        const platform::Vec2 disc = InsideUnitCircle();
        platform::Vec3 point = GetTransform().Position();
        point.x += disc.x * radius;
        point.y += disc.y * radius;
        if (twoGroups) point.x += (i % 2 == 0) ? 1.0f : -1.0f;
        if (Crowd::IGuyController* guy = level->AddGoodGuy(point, Crowd::GoodGuyType::GoodGuy))
            guy->SetLevels();
        co_await platform::WaitForSeconds{kUnitInterval};
    }
    Powers::IPowerManager* powers = Powers::IPowerManager::Instance();
    if (!powers || !powers->IsHeroEnabled() || !heroTemplate) co_return;
    std::optional<std::string> hero = heroTemplate();
    if (!hero) co_return;
    if (LevelManager* level = LevelManager::instance) {
        platform::Vec3 point = GetTransform().Position();
        // The hero stands at the lower edge of the disc, one radius below its centre.
        point.y -= radius;
        if (Crowd::IGuyController* guy = level->AddGoodGuy(point, Crowd::GoodGuyType::GoodHero, *hero)) {
            guy->SetLevels();
            guy->BecomeHero();
        }
    }
    co_await platform::WaitForSeconds{kUnitInterval};
}

void AwakeAreaSpawner::Start() {
    if (AreaSpawner* spawner = GetComponent<AreaSpawner>()) spawner->Spawn();
}
