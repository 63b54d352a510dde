#pragma once
// Screen-space quads drawn over the 3D scene, in submission order: what the UI canvas hands
// the renderer each frame. Coordinates are pixels of the back buffer, origin top-left.
#include "platform/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::render {

// 0 is "no texture": the quad is filled with its colour.
using TextureId = uint32_t;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

struct Quad2D {
    Vec2 corners[4]; // top-left, top-right, bottom-right, bottom-left
    Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color color{1, 1, 1, 1};
    TextureId texture = 0;
    bool alphaTexture = false; // texture holds coverage only (glyphs): colour * alpha
    float cornerRadius = 0;    // rounded rectangle, in pixels, for untextured quads
    int clip = -1;             // index into DrawList2D::clips, -1: none
};

class DrawList2D {
public:
    void Clear() {
        m_Quads.clear();
        m_Clips.clear();
    }
    void Add(const Quad2D& q) { m_Quads.push_back(q); }
    void AddRect(Rect r, Color c, TextureId t = 0, float radius = 0, int clip = -1) {
        Quad2D q;
        q.corners[0] = {r.x, r.y};
        q.corners[1] = {r.x + r.w, r.y};
        q.corners[2] = {r.x + r.w, r.y + r.h};
        q.corners[3] = {r.x, r.y + r.h};
        q.color = c;
        q.texture = t;
        q.cornerRadius = radius;
        q.clip = clip;
        m_Quads.push_back(q);
    }
    int AddClip(Rect r) {
        m_Clips.push_back(r);
        return static_cast<int>(m_Clips.size()) - 1;
    }
    std::span<const Quad2D> Quads() const { return m_Quads; }
    std::span<const Rect> Clips() const { return m_Clips; }

private:
    std::vector<Quad2D> m_Quads;
    std::vector<Rect> m_Clips;
};

// Textures the 2D layer can create: the renderer implements it, the null backend records sizes.
class ITextureFactory {
public:
    virtual ~ITextureFactory() = default;
    // RGBA8 pixels, row-major, top row first. Returns 0 on failure.
    virtual TextureId CreateTexture(int width, int height, std::span<const uint8_t> rgba) = 0;
    virtual void UpdateTexture(TextureId id, int width, int height, std::span<const uint8_t> rgba) = 0;
    // Replaces the width x height block at (x, y) of an existing texture; `rgba` holds just that block.
    virtual void UpdateTextureRegion(TextureId id, int x, int y, int width, int height,
                                     std::span<const uint8_t> rgba) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    // A factory that can hand a texture's pixels back spares its callers a copy of their own.
    virtual bool CanReadTextures() const { return false; }
    // The texture's pixels as CreateTexture takes them; empty when they cannot be read.
    virtual std::vector<uint8_t> ReadTexture(TextureId) { return {}; }
};

} // namespace platform::render
