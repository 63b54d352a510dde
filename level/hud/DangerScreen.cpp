/*
 * Turns the number of living own units into a pulsing vignette alpha. Crowd changes and deaths
 * call UpdateDanger, which sets targets through ForCrowd. FixedUpdate eases the current values
 * toward them and reads the alpha off a sine wave. DangerDone zeroes the targets, so the pulse
 * fades instead of stopping abruptly.
 */
#include "level/hud/DangerScreen.h"

#include "framework/util/QvLerp.h"
#include "framework/util/QvMath.h"
#include "level/build/LevelManager.h"
#include "level/run/QvGameManager.h"
#include "level/run/RunLevel.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"

#include <cmath>
#include <numbers>

namespace Level::Hud {

namespace {
constexpr int kDangerUnits = 10;
constexpr float kFollow = 0.25f;
} // namespace

// 11 units give all zeros. 10 units already start at high 0.5, low 0 and speed 300; 5 units give
// 0.75, 0.125 and 450; 0 units give 1, 0.25 and 600.
DangerScreen::Targets DangerScreen::ForCrowd(int units) {
    if (units > kDangerUnits) return {};
    const float x = QvMath::ProgressInIntervall(1.0f - static_cast<float>(units) / kDangerUnits, 0, 1);
    return {QvLerp::EaseInOutCubic(0.5f, 1.0f, x, 1), QvLerp::EaseInOutCubic(0.0f, 0.25f, x, 1),
            QvLerp::EaseInOutCubic(300.0f, 600.0f, x, 1)};
}

void DangerScreen::Awake() {
    s_view = this;
    ViewScript::Awake();
    if (!canvasGroup.Get()) canvasGroup = GetComponent<platform::ui::CanvasGroup>();
    m_CrowdToken = LevelManager::Hooks().onGoodGuysChangedInSurvival.Add([this] { UpdateDanger(); });
    m_DieToken = Crowd::IGuyController::OnCharacterDie().Add([this](Crowd::IGuyController& guy) {
        if (QvGameManager::isSurvival && guy.IsGood()) UpdateDanger();
    });
}

void DangerScreen::OnDestroy() {
    // Both events outlive the screen and their callbacks capture it, so the tokens must be
    // returned here.
    LevelManager::Hooks().onGoodGuysChangedInSurvival.Remove(m_CrowdToken);
    Crowd::IGuyController::OnCharacterDie().Remove(m_DieToken);
    if (s_view.Get() == this) s_view.Reset();
}

void DangerScreen::Start() {
    low = high = lowTarget = highTarget = 0;
    speed = speedTarget;
}

void DangerScreen::UpdateDanger() {
    Level::IRunLevel* level = Level::IRunLevel::Get();
    int units = 0;
    if (level)
        for (Crowd::IGuyController* guy : level->GoodGuys())
            if (!guy->IsDead()) ++units;
    const Targets t = ForCrowd(units);
    highTarget = t.high;
    lowTarget = t.low;
    speedTarget = t.speed;
}

void DangerScreen::DangerDone() {
    highTarget = lowTarget = speedTarget = 0;
}

void DangerScreen::FixedUpdate() {
    if (!active()) return;
    // Each fixed step closes a quarter of the remaining gap: from 0 toward 0.5 the values run
    // 0.125, 0.219, 0.289.
    low = (1 - kFollow) * low + kFollow * lowTarget;
    high = (1 - kFollow) * high + kFollow * highTarget;
    speed = (1 - kFollow) * speed + kFollow * speedTarget;
    angle += GetEngine().GetTime().DeltaTime() * speed;
    // The angle is in degrees and the sine is shifted into 0 to 1, which keeps the alpha between
    // low and high. At speed 300 a pulse takes 1.2 seconds, at 600 half that.
    const float wave = (std::sin(angle * std::numbers::pi_v<float> / 180.0f) + 1) / 2;
    m_Alpha = low + (high - low) * wave;
    if (platform::ui::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(m_Alpha);
}

} // namespace Level::Hud
