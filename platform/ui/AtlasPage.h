#pragma once
#include <memory>
#include <vector>
// One RGBA texture page filled shelf by shelf: glyphs and sprites are packed into pages like
// this and uploaded through the renderer's texture factory when they change.
#include "platform/render/DrawList2D.h"

#include <cstdint>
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
    uint8_t* PixelAt(int x, int y) { return &m_Pixels[(static_cast<size_t>(y) * m_Size + x) * 4]; }
    void MarkDirty() { m_Dirty = true; }

    render::TextureId Texture() const { return m_Texture; }
    // Creates the texture in `factory` from the current pixels.
    void CreateTexture(render::ITextureFactory& factory);
    // Uploads pending changes.
    void Flush(render::ITextureFactory& factory);
    void DestroyTexture(render::ITextureFactory& factory);

private:
    int m_Size;
    std::vector<uint8_t> m_Pixels;
    int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
    render::TextureId m_Texture = 0;
    bool m_Dirty = false;
};

// The pages of one atlas, kept in step with the texture factory they are uploaded to.
class AtlasPageSet {
public:
    AtlasPageSet() = default;
    AtlasPageSet(const AtlasPageSet&) = delete;
    AtlasPageSet& operator=(const AtlasPageSet&) = delete;
    ~AtlasPageSet() { SetTextureFactory(nullptr); }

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
