/*
 * Packs blocks into a square RGBA page shelf by shelf and mirrors the page into a texture.
 * Allocate picks a place, Blit fills it and Flush uploads what changed. The pixels live either in
 * the page, where a dirty rectangle tracks changes, or only in the texture, where blits queue as
 * pending blocks; HoldsPixels decides which path Blit takes. The page set moves its pages between
 * factories, letting the old one give back pixels before the new one makes textures.
 */
#include "platform/ui/AtlasPage.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cstring>

namespace platform::ui {

AtlasPage::AtlasPage(int size) : m_Size(size), m_Pixels(static_cast<size_t>(size) * size * 4, 0) {}

bool AtlasPage::Allocate(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w + 2 > m_Size || h + 2 > m_Size) return false;
    // In a 64 px page, 30x30 blocks land at x 1 and 32; the third would need 63 + 30 + 1 = 94, so
    // it opens a shelf at y = 1 + 30 + 1 = 32.
    if (m_ShelfX + w + 1 > m_Size) { // next shelf
        m_ShelfY += m_ShelfHeight + 1;
        m_ShelfX = 1;
        m_ShelfHeight = 0;
    }
    if (m_ShelfY + h + 1 > m_Size) return false;
    x = m_ShelfX;
    y = m_ShelfY;
    m_ShelfX += w + 1;
    m_ShelfHeight = std::max(m_ShelfHeight, h);
    return true;
}

void AtlasPage::Blit(int x, int y, int w, int h, std::span<const uint8_t> rgba) {
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > m_Size || y + h > m_Size) return;
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    if (rgba.size() < bytes) return;
    if (!HoldsPixels()) { // the texture holds the page: only the block goes up
        m_Pending.push_back({x, y, w, h, {rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(bytes)}});
        return;
    }
    for (int row = 0; row < h; ++row)
        std::memcpy(&m_Pixels[(static_cast<size_t>(y + row) * m_Size + x) * 4],
                    rgba.data() + static_cast<size_t>(row) * w * 4, static_cast<size_t>(w) * 4);
    // Equal x edges mean nothing is dirty, so the first blit sets all four edges and later ones
    // grow the rectangle to cover both.
    if (m_DirtyX0 == m_DirtyX1) {
        m_DirtyX0 = x, m_DirtyY0 = y, m_DirtyX1 = x + w, m_DirtyY1 = y + h;
    } else {
        m_DirtyX0 = std::min(m_DirtyX0, x), m_DirtyY0 = std::min(m_DirtyY0, y);
        m_DirtyX1 = std::max(m_DirtyX1, x + w), m_DirtyY1 = std::max(m_DirtyY1, y + h);
    }
}

void AtlasPage::CreateTexture(render::ITextureFactory& factory) {
    m_Texture = factory.CreateTexture(m_Size, m_Size, m_Pixels);
    m_DirtyX0 = m_DirtyX1 = 0;
    // Swapping with an empty vector frees the memory, which clear() would not, and makes
    // HoldsPixels false so that later blits queue.
    if (m_Texture && factory.CanReadTextures()) std::vector<uint8_t>().swap(m_Pixels);
}

void AtlasPage::Flush(render::ITextureFactory& factory) {
    const bool dirty = m_DirtyX0 != m_DirtyX1;
    if (!m_Texture) {
        if (dirty) CreateTexture(factory);
        return;
    }
    for (const Pending& p : m_Pending)
        factory.UpdateTextureRegion(m_Texture, p.x, p.y, p.w, p.h, p.rgba);
    m_Pending.clear();
    if (!dirty) return;
    const int w = m_DirtyX1 - m_DirtyX0, h = m_DirtyY1 - m_DirtyY0;
    // Rows of the dirty rectangle are a full page width apart in the page, so they are packed
    // tightly before the upload.
    m_Scratch.resize(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row)
        std::memcpy(&m_Scratch[static_cast<size_t>(row) * w * 4],
                    &m_Pixels[(static_cast<size_t>(m_DirtyY0 + row) * m_Size + m_DirtyX0) * 4],
                    static_cast<size_t>(w) * 4);
    factory.UpdateTextureRegion(m_Texture, m_DirtyX0, m_DirtyY0, w, h, m_Scratch);
    m_DirtyX0 = m_DirtyX1 = 0;
}

void AtlasPage::DestroyTexture(render::ITextureFactory& factory, bool keepPixels) {
    if (!m_Texture) return;
    if (keepPixels && !HoldsPixels()) {
        std::vector<uint8_t> back = factory.ReadTexture(m_Texture);
        const size_t bytes = static_cast<size_t>(m_Size) * m_Size * 4;
        if (back.size() != bytes) {
            log::Errorf("AtlasPage: texture {} could not be read back; its {} px page starts blank",
                        m_Texture, m_Size);
            back.assign(bytes, 0);
        }
        // The pixels must be back before the replay: Blit would otherwise queue the blocks again
        // instead of writing them into the page.
        m_Pixels = std::move(back);
        std::vector<Pending> pending = std::move(m_Pending);
        m_Pending.clear();
        for (const Pending& p : pending)
            Blit(p.x, p.y, p.w, p.h, p.rgba);
    }
    factory.DestroyTexture(m_Texture);
    m_Texture = 0;
    // A later factory gets the whole page.
    m_DirtyX0 = 0, m_DirtyY0 = 0, m_DirtyX1 = m_Size, m_DirtyY1 = m_Size;
}

void AtlasPageSet::Add(std::unique_ptr<AtlasPage> page) {
    if (m_Factory) page->CreateTexture(*m_Factory);
    m_Pages.push_back(std::move(page));
}

void AtlasPageSet::Clear() {
    // The pages go away with their textures, so nothing is read back.
    if (m_Factory)
        for (auto& page : m_Pages)
            page->DestroyTexture(*m_Factory, false);
    m_Pages.clear();
}

render::TextureId AtlasPageSet::Texture(int page) const {
    if (page < 0 || static_cast<size_t>(page) >= m_Pages.size()) return 0;
    return m_Pages[static_cast<size_t>(page)]->Texture();
}

void AtlasPageSet::SetTextureFactory(render::ITextureFactory* factory) {
    if (factory == m_Factory) return;
    // Old textures go through the factory that made them, before the pointer changes. With a null
    // factory the pages keep their pixels in memory until another one is set.
    if (m_Factory)
        for (auto& page : m_Pages)
            page->DestroyTexture(*m_Factory);
    m_Factory = factory;
    if (m_Factory)
        for (auto& page : m_Pages)
            page->CreateTexture(*m_Factory);
}

void AtlasPageSet::Flush() {
    if (!m_Factory) return;
    for (auto& page : m_Pages)
        page->Flush(*m_Factory);
}

} // namespace platform::ui
