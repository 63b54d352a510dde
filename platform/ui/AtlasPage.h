#pragma once
// One RGBA texture page filled shelf by shelf: glyphs and sprites are packed into pages like
// this and uploaded through the renderer's texture factory when they change, block by block.
#include "platform/render/DrawList2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::ui {

class AtlasPage {
public:
    explicit AtlasPage(int size);
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    int Size() const { return m_Size; }
    // Reserves a w x h block with a one-pixel gap around it; false when the page is full.
    bool Allocate(int w, int h, int& x, int& y);
    // Copies RGBA rows (top row first) into the page at (x, y).
    void Blit(int x, int y, int w, int h, std::span<const uint8_t> rgba);

    render::TextureId Texture() const { return m_Texture; }
    // Creates the texture in `factory` from the current pixels. A factory that can read its
    // textures back keeps the only copy: the page then holds no pixels of its own.
    void CreateTexture(render::ITextureFactory& factory);
    // Uploads what was blitted since the last upload.
    void Flush(render::ITextureFactory& factory);
    // `keepPixels`: the page outlives the texture, so pixels held only there are read back first.
    void DestroyTexture(render::ITextureFactory& factory, bool keepPixels = true);
    bool HoldsPixels() const { return !m_Pixels.empty(); }

private:
    // A blit waiting for its upload while the texture holds the page's pixels.
    struct Pending {
        int x, y, w, h;
        std::vector<uint8_t> rgba;
    };

    int m_Size;
    std::vector<uint8_t> m_Pixels; // empty while the texture keeps them
    std::vector<Pending> m_Pending;
    int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
    render::TextureId m_Texture = 0;
    // What changed since the last upload, while the page holds its pixels.
    int m_DirtyX0 = 0, m_DirtyY0 = 0, m_DirtyX1 = 0, m_DirtyY1 = 0;
    std::vector<uint8_t> m_Scratch;
};

// The pages of one atlas, kept in step with the texture factory they are uploaded to.
class AtlasPageSet {
public:
    AtlasPageSet() = default;
    AtlasPageSet(const AtlasPageSet&) = delete;
    AtlasPageSet& operator=(const AtlasPageSet&) = delete;
    ~AtlasPageSet() { Clear(); }

    size_t Size() const { return m_Pages.size(); }
    AtlasPage& operator[](size_t page) { return *m_Pages[page]; }
    AtlasPage* Last() { return m_Pages.empty() ? nullptr : m_Pages.back().get(); }
    // Adds the page (its texture made at once when a factory is set); its index is Size() - 1.
    void Add(std::unique_ptr<AtlasPage> page);
    // Drops every page and its texture.
    void Clear();
    render::TextureId Texture(int page) const;
    void SetTextureFactory(render::ITextureFactory* factory);
    void Flush();

private:
    std::vector<std::unique_ptr<AtlasPage>> m_Pages;
    render::ITextureFactory* m_Factory = nullptr;
};

} // namespace platform::ui
