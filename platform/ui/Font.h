#pragma once
// A TrueType face through SDL2_ttf, rasterised at one pixel size into RGBA atlas pages (white,
// coverage in alpha); text of other sizes scales those glyphs. Metrics need no renderer, so
// layout works headless. Without the font file, text is measured with a fixed advance and not
// drawn, after one logged warning.
#include "platform/render/DrawList2D.h"
#include "platform/ui/AtlasPage.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace platform::ui {

class Font {
public:
    static constexpr int kDefaultRasterSize = 48;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens `path` for regular text and `boldPath` for bold (the regular face emboldened when
    // empty or missing). False, after a warning, when the regular face cannot be opened.
    bool Open(const std::string& path, int rasterSize = kDefaultRasterSize, const std::string& boldPath = {});
    bool IsLoaded() const { return m_Regular != nullptr; }
    const std::string& Path() const { return m_Path; }

    // Metrics in raster pixels; a text of size S scales them by S / RasterSize().
    float RasterSize() const { return m_RasterSize; }
    float Ascent() const { return m_Ascent; }
    float Descent() const { return m_Descent; } // negative: below the baseline
    float LineHeight() const { return m_LineHeight; }

    // Index of the glyph for `cp` in this font's table, loading its metrics on first use.
    // Characters the face lacks map to U+FFFD or '?'.
    int Glyph(char32_t cp, bool bold);
    float Advance(int glyph) const { return m_Glyphs[static_cast<size_t>(glyph)].advance; }
    float Kerning(int left, int right) const;

    struct Bitmap {
        int page = -1; // -1: nothing to draw (space, or no face)
        render::Rect uv;
        // Raster pixels: the image's left edge from the pen, its top edge below the baseline
        // (negative: above), and its size.
        float left = 0, top = 0, width = 0, height = 0;
    };
    // The glyph's image, rasterised into the atlas on first use.
    const Bitmap& Raster(int glyph);

    render::TextureId PageTexture(int page) const;
    void SetTextureFactory(render::ITextureFactory* factory);
    void FlushTextures();
    size_t PageCount() const { return m_Pages.Size(); }

private:
    struct FaceCloser {
        void operator()(_TTF_Font* f) const;
    };
    using Face = std::unique_ptr<_TTF_Font, FaceCloser>;
    struct Entry {
        char32_t cp = 0;
        bool bold = false;
        float advance = 0;
        bool rasterised = false;
        Bitmap bitmap;
    };
    _TTF_Font* FaceFor(bool bold) const { return bold && m_Bold ? m_Bold.get() : m_Regular.get(); }
    bool Rasterise(Entry& entry);
    bool Place(int w, int h, int& page, int& x, int& y);

    bool m_LibraryOpen = false;
    Face m_Regular;
    Face m_Bold;
    std::string m_Path;
    float m_RasterSize = kDefaultRasterSize;
    float m_Ascent = 0, m_Descent = 0, m_LineHeight = 0;
    std::vector<Entry> m_Glyphs;
    std::unordered_map<uint64_t, int> m_Index;
    AtlasPageSet m_Pages;
    std::vector<uint8_t> m_Scratch;
};

} // namespace platform::ui
