/*
 * Turns a node's local rect or four corners into one draw-list quad. The rect form only builds
 * corners and forwards them, so both share a single path: map to the screen, flip y, cull by
 * bounding box, then add.
 */
#include "platform/ui/DrawContext.h"

#include <algorithm>

namespace platform::ui {

void EmitQuad(DrawContext& ctx, const Affine2& toScreen, render::Rect local, const QuadStyle& style) {
    if (local.w <= 0 || local.h <= 0) return;
    // This order must match the uvs assigned in the other overload.
    const Vec2 corners[4] = {{local.x, local.y + local.h},
                             {local.x + local.w, local.y + local.h},
                             {local.x + local.w, local.y},
                             {local.x, local.y}};
    EmitQuad(ctx, toScreen, std::span<const Vec2, 4>(corners), style);
}

void EmitQuad(DrawContext& ctx, const Affine2& toScreen, std::span<const Vec2, 4> corners,
              const QuadStyle& style) {
    if (style.color.a <= 0) return;
    render::Quad2D q;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = ctx.ToDrawList(toScreen.Apply(corners[i]));
        x0 = i ? std::min(x0, q.corners[i].x) : q.corners[i].x;
        x1 = i ? std::max(x1, q.corners[i].x) : q.corners[i].x;
        y0 = i ? std::min(y0, q.corners[i].y) : q.corners[i].y;
        y1 = i ? std::max(y1, q.corners[i].y) : q.corners[i].y;
    }
    // The bounding box is tested, so a rotated quad may be kept though its shape misses the clip.
    if (ctx.clip >= 0) {
        const render::Rect& c = ctx.clipRect;
        if (x1 <= c.x || x0 >= c.x + c.w || y1 <= c.y || y0 >= c.y + c.h) return;
    }
    const render::Rect& uv = style.uv;
    q.uvs[0] = {uv.x, uv.y};
    q.uvs[1] = {uv.x + uv.w, uv.y};
    q.uvs[2] = {uv.x + uv.w, uv.y + uv.h};
    q.uvs[3] = {uv.x, uv.y + uv.h};
    q.color = style.color;
    q.texture = style.texture;
    q.alphaTexture = style.alphaTexture;
    // Capped at half the box's shorter side: 40 on a 100 by 60 quad becomes 30.
    q.cornerRadius = std::min(style.cornerRadius, 0.5f * std::min(x1 - x0, y1 - y0));
    q.clip = ctx.clip;
    ctx.list.Add(q);
}

} // namespace platform::ui
