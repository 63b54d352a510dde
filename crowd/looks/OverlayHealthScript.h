#pragma once
// Screen-space markers that follow a world object: OverlayScript projects the target (plus an
// offset toward the camera) through the main camera onto the in-level overlay every frame
// after all updates, and hides itself once the target is gone. OverlayHealthScript is the
// health bar of bosses and heroes: a fill of health / maximum and a label with the maximum.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform::ui {
class Image;
class RectTransform;
class Text;
} // namespace platform::ui

namespace Crowd {

class OverlayScript : public platform::Component {
public:
    // Template value: where the marker sits relative to its target, in world units.
    platform::Vec3 offset{0, 0, 0};

    // Follows `target`; the marker moves under the in-level overlay when there is one.
    void Init(platform::Object& target);
    platform::Object* Target() const { return m_Target.Get(); }
    // Where the marker was last placed, in canvas units from the canvas pivot.
    platform::Vec2 AnchoredPosition() const;

    void Awake() override;
    void LateUpdate() override;

protected:
    void Follow();
    void ClearTarget() { m_Target.Reset(); }

private:
    platform::Handle<platform::Object> m_Target;
    platform::Handle<platform::ui::RectTransform> m_Rect;
    platform::Vec2 m_CanvasSize{1080, 1920};
    platform::Vec2 m_CanvasPivot{0.5f, 0.5f};
};

class OverlayHealthScript final : public OverlayScript {
public:
    static constexpr platform::Vec3 kOffset{0, 0, -3};

    // Template values.
    platform::Handle<platform::ui::Image> healthImage;
    platform::Handle<platform::ui::Text> healthLabel;

    void Init(platform::Object& target, float maxHealth);
    // A new maximum (a boss's after its boost): the label follows it, the fill is kept.
    void SetMaxHealth(float maxHealth);
    void UpdateHealth(float health);
    // Lets go of the target and destroys the bar.
    void Die();

    float MaxHealth() const { return m_MaxHealth; }
    float Fill() const;

private:
    void ShowLabel();

    float m_MaxHealth = 1;
};

} // namespace Crowd
