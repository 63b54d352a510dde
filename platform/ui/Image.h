#pragma once
// A rectangle: a solid colour with optional rounded corners, or a sprite. Filled images show a
// fraction of themselves along one axis, for progress bars.
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cstdint>

namespace platform::ui {

class Image final : public Graphic {
public:
    enum class Type : uint8_t { Simple, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical };
    // Where the fill starts: the left or bottom edge, or the right or top edge.
    enum class FillOrigin : uint8_t { Start, End };

    const Sprite& GetSprite() const { return m_Sprite; }
    void SetSprite(const Sprite& sprite) { m_Sprite = sprite; }
    void ClearSprite() { m_Sprite = {}; }
    // Canvas units; clamped to half the shorter side when drawn. Solid images only.
    float CornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(float radius) { m_CornerRadius = std::max(0.0f, radius); }

    Type GetType() const { return m_Type; }
    void SetType(Type type) { m_Type = type; }
    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method) { m_FillMethod = method; }
    FillOrigin GetFillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(FillOrigin origin) { m_FillOrigin = origin; }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount) { m_FillAmount = std::clamp(amount, 0.0f, 1.0f); }

    // The part of the local rect (and of the sprite's uv) that shows at the current fill.
    void VisibleArea(render::Rect local, render::Rect& area, render::Rect& uv) const;

    void Emit(DrawContext& ctx, const RectTransform& rect, Color color) override;
    bool PreferredSize(int axis, float& out) override;

private:
    Sprite m_Sprite;
    float m_CornerRadius = 0;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    FillOrigin m_FillOrigin = FillOrigin::Start;
    float m_FillAmount = 1;
};

} // namespace platform::ui
