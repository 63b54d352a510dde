/*
 * Draws one rectangle, either a plain colour or a sprite. Emit asks VisibleArea which part of the
 * rect and uvs the fill leaves, chooses a texture or a corner radius, and sends one quad to
 * EmitQuad, with its corners run through the mesh modifiers when there are some. PreferredSize
 * passes the sprite's size to layout.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

#include <array>

namespace platform::ui {

void Image::VisibleArea(render::Rect local, render::Rect& area, render::Rect& uv) const {
    area = local;
    uv = m_Sprite.IsSet() ? m_Sprite.uv : render::Rect{0, 0, 1, 1};
    if (m_Type != Type::Filled) return;
    float f = m_FillAmount;
    bool fromEnd = m_FillOrigin == FillOrigin::End;
    if (m_FillMethod == FillMethod::Horizontal) {
        // Rect and uvs lose the same fraction, so the picture is cropped, not squeezed: 200 wide
        // at fill 0.25 loses 150 and keeps 50, moved right by 150 when filling from the end.
        float cut = local.w * (1 - f);
        float uvCut = uv.w * (1 - f);
        area.w -= cut;
        if (fromEnd) area.x += cut;
        if (fromEnd) uv.x += uvCut;
        uv.w -= uvCut;
    } else {
        // Local y grows up while uv v grows down: the bottom of the rect is the end of the uvs.
        float cut = local.h * (1 - f);
        float uvCut = uv.h * (1 - f);
        area.h -= cut;
        if (fromEnd) area.y += cut;
        if (!fromEnd) uv.y += uvCut;
        uv.h -= uvCut;
    }
}

void Image::Emit(DrawContext& ctx, const RectTransform& rect, Color color) {
    QuadStyle style;
    render::Rect area;
    VisibleArea(rect.LocalRect(), area, style.uv);
    style.color = color;
    if (m_Sprite.IsSet()) {
        style.texture = m_Sprite.Texture();
        if (!style.texture) return; // its atlas is not on the GPU (no renderer)
    } else {
        const Affine2& m = rect.LocalToScreen();
        // At a scale of 2 by 3, a radius of 4 becomes 8 pixels.
        style.cornerRadius = m_CornerRadius * std::min(m.ScaleX(), m.ScaleY());
    }
    if (MeshModifiers().empty()) {
        EmitQuad(ctx, rect.LocalToScreen(), area, style);
        return;
    }
    if (area.w <= 0 || area.h <= 0) return;
    // Top-left, top-right, bottom-right, bottom-left, with y up. The modifiers run in list order
    // on this one array.
    std::array<Vec2, 4> corners{{{area.x, area.y + area.h},
                                 {area.x + area.w, area.y + area.h},
                                 {area.x + area.w, area.y},
                                 {area.x, area.y}}};
    for (IMeshModifier* modifier : MeshModifiers())
        modifier->ModifyMesh(corners);
    EmitQuad(ctx, rect.LocalToScreen(), std::span<const Vec2, 4>(corners), style);
}

bool Image::PreferredSize(int axis, float& out) {
    if (!m_Sprite.IsSet()) return false;
    out = AxisOf(m_Sprite.size, axis);
    return true;
}

} // namespace platform::ui
