/*
 * Moves a UI rectangle with a target in the world. Each LateUpdate picks the target, projects it
 * to screen pixels, has Goal turn those into an anchored position and moves part of the way there.
 * A missing target, canvas, camera or rectangle ends the update early.
 */
#include "meta/home/WorldTargetPin.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

#include <algorithm>

void WorldTargetPin::SetCanvas(platform::ui::Canvas* value) {
    canvas = value;
}

void WorldTargetPin::SetCamera(platform::render::Camera* value) {
    activeCamera = value;
}

void WorldTargetPin::SetTarget(platform::Object* value) {
    currentTarget = value;
}

platform::Vec2 WorldTargetPin::Goal(platform::Vec3 screen, float scaleFactor, platform::Vec2 screenSize,
                                    platform::Vec2 anchor) {
    // Whole canvas units, halved with integer division, as the layout of the canvas rounds them.
    const int halfW = static_cast<int>(screenSize.x / scaleFactor) / 2;
    const int halfH = static_cast<int>(screenSize.y / scaleFactor) / 2;
    // On a 1080 by 1920 screen at scale 1.5 the halves are 360 and 640. With an anchor of 0.5, the
    // point (540, 960) gives 360 - 360 and 640 - 640, so the goal is (0, 0).
    return {screen.x / scaleFactor - 2 * anchor.x * static_cast<float>(halfW),
            screen.y / scaleFactor - 2 * anchor.y * static_cast<float>(halfH)};
}

void WorldTargetPin::LateUpdate() {
    platform::Object* target = overrideTarget ? overrideTarget.Get() : currentTarget.Get();
    if (!target) return;
    platform::ui::Canvas* onCanvas = canvas.Get();
    if (!onCanvas) return;
    const platform::Vec3 world = target->GetTransform().Position() + offset;
    // The main camera is only a fallback, and it is kept until its handle empties.
    if (!activeCamera) activeCamera = platform::render::Camera::Main();
    platform::render::Camera* camera = activeCamera.Get();
    if (!camera) return;
    const platform::Vec3 screen = camera->WorldToScreenPoint(world);
    const float scale = onCanvas->ScaleFactor();
    // A scale of zero would divide by zero here and in Goal.
    if (scale <= 0) return;
    const bool inFront = screen.z / scale >= 0;
    if (platform::Object* element = guiElement.Get()) element->SetActive(inFront);
    if (!inFront) return;
    platform::ui::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    const platform::Vec2 screenSize = GetObject().GetEngine().Service<platform::ui::UiService>().ScreenSize();
    const platform::Vec2 goal = Goal(screen, scale, screenSize, rect->AnchorMax());
    const float t = std::clamp(smoothFactor, 0.0f, 1.0f);
    const platform::Vec2 position = rect->AnchoredPosition();
    // The share applies to the remaining distance: at 0.25, a gap of 100 shrinks to 75, then to
    // 56.25.
    rect->SetAnchoredPosition(position + (goal - position) * t);
}
