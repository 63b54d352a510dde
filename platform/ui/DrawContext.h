#pragma once
// What the draw pass carries down the tree: the list being filled, the current clip, and the
// flip from screen pixels (origin bottom-left) to draw-list pixels (origin top-left).
#include "platform/render/DrawList2D.h"
#include "platform/ui/Affine2.h"

#include <span>

namespace platform::ui {

struct DrawContext {
    render::DrawList2D& list;
    float screenHeight = 0;
    int clip = -1;
    render::Rect clipRect; // draw-list pixels, valid when clip >= 0

    Vec2 ToDrawList(Vec2 screen) const { return {screen.x, screenHeight - screen.y}; }
};

struct QuadStyle {
    render::Rect uv{0, 0, 1, 1};
    Color color{1, 1, 1, 1};
    render::TextureId texture = 0;
    bool alphaTexture = false;
    float cornerRadius = 0; // pixels
};

// Adds the quad of `local` (a rect in the node's local units, y up) mapped by `toScreen`.
// Nothing is added when it falls wholly outside the current clip or is fully transparent.
void EmitQuad(DrawContext& ctx, const Affine2& toScreen, render::Rect local, const QuadStyle& style);
// The same for four local corners (top-left, top-right, bottom-right, bottom-left of the
// unmodified quad, which keep the uvs of those places), as a mesh modifier left them.
void EmitQuad(DrawContext& ctx, const Affine2& toScreen, std::span<const Vec2, 4> corners,
              const QuadStyle& style);

} // namespace platform::ui
