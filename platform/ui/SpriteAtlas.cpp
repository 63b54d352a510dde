/*
 * Packs named RGBA images into texture pages and hands out Sprite values that point back at the
 * atlas. Add places the pixels and appends an entry; nothing here removes or reorders entries, so
 * an index stays valid for the atlas's lifetime. Name lookups that miss go to a process-wide list
 * of painters, which may call Add on the spot.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/log/Log.h"

#include <utility>

namespace platform::ui {

namespace {
// A function-local static is built on first use, so painters can be registered during static
// initialisation. The vector keeps registration order, which is the order IndexOf asks in.
std::vector<std::pair<std::string, SpriteAtlas::MissingSpritePainter>>& Painters() {
    static std::vector<std::pair<std::string, SpriteAtlas::MissingSpritePainter>> painters;
    return painters;
}
} // namespace

void SpriteAtlas::SetMissingSpritePainter(std::string key, MissingSpritePainter painter) {
    auto& painters = Painters();
    for (auto& [k, p] : painters)
        if (k == key) {
            // Replaced in place, so the key keeps its turn. An empty function switches the key
            // off, since IndexOf skips it.
            p = std::move(painter);
            return;
        }
    painters.emplace_back(std::move(key), std::move(painter));
}

render::TextureId Sprite::Texture() const {
    // The texture is looked up on each call, not stored in the sprite. When an atlas is set, the
    // texture field is ignored.
    return atlas ? atlas->PageTexture(page) : texture;
}

SpriteAtlas::SpriteAtlas(std::string name, int pageSize) : m_Name(std::move(name)), m_PageSize(pageSize) {}

SpriteAtlas::~SpriteAtlas() = default;

int SpriteAtlas::Add(std::string_view name, int width, int height, std::span<const uint8_t> rgba) {
    // Uses Lookup, not IndexOf, which would offer the new name to the painters and re-enter Add
    // from within a painter.
    if (name.empty() || Lookup(name) >= 0) {
        log::Errorf("SpriteAtlas '{}': sprite name '{}' is empty or already taken", m_Name, name);
        return -1;
    }
    // The cast comes first so the product is computed in size_t and does not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        log::Errorf("SpriteAtlas '{}': sprite '{}' has {} bytes for {}x{} RGBA pixels", m_Name, name,
                    rgba.size(), width, height);
        return -1;
    }
    int x = 0, y = 0;
    // Only the newest page is tried; space left on earlier ones is not revisited. A fresh page
    // joins the set only after the image fits, so an oversized image leaves no empty page behind.
    if (!m_Pages.Last() || !m_Pages.Last()->Allocate(width, height, x, y)) {
        auto page = std::make_unique<AtlasPage>(m_PageSize);
        if (!page->Allocate(width, height, x, y)) {
            log::Errorf("SpriteAtlas '{}': sprite '{}' ({}x{}) is larger than a {} px page", m_Name, name,
                        width, height, m_PageSize);
            return -1;
        }
        m_Pages.Add(std::move(page));
    }
    m_Pages.Last()->Blit(x, y, width, height, rgba);
    Sprite sprite;
    sprite.atlas = this;
    sprite.page = static_cast<int>(m_Pages.Size()) - 1;
    float s = static_cast<float>(m_PageSize);
    // With a 1024 page, a 64 px wide image at x = 256 gets u = 0.25 and a width of 0.0625.
    sprite.uv = {static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(width) / s,
                 static_cast<float>(height) / s};
    sprite.size = {static_cast<float>(width), static_cast<float>(height)};
    m_Entries.push_back({std::string(name), sprite});
    return static_cast<int>(m_Entries.size()) - 1;
}

int SpriteAtlas::Lookup(std::string_view name) const {
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].name == name) return static_cast<int>(i);
    return -1;
}

int SpriteAtlas::IndexOf(std::string_view name) const {
    if (int index = Lookup(name); index >= 0 || name.empty()) return index;
    // Atlases are only ever made as non-const objects: drawing a missing sprite on a lookup is
    // part of finding it.
    auto& self = const_cast<SpriteAtlas&>(*this);
    // The result is looked up again because a painter reports only success; if it returns true
    // without adding the name, the answer is -1. Painters must not register new keys from here, as
    // growing the list would invalidate this loop. Misses are not remembered, so each one asks
    // again.
    for (const auto& [key, painter] : Painters())
        if (painter && painter(self, name)) return Lookup(name);
    return -1;
}

std::optional<Sprite> SpriteAtlas::Find(std::string_view name) const {
    return At(IndexOf(name));
}

std::optional<Sprite> SpriteAtlas::At(int index) const {
    // Also turns the -1 of a failed IndexOf into an empty result for Find.
    if (index < 0 || static_cast<size_t>(index) >= m_Entries.size()) return std::nullopt;
    return m_Entries[static_cast<size_t>(index)].sprite;
}

render::TextureId SpriteAtlas::PageTexture(int page) const {
    return m_Pages.Texture(page);
}

void SpriteAtlas::SetTextureFactory(render::ITextureFactory* factory) {
    m_Pages.SetTextureFactory(factory);
}

void SpriteAtlas::FlushTextures() {
    m_Pages.Flush();
}

} // namespace platform::ui
