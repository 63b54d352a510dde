#pragma once
// A region of a texture: a packed image of a SpriteAtlas, or a whole texture of the renderer
// (a preview camera's render target, say). uv is normalised, origin top-left.
#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"

namespace platform::ui {

class SpriteAtlas;

struct Sprite {
    const SpriteAtlas* atlas = nullptr;
    int page = 0;
    render::TextureId texture = 0; // when not from an atlas
    render::Rect uv{0, 0, 1, 1};
    Vec2 size; // pixels; an image's preferred size

    bool IsSet() const { return atlas || texture; }
    // 0 while the atlas has not been uploaded yet.
    render::TextureId Texture() const;
};

} // namespace platform::ui
