#include "level/run/GameRunServices.h"

#include "level/build/AreaSpawner.h"
#include "level/build/LevelManager.h"
#include "level/hud/ClassicScreen.h"
#include "level/hud/GameScreen.h"
#include "level/props/HapticManager.h"
#include "level/run/QvGameManager.h"
#include "level/terrain/Poly.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "shell/monetization/Brindle.h"
#include "shell/player/QvPlayerData.h"
#include "shell/player/TrackingConverters.h"
#include "shell/quality/OptimizeFPS.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Level {

namespace {

platform::Object* StartScreenCanvas() {
    Hud::GameScreen* screen = Hud::GameScreen::view();
    platform::ui::RectTransform* canvas = screen ? screen->canvas.Get() : nullptr;
    return canvas ? &canvas->GetObject() : nullptr;
}

// The level's analytics context. The selected power's name and level ("hero_used") are left
// out: the power contract does not tell them.
nlohmann::json LevelContext() {
    return {{"attack", QvPlayerData::attack()},
            {"defence", QvPlayerData::defense()},
            {"raid", QvPlayerData::RaidAttack()}};
}

std::string LastPathPart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void GameRunServices::Awake() {
    IRunServices::Bind(this);
    OptimizeFPS::labelParent = StartScreenCanvas;
}

void GameRunServices::OnDestroy() {
    if (&IRunServices::Get() != this) return;
    IRunServices::Bind(nullptr);
    OptimizeFPS::labelParent = nullptr;
}

void GameRunServices::SetHapticsEnabled(bool enabled) {
    if (HapticManager* haptics = HapticManager::Instance()) haptics->SetEnabled(enabled);
}

void GameRunServices::VibrateLightImpact() {
    if (HapticManager* haptics = HapticManager::Instance())
        haptics->Vibrate(HapticManager::Preset::LightImpact);
}

void GameRunServices::QualityStartLevel() {
    OptimizeFPS* governor = OptimizeFPS::instance.Get();
    if (!governor) return;
    governor->StartLevel();
    Delvo::Poly::SetBushesAllowed(governor->quality != OptimizeFPS::Quality::Low);
}

void GameRunServices::ClearRevives() {
    // No revive records are kept yet (the revive offer revives no recorded units): nothing to forget.
}

void GameRunServices::AnalyticsLevelStart() {
    GameStats::LevelStarted();
    Brindle::GameStartedParameters record;
    record.level = QvGameManager::isSurvival ? "SM" + std::to_string(QvPlayerData::survivalLevel())
                                             : std::to_string(QvPlayerData::levelNumber());
    if (const LevelManager* level = LevelManager::instance) {
        if (level->sectionNames.size() > 1) record.levelDefinitionID = LastPathPart(level->sectionNames[1]);
        record.progression = std::string(LevelDatabaseSettings::Name(level->databaseName));
    }
    if (const AreaSpawner* spawner = AreaSpawner::Instance()) record.levelMoves = spawner->Count();
    if (const Hud::ClassicScreen* start = Hud::ClassicScreen::view())
        record.additionalMovesGranted = start->bonusGuysGiven;
    record.eventContextProperties = LevelContext();
    Brindle::OnGameStarted(record);
}

void GameRunServices::AnalyticsSurvivalModeEnd(int maxLevel) {
    const int runs = platform::storage::PlayerPrefs::GetInt(kSurvivalEndTotalKey, 0) + 1;
    platform::storage::PlayerPrefs::SetInt(kSurvivalEndTotalKey, runs);
    Brindle::TrackCustomEvent(
        "survival_mode_end",
        {{"max_level_achieved", maxLevel}, {"sm_count", runs}, {"level", QvPlayerData::levelNumber()}});
}

} // namespace Level
