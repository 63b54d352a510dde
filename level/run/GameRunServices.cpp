/*
 * Forwards the run loop's requests to the haptics, quality, revive and analytics objects. Each
 * target is looked up at the moment of the call, and the request is dropped when it does not
 * exist, so the order in which those objects are created does not matter.
 */
#include "level/run/GameRunServices.h"

#include "level/hud/GameScreen.h"
#include "level/props/HapticManager.h"
#include "level/run/QvGameManager.h"
#include "level/run/ReviveRecords.h"
#include "level/terrain/Poly.h"
#include "platform/ui/RectTransform.h"
#include "shell/flow/FlowContracts.h"
#include "shell/quality/OptimizeFPS.h"

namespace Level {

namespace {

// Null when there is no start screen or it has no canvas.
platform::Object* StartScreenCanvas() {
    Hud::GameScreen* screen = Hud::GameScreen::view();
    platform::ui::RectTransform* canvas = screen ? screen->canvas.Get() : nullptr;
    return canvas ? &canvas->GetObject() : nullptr;
}

} // namespace

void GameRunServices::Awake() {
    IRunServices::Bind(this);
    // The function itself is handed over, so the canvas is looked up when it is called, not now.
    OptimizeFPS::labelParent = StartScreenCanvas;
}

void GameRunServices::OnDestroy() {
    // If another object has been bound since, its binding and the label parent are left in place.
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
    // Read after StartLevel, so any change of quality made there counts. Without a governor the
    // bush setting stays as it was.
    Delvo::Poly::SetBushesAllowed(governor->quality != OptimizeFPS::Quality::Low);
}

void GameRunServices::ClearRevives() {
    if (IReviveRecords* records = IReviveRecords::Instance()) records->Clear();
}

// Both go to the original game's analytics front, when the scene has one.
void GameRunServices::AnalyticsLevelStart() {
    if (Original::IOriginalGame* original = Original::IOriginalGame::Instance()) original->LevelStart();
}

void GameRunServices::AnalyticsSurvivalModeEnd(int maxLevel) {
    if (Original::IOriginalGame* original = Original::IOriginalGame::Instance())
        original->SurvivalModeEnd(maxLevel);
}

} // namespace Level
