#include "platform/ui/AtlasPage.h"

#include <algorithm>
#include <cstring>

namespace platform::ui {

AtlasPage::AtlasPage(int size) : m_Size(size), m_Pixels(static_cast<size_t>(size) * size * 4, 0) {}

bool AtlasPage::Allocate(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w + 2 > m_Size || h + 2 > m_Size) return false;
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
    if (rgba.size() < static_cast<size_t>(w) * h * 4) return;
    for (int row = 0; row < h; ++row)
        std::memcpy(PixelAt(x, y + row), rgba.data() + static_cast<size_t>(row) * w * 4,
                    static_cast<size_t>(w) * 4);
    m_Dirty = true;
}

void AtlasPage::CreateTexture(render::ITextureFactory& factory) {
    m_Texture = factory.CreateTexture(m_Size, m_Size, m_Pixels);
    m_Dirty = false;
}

void AtlasPage::Flush(render::ITextureFactory& factory) {
    if (!m_Dirty) return;
    if (m_Texture)
        factory.UpdateTexture(m_Texture, m_Size, m_Size, m_Pixels);
    else
        m_Texture = factory.CreateTexture(m_Size, m_Size, m_Pixels);
    m_Dirty = false;
}

void AtlasPage::DestroyTexture(render::ITextureFactory& factory) {
    if (m_Texture) factory.DestroyTexture(m_Texture);
    m_Texture = 0;
    m_Dirty = true; // a later factory gets the pixels again
}

void AtlasPageSet::Add(std::unique_ptr<AtlasPage> page) {
    if (m_Factory) page->CreateTexture(*m_Factory);
    m_Pages.push_back(std::move(page));
}

void AtlasPageSet::Clear() {
    if (m_Factory)
        for (auto& page : m_Pages)
            page->DestroyTexture(*m_Factory);
    m_Pages.clear();
}

render::TextureId AtlasPageSet::Texture(int page) const {
    if (page < 0 || static_cast<size_t>(page) >= m_Pages.size()) return 0;
    return m_Pages[static_cast<size_t>(page)]->Texture();
}

void AtlasPageSet::SetTextureFactory(render::ITextureFactory* factory) {
    if (factory == m_Factory) return;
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
