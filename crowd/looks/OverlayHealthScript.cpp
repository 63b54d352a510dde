/*
 * Keeps a UI marker over a world object and, for the health bar, turns health into an image fill.
 * Init stores the target and the canvas measures and places the marker at once; LateUpdate then
 * repeats the placement through Follow. The health bar sets its offset, fill and label before it
 * hands over to the base Init.
 */
#include "crowd/looks/OverlayHealthScript.h"

#include "level/hud/GameScreen.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace Crowd {

void OverlayScript::Awake() {
    m_Rect = GetComponent<platform::ui::RectTransform>();
}

void OverlayScript::Init(platform::Object& target) {
    m_Target = &target;
    if (const Level::Hud::GameScreen* screen = Level::Hud::GameScreen::view()) {
        if (platform::Object* overlay = screen->overlay.Get()) {
            GetObject().SetParent(overlay, false);
            GetTransform().SetLocalScale({1, 1, 1});
            GetTransform().SetLocalRotation({});
        }
        // Follow works from these copies until the next Init; without a canvas the earlier values
        // stay.
        if (const platform::ui::RectTransform* canvas = screen->canvas.Get()) {
            m_CanvasSize = canvas->Size();
            m_CanvasPivot = canvas->Pivot();
        }
    }
    // Activation comes before Follow, because Follow switches the marker off again when the target
    // is gone. It also shows a bar that was hidden after its last target went.
    GetObject().SetActive(true);
    Follow();
}

platform::Vec2 OverlayScript::AnchoredPosition() const {
    const platform::ui::RectTransform* rect = m_Rect.Get();
    return rect ? rect->AnchoredPosition() : platform::Vec2{};
}

void OverlayScript::Follow() {
    const platform::Object* target = m_Target.Get();
    if (!target) {
        GetObject().SetActive(false);
        return;
    }
    const platform::render::Camera* camera = platform::render::Camera::Main();
    platform::ui::RectTransform* rect = m_Rect.Get();
    if (!camera || !rect) return;
    const platform::Vec3 v = camera->WorldToViewportPoint(target->GetTransform().Position() + offset);
    // A viewport x of 0.75 with pivot 0.5 on a canvas 1080 wide lands 270 units right of the
    // pivot.
    rect->SetAnchoredPosition(
        {(v.x - m_CanvasPivot.x) * m_CanvasSize.x, (v.y - m_CanvasPivot.y) * m_CanvasSize.y});
}

void OverlayScript::LateUpdate() {
    Follow();
}

void OverlayHealthScript::Init(platform::Object& target, float maxHealth) {
    // Set before the base Init, whose first Follow already uses it; a template's own offset is
    // overwritten.
    offset = kOffset;
    m_MaxHealth = maxHealth;
    if (platform::ui::Image* fill = healthImage.Get()) fill->SetFillAmount(1);
    ShowLabel();
    OverlayScript::Init(target);
}

void OverlayHealthScript::SetMaxHealth(float maxHealth) {
    m_MaxHealth = maxHealth;
    ShowLabel();
}

void OverlayHealthScript::ShowLabel() {
    if (platform::ui::Text* label = healthLabel.Get())
        label->SetText(std::to_string(static_cast<long>(std::lround(m_MaxHealth))));
}

void OverlayHealthScript::UpdateHealth(float health) {
    // Health 30 of 120 gives 0.25; a maximum of zero or less gives an empty bar instead of a
    // division by zero.
    if (platform::ui::Image* fill = healthImage.Get())
        fill->SetFillAmount(m_MaxHealth > 0 ? health / m_MaxHealth : 0);
}

float OverlayHealthScript::Fill() const {
    const platform::ui::Image* fill = healthImage.Get();
    return fill ? fill->FillAmount() : 0;
}

void OverlayHealthScript::Die() {
    ClearTarget();
    GetEngine().Destroy(&GetObject());
}

} // namespace Crowd
