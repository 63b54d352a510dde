#pragma once
// Named RGBA images packed into pages. Images and inline text sprites refer to its entries by
// name (<sprite name="star">) or by index in the order they were added (<sprite=0>).
#include "platform/render/DrawList2D.h"
#include "platform/ui/AtlasPage.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name, int pageSize = 1024);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    const std::string& Name() const { return m_Name; }
    // Adds a w x h RGBA image (top row first). Returns its index, or -1 after logging why.
    int Add(std::string_view name, int width, int height, std::span<const uint8_t> rgba);
    size_t Count() const { return m_Entries.size(); }
    // A name the atlas lacks is offered to the painters first, so pictures drawn in code appear
    // on first use whenever the atlas is made.
    int IndexOf(std::string_view name) const;
    std::optional<Sprite> Find(std::string_view name) const;
    std::optional<Sprite> At(int index) const;

    render::TextureId PageTexture(int page) const;
    // Uploads every page to `factory` (null: forget textures after destroying them in the
    // previous factory).
    void SetTextureFactory(render::ITextureFactory* factory);
    void FlushTextures();

    // Adds the sprite `name` to the atlas when it draws it; true when it did.
    using MissingSpritePainter = std::function<bool(SpriteAtlas& atlas, std::string_view name)>;
    // For every atlas of the process; setting a key again replaces its painter.
    static void SetMissingSpritePainter(std::string key, MissingSpritePainter painter);

private:
    int Lookup(std::string_view name) const;
    struct Entry {
        std::string name;
        Sprite sprite;
    };
    std::string m_Name;
    int m_PageSize;
    AtlasPageSet m_Pages;
    std::vector<Entry> m_Entries;
};

} // namespace platform::ui
