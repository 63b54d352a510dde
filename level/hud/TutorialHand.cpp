/*
 * Moves a hand rectangle between two points along an eased path computed from elapsed time. The
 * points come from the marker rectangles or, through ShowStep, from world positions projected onto
 * the canvas; Update evaluates the path each frame. ShowStep leaves the clock alone, so
 * RestartTutorialStep must also run if the hand is to begin the new step at its first point.
 */
#include "level/hud/TutorialHand.h"

#include "framework/commons/Interpolate.h"
#include "level/hud/GameScreen.h"
#include "level/terrain/TouchTutorial.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Level::Hud {

using LudrekVantorel::Commons::Interpolation::Ease;
using LudrekVantorel::Commons::Interpolation::Interpolate;

float TutorialHand::Now() const {
    return static_cast<float>(GetEngine().GetTime().TimeSinceStart());
}

void TutorialHand::ResetToMarkers() {
    // A missing marker leaves its point as it was.
    if (auto* a = _startPos.Get()) pos1 = {a->AnchoredPosition().x, a->AnchoredPosition().y, 0};
    if (auto* b = _endPos.Get()) pos2 = {b->AnchoredPosition().x, b->AnchoredPosition().y, 0};
}

void TutorialHand::Start() {
    ResetToMarkers();
    startTime = Now();
}

void TutorialHand::Update() {
    const platform::Vec3 p = Interpolate::Between(pos1, pos2)
                                 .In(_speedSeconds)
                                 .WithEase(Ease::EaseOutQuad)
                                 .At(Now() - startTime, true);
    m_HandPosition = {p.x, p.y};
    if (auto* rect = handTRN.Get()) rect->SetAnchoredPosition(m_HandPosition);
}

void TutorialHand::StartTutorial() {
    if (platform::Object* o = hand.Get()) o->SetActive(true);
    if (Delvo::ITouchTutorial* tutorial = Delvo::ITouchTutorial::Instance()) tutorial->StartTutorial();
    startTime = Now();
}

void TutorialHand::StopTutorial() {
    ResetToMarkers();
}

void TutorialHand::RestartTutorialStep() {
    startTime = Now();
}

void TutorialHand::ShowStep(const platform::Vec3& fromPos, const platform::Vec3& toPos) {
    pos1 = ScreenPos(fromPos);
    pos2 = ScreenPos(toPos);
}

platform::Vec3 TutorialHand::ScreenPos(const platform::Vec3& worldPos) const {
    const platform::render::Camera* cam = platform::render::Camera::Main();
    GameScreen* screen = GameScreen::view();
    platform::ui::RectTransform* canvas = screen ? screen->canvas.Get() : nullptr;
    // Without a camera or canvas the answer is zero, which places the point on the canvas's pivot.
    if (!cam || !canvas) return {};
    const platform::Vec3 v = cam->WorldToViewportPoint(worldPos);
    const platform::Vec2 size = canvas->Size();
    const platform::Vec2 pivot = canvas->Pivot();
    // Viewport coordinates run from 0 to 1, so the pivot is subtracted before scaling: x 0.75 on a
    // canvas 1000 wide with pivot 0.5 gives 250.
    return {(v.x - pivot.x) * size.x, (v.y - pivot.y) * size.y, 0};
}

void TutorialHand::Close() {
    GetObject().SetActive(false);
}

} // namespace Level::Hud
